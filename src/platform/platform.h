// What differs between the machines vek runs on: how the picture is shown,
// where the buttons come from, what a frame waits on and where the files
// live. Each platform (the desktop, the console) implements these few
// functions in its own files under src/platform/, chosen by the build; the
// game calls only these and never asks which platform it is on.
#pragma once

struct SDL_Surface;

namespace vek {

class ButtonSource;
class Clock;

// Reads the command line, finds the game's content and enters the folder the
// game writes into. -1 to go on; otherwise the exit status to end with
// (after --help, a bad option or missing content, with a message printed).
int StartPlatform(int argc, char** argv);

// The button source of the machine's own controls.
ButtonSource* PlatformButtons();

// The millisecond clock that frames wait on.
Clock* PlatformClock();

// Sets the video mode and returns the 640x480 32-bit surface the game draws
// into, which stays the same until CloseScreen; nullptr when no mode could be
// set (SDL_GetError says why).
SDL_Surface* OpenScreen();
// Shows what the game drew into that surface.
void PresentScreen();
// Releases what OpenScreen made, before SDL_Quit.
void CloseScreen();

// Where a file of the shipped content ("image/...", "sound/...", "data/...",
// "icon/...") is read from; other paths, and every path of a game folder
// that holds its own content, come back unchanged. The result stays valid
// until the next call.
const char* ContentPath(const char* path);

}  // namespace vek
