#include "platform/display_settings.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/files.h"
#include "platform/keys.h"
#include "platform/text_file.h"

namespace vek {

DisplayChoice displayChoice;

namespace {

const char* USAGE =
    "usage: vek [--window | --fullscreen] [--scale N] [--help]\n"
    "  --window       play in a window (the default)\n"
    "  --fullscreen   play fullscreen at the desktop's own resolution\n"
    "  --scale N      the window's size: 640x480 times N (1..8; 0 for the largest that fits)\n"
    "  --help         show this and the keys\n"
    "The choice is remembered in config/display.txt; F11 or Alt+Enter switches between\n"
    "window and fullscreen while playing.\n";

// The default keys, from the key table: what each button does and its keys.
void PrintKeys(FILE* out) {
  static const struct {
    int line;
    const char* does;
  } ROLES[] = {
      {BUTTON_B, "jump, confirm"},    {BUTTON_Y, "throw, back"},
      {BUTTON_X, "pause"},            {LINE_BACK, "pause a stage, back in the menus"},
      {BUTTON_VOLUP, "louder"},       {BUTTON_VOLDOWN, "quieter"},
  };
  std::fprintf(out, "Default keys (config/keys.txt changes them): the arrows move;\n");
  for (const auto& role : ROLES) {
    std::string keys;
    for (const DefaultInput& d : DEFAULT_INPUTS) {
      if (d.line == role.line && d.label != nullptr) {
        keys += (keys.empty() ? "" : ", ") + std::string(d.label);
      }
    }
    std::fprintf(out, "  %-32s %s\n", keys.c_str(), role.does);
  }
  std::fprintf(out, "  %-32s quit from anywhere\n",
               (KeyPrompt(BUTTON_START) + "+" + KeyPrompt(BUTTON_L) + "+" + KeyPrompt(BUTTON_R) +
                " held")
                   .c_str());
}

// A whole number 0..MAX_SCALE, nothing else.
bool ParseScale(const std::string& text, int& scale) {
  const int value = ParseIndex(text, MAX_SCALE + 1);
  if (value < 0) {
    return false;
  }
  scale = value;
  return true;
}

int LargestFitting(int w, int h) {
  int scale = 1;
  while (GAME_WIDTH * (scale + 1) <= w && GAME_HEIGHT * (scale + 1) <= h && scale < MAX_SCALE) {
    ++scale;
  }
  return scale;
}

}  // namespace

bool ReadDisplayFile(const char* path, DisplayChoice& choice, FILE* errors) {
  return ForEachLine(path, [&](int number, const std::string& text) {
    const size_t eq = text.find('=');
    const std::string key = TrimBlanks(text.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : TrimBlanks(text.substr(eq + 1));
    bool ok = false;
    if (key == "mode" && (value == "window" || value == "fullscreen")) {
      choice.fullscreen = value == "fullscreen";
      ok = true;
    } else if (key == "scale") {
      ok = ParseScale(value, choice.scale);
    }
    if (!ok) {
      std::fprintf(errors, "vek: %s:%d: ignored, expected 'mode = window|fullscreen' or "
                   "'scale = 0..%d'\n", path, number, MAX_SCALE);
    }
  });
}

int WriteDisplayFile(const char* path, const DisplayChoice& choice) {
  std::ostringstream out;
  out << "# How vek shows the game on the desktop. F11 or Alt+Enter switches the mode\n"
         "# while playing; the command line (vek --help) sets both.\n"
         "# mode = window or fullscreen (at the desktop's own resolution)\n"
      << "mode = " << (choice.fullscreen ? "fullscreen" : "window") << "\n"
      << "# scale = the window's size, 640x480 times 1.." << MAX_SCALE
      << "; 0 for the largest that fits\n"
      << "scale = " << choice.scale << "\n";
  const std::string text = out.str();
  return WriteFileBytes(path, text.data(), static_cast<int>(text.size()));
}

int ParseCommandLine(int argc, char** argv, DisplayChoice& choice, bool& changed, FILE* out,
                     FILE* errors) {
  changed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, out);
      PrintKeys(out);
      return 0;
    }
    if (arg == "--window" || arg == "--fullscreen") {
      choice.fullscreen = arg == "--fullscreen";
    } else if (arg == "--scale") {
      const char* value = i + 1 < argc ? argv[++i] : "";
      if (!ParseScale(value, choice.scale)) {
        std::fprintf(errors, "vek: --scale needs a number 0..%d, not '%s'\n%s", MAX_SCALE, value,
                     USAGE);
        return 2;
      }
    } else {
      std::fprintf(errors, "vek: unknown option '%s'\n%s", arg.c_str(), USAGE);
      return 2;
    }
    changed = true;
  }
  return -1;
}

int WindowScale(int desktopW, int desktopH, int wanted) {
  if (desktopW <= 0 || desktopH <= 0) {
    return wanted > 0 ? wanted : 1;
  }
  const int fits = LargestFitting(desktopW, desktopH - WINDOW_ROOM);
  return wanted > 0 && wanted < fits ? wanted : fits;
}

int FullscreenScale(int screenW, int screenH) { return LargestFitting(screenW, screenH); }

}  // namespace vek
