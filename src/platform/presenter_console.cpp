// The console's screen: the video mode itself is the surface the game draws
// into, flipped once a frame.
#include <SDL.h>

#include "platform/platform.h"

namespace vek {

namespace {
SDL_Surface* video = nullptr;
}  // namespace

SDL_Surface* OpenScreen() {
  video = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF | SDL_FULLSCREEN);
  return video;
}

void PresentScreen() {
  if (video != nullptr) {
    SDL_Flip(video);
  }
}

void CloseScreen() { video = nullptr; }

}  // namespace vek
