// How the desktop shows the game: in a window or fullscreen, and the
// window's scale. Chosen on the command line or with F11 / Alt+Enter and
// remembered in a small text file in config/.
#pragma once

#include <cstdio>
#include <string>

namespace vek {

constexpr const char* DISPLAY_FILE = "config/display.txt";
constexpr int MAX_SCALE = 8;
constexpr int GAME_WIDTH = 640;
constexpr int GAME_HEIGHT = 480;
// Height kept free beside a window for its title bar and the desktop's panels.
constexpr int WINDOW_ROOM = 64;

struct DisplayChoice {
  bool fullscreen = false;
  int scale = 0;  // the window's scale; 0 for the largest that fits the desktop
};

// The choice the presenter uses; StartPlatform fills it.
extern DisplayChoice displayChoice;

// Reads "mode = window|fullscreen" and "scale = N" lines (# comments, blank
// lines); a bad line is reported to `errors` with its number and skipped.
// false when the file cannot be read (the choice stays as it was).
bool ReadDisplayFile(const char* path, DisplayChoice& choice, FILE* errors);
// Writes the choice with a short explanation; 0, or -1 on failure.
int WriteDisplayFile(const char* path, const DisplayChoice& choice);

// Parses vek's command line into the choice. Returns -1 to go on, 0 after
// printing the help to `out`, 2 after printing an error and the usage to
// `errors`; `changed` tells whether an option changed the choice.
int ParseCommandLine(int argc, char** argv, DisplayChoice& choice, bool& changed, FILE* out,
                     FILE* errors);

// The window's scale on a desktop of w x h (0 x 0 when unknown): `wanted`,
// or the largest when it is 0, but never more than fits beside the title bar
// room, and at least 1.
int WindowScale(int desktopW, int desktopH, int wanted);
// The largest whole scale whose picture fits the whole screen, at least 1.
int FullscreenScale(int screenW, int screenH);

}  // namespace vek
