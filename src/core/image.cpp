#include "core/image.h"

#include <SDL.h>

#include "core/files.h"
#include "core/runtime.h"
#include "platform/platform.h"

namespace vek {

namespace {

SDL_Surface* images[IMAGE_SLOTS];

ImageObserver observer = nullptr;

bool SlotOk(int slot) { return slot >= 0 && slot < IMAGE_SLOTS; }

}  // namespace

int LoadImage(const char* path, int slot, int colorKey, bool probe) {
  if (!SlotOk(slot)) {
    return -1;
  }
  FreeImage(slot);
  SDL_RWops* rw = SDL_RWFromFile(ContentPath(path), "rb");
  SDL_Surface* decoded = rw != nullptr ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (decoded != nullptr) {
    images[slot] = SDL_DisplayFormat(decoded);
    SDL_FreeSurface(decoded);
  }
  if (images[slot] == nullptr && (rw != nullptr || !probe)) {
    ReportFileProblem(path, std::string(rw != nullptr ? "picture not loaded: "
                                                      : "picture missing: ") +
                                SDL_GetError());
  }
  if (observer != nullptr) {
    const bool ok = images[slot] != nullptr;
    observer("load", path, slot, 0, 0, ok ? images[slot]->w : -1, ok ? images[slot]->h : -1);
  }
  if (images[slot] == nullptr) {
    return -1;
  }
  if (colorKey != 0) {
    SDL_SetColorKey(images[slot], SDL_SRCCOLORKEY, SDL_MapRGBA(screen->format, 0, 255, 0, 0));
  }
  return 0;
}

void FreeImage(int slot) {
  if (SlotOk(slot) && images[slot] != nullptr) {
    SDL_FreeSurface(images[slot]);
    images[slot] = nullptr;
  }
}

void FreeAllImages() {
  for (int slot = 0; slot < IMAGE_SLOTS; ++slot) {
    FreeImage(slot);
  }
}

void DrawImage(int slot, int x, int y) {
  if (!SlotOk(slot) || images[slot] == nullptr || screen == nullptr) {
    return;
  }
  if (observer != nullptr) {
    observer("draw", nullptr, slot, 0, 0, images[slot]->w, images[slot]->h);
  }
  SDL_Rect dst;
  dst.x = static_cast<Sint16>(x);
  dst.y = static_cast<Sint16>(y);
  dst.w = 0;
  dst.h = 0;
  SDL_BlitSurface(images[slot], nullptr, screen, &dst);
}

void DrawImagePart(int slot, int x, int y, int srcX, int srcY, int w, int h) {
  if (!SlotOk(slot) || images[slot] == nullptr || screen == nullptr) {
    return;
  }
  if (observer != nullptr) {
    observer("draw", nullptr, slot, srcX, srcY, w, h);
  }
  SDL_Rect src;
  src.x = static_cast<Sint16>(srcX);
  src.y = static_cast<Sint16>(srcY);
  src.w = static_cast<Uint16>(w);
  src.h = static_cast<Uint16>(h);
  SDL_Rect dst;
  dst.x = static_cast<Sint16>(x);
  dst.y = static_cast<Sint16>(y);
  dst.w = 0;
  dst.h = 0;
  SDL_BlitSurface(images[slot], &src, screen, &dst);
}

void ClearScreen() {
  if (screen == nullptr) {
    return;
  }
  SDL_Rect all = {0, 0, 640, 480};
  SDL_FillRect(screen, &all, SDL_MapRGBA(screen->format, 0, 0, 0, 255));
}

void SetImageObserver(ImageObserver watcher) { observer = watcher; }

int ImageLoaded(int slot) { return SlotOk(slot) && images[slot] != nullptr; }

}  // namespace vek
