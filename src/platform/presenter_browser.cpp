// The page's screen: the video mode is the page's 640x480 canvas, which the
// game draws into directly; the browser shows it whenever the frame wait hands
// the page back. The page scales the canvas by a whole factor to fit its
// window and switches fullscreen itself (web/index.html): a browser grants
// fullscreen only inside the key's own event.
#include <SDL.h>

#include "platform/display_settings.h"
#include "platform/platform.h"
#include "platform/presenter.h"

namespace vek {

namespace {
SDL_Surface* video = nullptr;
}  // namespace

SDL_Surface* OpenScreen() {
  video = SDL_SetVideoMode(GAME_WIDTH, GAME_HEIGHT, 32, SDL_SWSURFACE);
  return video;
}

void PresentScreen() {
  if (video != nullptr) {
    SDL_Flip(video);
  }
}

void CloseScreen() { video = nullptr; }

void ToggleFullscreen() {}

}  // namespace vek
