// The desktop's screen: the game draws into its own 640x480 surface, which is
// scaled by a whole factor with square pixels into a window (the largest that
// fits the desktop) or, fullscreen, into a mode of the desktop's own size,
// centred on black. The display mode itself is never changed.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display_settings.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "platform/scaler.h"

namespace vek {

namespace {

SDL_Surface* video = nullptr;  // the window or fullscreen surface
SDL_Surface* drawn = nullptr;  // what the game draws into
// The picture as it was last presented: only rows that differ from it are
// scaled and handed to the window system again. The dummy driver (the
// headless runner, the tests) shows nothing, so nothing is presented there
// (and this copy is not even made).
std::vector<uint32_t> shown;
bool showAll = true;  // after a mode change every row is presented
bool nothingToShow = false;
constexpr int MAX_BANDS = 32;
int desktopW = 0;              // 0 when the driver does not tell
int desktopH = 0;
bool fullscreenNow = false;
int scale = 1;
int originX = 0;
int originY = 0;

// The window's icon: a keyed 32 x 32 picture of the content.
void SetIcon() {
  SDL_Surface* icon = SDL_LoadBMP(ContentPath("icon/vek.bmp"));
  if (icon != nullptr) {
    SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, 0, 255, 0));
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
  }
}

bool SetMode(bool fullscreen) {
  // Fullscreen only at the desktop's own size, so the mode never changes.
  fullscreen = fullscreen && desktopW > 0 && desktopH > 0;
  const int newScale = fullscreen ? FullscreenScale(desktopW, desktopH)
                                  : WindowScale(desktopW, desktopH, displayChoice.scale);
  const int w = fullscreen ? desktopW : GAME_WIDTH * newScale;
  const int h = fullscreen ? desktopH : GAME_HEIGHT * newScale;
  SDL_Surface* surface = SDL_SetVideoMode(w, h, 32, SDL_SWSURFACE | (fullscreen ? SDL_FULLSCREEN : 0));
  if (surface == nullptr) {
    video = SDL_GetVideoSurface();  // a failed switch may have closed the old mode
    return false;
  }
  video = surface;
  fullscreenNow = fullscreen;
  scale = newScale;
  originX = (video->w - GAME_WIDTH * scale) / 2;
  originY = (video->h - GAME_HEIGHT * scale) / 2;
  SDL_FillRect(video, nullptr, SDL_MapRGB(video->format, 0, 0, 0));
  SDL_UpdateRect(video, 0, 0, 0, 0);
  showAll = true;
  return true;
}

}  // namespace

SDL_Surface* OpenScreen() {
  // Asked before the first mode is set, this is the desktop's own size.
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  desktopW = info != nullptr ? info->current_w : 0;
  desktopH = info != nullptr ? info->current_h : 0;
  char driver[16] = "";
  SDL_VideoDriverName(driver, sizeof driver);
  nothingToShow = std::strcmp(driver, "dummy") == 0;
  setenv("SDL_VIDEO_CENTERED", "center", 0);
  SetIcon();
  if (!SetMode(displayChoice.fullscreen) && !(displayChoice.fullscreen && SetMode(false))) {
    return nullptr;
  }
  const SDL_PixelFormat* f = video->format;
  drawn = SDL_CreateRGBSurface(SDL_SWSURFACE, GAME_WIDTH, GAME_HEIGHT, 32, f->Rmask, f->Gmask,
                               f->Bmask, 0);
  return drawn;
}

void PresentScreen() {
  if (video == nullptr || drawn == nullptr || nothingToShow) {
    return;
  }
  if (shown.empty()) {
    shown.assign(GAME_WIDTH * GAME_HEIGHT, 0);
    showAll = true;
  }
  if (SDL_MUSTLOCK(video) && SDL_LockSurface(video) < 0) {
    return;
  }
  uint32_t* target = static_cast<uint32_t*>(video->pixels) + originY * (video->pitch / 4) + originX;
  RowBand changed[MAX_BANDS];
  const int count = ScaleChangedRows(static_cast<const uint32_t*>(drawn->pixels), drawn->pitch / 4,
                                     GAME_WIDTH, GAME_HEIGHT, shown.data(), showAll, target,
                                     video->pitch / 4, scale, changed, MAX_BANDS);
  showAll = false;
  if (SDL_MUSTLOCK(video)) {
    SDL_UnlockSurface(video);
  }
  SDL_Rect bands[MAX_BANDS];
  for (int i = 0; i < count; ++i) {
    bands[i].x = static_cast<Sint16>(originX);
    bands[i].y = static_cast<Sint16>(originY + changed[i].first * scale);
    bands[i].w = static_cast<Uint16>(GAME_WIDTH * scale);
    bands[i].h = static_cast<Uint16>((changed[i].end - changed[i].first) * scale);
  }
  SDL_UpdateRects(video, count, bands);
}

void ToggleFullscreen() {
  if (video == nullptr) {
    return;
  }
  const bool before = fullscreenNow;
  if (!SetMode(!before) && !SetMode(before)) {
    return;
  }
  displayChoice.fullscreen = fullscreenNow;
  WriteDisplayFile(DISPLAY_FILE, displayChoice);
  PresentScreen();
}

void CloseScreen() {
  if (drawn != nullptr) {
    SDL_FreeSurface(drawn);
  }
  drawn = nullptr;
  video = nullptr;
}

}  // namespace vek
