#include "core/image.h"

#include <SDL.h>

#include <cstring>

#include "core/runtime.h"

namespace vek {

namespace {

// One loaded picture. Keyed pictures that are mostly key colour keep only
// their visible part: `surface` holds the box (boxX, boxY, surface->w,
// surface->h) of the w x h picture, and everything outside it is key colour.
struct Image {
  SDL_Surface* surface;
  int w;
  int h;
  int boxX;
  int boxY;
  bool keyed;
  uint32_t generation;  // changes with every load or free of the slot
};

Image images[IMAGE_SLOTS];
uint32_t nextGeneration = 1;

ImageObserver observer = nullptr;

bool drawing = true;
bool reference = false;
SDL_Surface* target = nullptr;

bool SlotOk(int slot) { return slot >= 0 && slot < IMAGE_SLOTS; }

SDL_Surface* Target() { return target != nullptr ? target : screen; }

// What the still-layer composition holds: the layers and the generation of
// each layer's slot when it was composed.
struct StillKey {
  int count;
  StillLayer layers[STILL_LAYERS];
  uint32_t generations[STILL_LAYERS];
};
SDL_Surface* stillSurface = nullptr;  // screen-sized, the screen's format
StillKey stillKey;

bool SameStill(const StillKey& a, const StillKey& b) {
  if (a.count != b.count) {
    return false;
  }
  for (int i = 0; i < a.count; ++i) {
    if (a.layers[i].slot != b.layers[i].slot || a.layers[i].x != b.layers[i].x ||
        a.layers[i].y != b.layers[i].y || a.generations[i] != b.generations[i]) {
      return false;
    }
  }
  return true;
}

void FreeStill() {
  if (stillSurface != nullptr) {
    SDL_FreeSurface(stillSurface);
    stillSurface = nullptr;
  }
}

// ---- Cut cells ------------------------------------------------------------
// A keyed picture is drawn from cells cut out of it, each a surface of its
// own with a run-length encoded key, made the first time that rectangle is
// drawn: SDL's per-pixel key test costs some 20 instructions a pixel, a
// run-length cell a few per run. (Run-length keys on a whole sheet would make
// SDL walk every encoded row above the cell.)

struct Cut {
  bool used;
  SDL_Surface* surface;  // nullptr: nothing visible in the rectangle
  int slot;
  uint32_t generation;
  int x, y, w, h;  // the rectangle of the picture, clipped to it
  int dx, dy;      // where the cut's first pixel lies inside the rectangle
  bool opaque;     // no key colour inside the cut: copied row by row
};

constexpr int CUT_TABLE = 4096;  // a power of two; refilled from empty when half full
Cut cuts[CUT_TABLE];
int cutCount = 0;
int cutsOfSlot[IMAGE_SLOTS];

void FreeAllCuts() {
  if (cutCount == 0) {
    return;
  }
  for (Cut& c : cuts) {
    if (c.surface != nullptr) {
      SDL_FreeSurface(c.surface);
    }
    c = Cut{};
  }
  cutCount = 0;
  for (int& n : cutsOfSlot) {
    n = 0;
  }
}

uint32_t CutHash(int slot, int x, int y, int w, int h) {
  uint32_t v = static_cast<uint32_t>(slot) * 0x9E3779B1u;
  v = (v ^ static_cast<uint32_t>(x)) * 0x85EBCA77u;
  v = (v ^ static_cast<uint32_t>(y)) * 0xC2B2AE3Du;
  v = (v ^ static_cast<uint32_t>(w)) * 0x27D4EB2Fu;
  v = (v ^ static_cast<uint32_t>(h)) * 0x165667B1u;
  return v >> 20;  // 12 bits: CUT_TABLE entries
}

uint32_t KeyColour(const SDL_Surface* s) { return s->format->colorkey; }

uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                            y * s->pitch + x * 4);
}

// The smallest box of (x, y, w, h) of a 32-bit keyed surface holding every
// pixel that is not key colour; w = 0 when there is none.
SDL_Rect VisibleBox(SDL_Surface* s, int x, int y, int w, int h) {
  const uint32_t key = KeyColour(s);
  int left = x + w, right = x - 1, top = y + h, bottom = y - 1;
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      if (PixelAt(s, col, row) != key) {
        left = col < left ? col : left;
        right = col > right ? col : right;
        top = row < top ? row : top;
        bottom = row;
      }
    }
  }
  SDL_Rect box = {0, 0, 0, 0};
  if (right >= left) {
    box.x = static_cast<Sint16>(left);
    box.y = static_cast<Sint16>(top);
    box.w = static_cast<Uint16>(right - left + 1);
    box.h = static_cast<Uint16>(bottom - top + 1);
  }
  return box;
}

// A new keyed surface holding the rectangle (x, y, w, h) of s.
SDL_Surface* CopyPart(SDL_Surface* s, int x, int y, int w, int h, Uint32 keyFlags) {
  SDL_Surface* part = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, s->format->Rmask,
                                           s->format->Gmask, s->format->Bmask, s->format->Amask);
  if (part == nullptr) {
    return nullptr;
  }
  for (int row = 0; row < h; ++row) {
    std::memcpy(static_cast<uint8_t*>(part->pixels) + row * part->pitch,
                static_cast<const uint8_t*>(s->pixels) + (y + row) * s->pitch + x * 4,
                static_cast<size_t>(w) * 4);
  }
  SDL_SetColorKey(part, keyFlags, KeyColour(s));
  return part;
}

// Whether the slot's surface can be read directly for cutting: 32 bits a
// pixel, keyed, in memory.
bool Cuttable(const Image& im) {
  const SDL_Surface* s = im.surface;
  return im.keyed && s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s) && s->pixels != nullptr;
}

// The cut of the picture rectangle (x, y, w, h), which lies inside the picture.
Cut* FindCut(int slot, int x, int y, int w, int h) {
  const Image& im = images[slot];
  uint32_t i = CutHash(slot, x, y, w, h);
  for (;; i = (i + 1) & (CUT_TABLE - 1)) {
    Cut& c = cuts[i];
    if (!c.used) {
      break;
    }
    if (c.slot == slot && c.x == x && c.y == y && c.w == w && c.h == h &&
        c.generation == im.generation) {
      return &c;
    }
  }
  if (cutCount >= CUT_TABLE / 2) {
    FreeAllCuts();
    return FindCut(slot, x, y, w, h);
  }
  // The rectangle in the stored box's coordinates, then its visible part.
  Cut& c = cuts[i];
  c.used = true;
  c.slot = slot;
  c.generation = im.generation;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  ++cutCount;
  ++cutsOfSlot[slot];
  int bx = x - im.boxX, by = y - im.boxY, bw = w, bh = h;
  if (bx < 0) {
    bw += bx;
    bx = 0;
  }
  if (by < 0) {
    bh += by;
    by = 0;
  }
  bw = bx + bw > im.surface->w ? im.surface->w - bx : bw;
  bh = by + bh > im.surface->h ? im.surface->h - by : bh;
  if (bw <= 0 || bh <= 0) {
    return &c;  // all key colour: nothing to draw
  }
  const SDL_Rect box = VisibleBox(im.surface, bx, by, bw, bh);
  if (box.w == 0) {
    return &c;
  }
  c.dx = box.x + im.boxX - x;
  c.dy = box.y + im.boxY - y;
  const uint32_t key = KeyColour(im.surface);
  c.opaque = true;
  for (int row = box.y; row < box.y + box.h && c.opaque; ++row) {
    for (int col = box.x; col < box.x + box.w; ++col) {
      if (PixelAt(im.surface, col, row) == key) {
        c.opaque = false;
        break;
      }
    }
  }
  c.surface = CopyPart(im.surface, box.x, box.y, box.w, box.h,
                       c.opaque ? 0 : SDL_SRCCOLORKEY | SDL_RLEACCEL);
  return &c;
}

// Clips a run of `length` pixels from `at` to the `size` pixels from `low`
// on, moving its source position `from` along with its start.
void ClipRun(int& at, int& length, int& from, int low, int size) {
  const int before = low - at;
  if (before > 0) {
    length -= before;
    at += before;
    from += before;
  }
  const int after = at + length - low - size;
  if (after > 0) {
    length -= after;
  }
}

// Copies w x h pixels from (sx, sy) of `from` to dst on `to` row by row,
// clipped against the target's clip rectangle as SDL_UpperBlit clips; for
// unkeyed 32-bit pixels in memory on both sides. False when it cannot.
bool CopyRows(SDL_Surface* from, int sx, int sy, int w, int h, SDL_Rect dst, SDL_Surface* to) {
  if (SDL_MUSTLOCK(to) || to->pixels == nullptr || SDL_MUSTLOCK(from) ||
      from->pixels == nullptr || to->format->BytesPerPixel != 4 ||
      from->format->BytesPerPixel != 4 || to->format->Rmask != from->format->Rmask ||
      to->format->Gmask != from->format->Gmask || to->format->Bmask != from->format->Bmask) {
    return false;
  }
  const SDL_Rect& clip = to->clip_rect;
  int x = dst.x, y = dst.y;
  ClipRun(x, w, sx, clip.x, clip.w);
  ClipRun(y, h, sy, clip.y, clip.h);
  for (int row = 0; row < h && w > 0; ++row) {
    std::memcpy(static_cast<uint8_t*>(to->pixels) + (y + row) * to->pitch + x * 4,
                static_cast<const uint8_t*>(from->pixels) + (sy + row) * from->pitch + sx * 4,
                static_cast<size_t>(w) * 4);
  }
  return true;
}

// Clips a source rectangle against a w x h picture as SDL_UpperBlit does,
// moving the destination by what is cut off on the left and top; false when
// nothing is left.
bool ClipSource(int w, int h, SDL_Rect& src, SDL_Rect& dst, int& cw, int& ch) {
  int sx = src.x, sy = src.y, dx = dst.x, dy = dst.y;
  cw = src.w;
  ch = src.h;
  ClipRun(sx, cw, dx, 0, w);
  ClipRun(sy, ch, dy, 0, h);
  src.x = static_cast<Sint16>(sx);
  src.y = static_cast<Sint16>(sy);
  dst.x = static_cast<Sint16>(dx);
  dst.y = static_cast<Sint16>(dy);
  return cw > 0 && ch > 0;
}

// Draws the picture rectangle src (already in 16-bit form) at dst.
void Blit(int slot, SDL_Rect src, SDL_Rect dst) {
  const Image& im = images[slot];
  SDL_Surface* to = Target();
  if (!reference && !im.keyed) {
    SDL_Rect part = src;
    int cw = 0, ch = 0;
    SDL_Rect at = dst;
    if (!ClipSource(im.w, im.h, part, at, cw, ch)) {
      return;
    }
    if (CopyRows(im.surface, part.x, part.y, cw, ch, at, to)) {
      return;
    }
  }
  if (reference || !Cuttable(im)) {
    // The picture as stored: a trimmed one is placed by its box.
    SDL_Rect part = src;
    if (im.boxX != 0 || im.boxY != 0 || im.surface->w != im.w || im.surface->h != im.h) {
      int cw = 0, ch = 0;
      if (!ClipSource(im.w, im.h, part, dst, cw, ch)) {
        return;
      }
      part.x = static_cast<Sint16>(part.x - im.boxX);
      part.y = static_cast<Sint16>(part.y - im.boxY);
      part.w = static_cast<Uint16>(cw);
      part.h = static_cast<Uint16>(ch);
    }
    SDL_BlitSurface(im.surface, &part, to, &dst);
    return;
  }
  int cw = 0, ch = 0;
  if (!ClipSource(im.w, im.h, src, dst, cw, ch)) {
    return;
  }
  const Cut* c = FindCut(slot, src.x, src.y, cw, ch);
  if (c->surface == nullptr) {
    return;
  }
  // Around the visible box the rectangle is key colour: the box drawn at its
  // place, clipped by SDL against the target, gives the same pixels.
  SDL_Rect at;
  at.x = static_cast<Sint16>(dst.x + c->dx);
  at.y = static_cast<Sint16>(dst.y + c->dy);
  at.w = 0;
  at.h = 0;
  if (!c->opaque || !CopyRows(c->surface, 0, 0, c->surface->w, c->surface->h, at, to)) {
    SDL_BlitSurface(c->surface, nullptr, to, &at);
  }
}

// The whole picture of a loaded slot with its top left at (x, y).
void BlitWhole(int slot, int x, int y) {
  const Image& im = images[slot];
  SDL_Rect src = {0, 0, static_cast<Uint16>(im.w), static_cast<Uint16>(im.h)};
  SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  Blit(slot, src, dst);
}

// Whether the still layers can be composed: the screen is 640 x 480 with
// 32-bit pixels in memory, and nothing else is being composed.
bool StillComposable(int count) {
  return !reference && target == nullptr && count <= STILL_LAYERS && screen->w == 640 &&
         screen->h == 480 && screen->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(screen) &&
         screen->pixels != nullptr;
}

// Keeps only the visible box of a keyed picture that is mostly key colour.
void TrimToVisible(Image& im) {
  if (!Cuttable(im)) {
    return;
  }
  const SDL_Rect box = VisibleBox(im.surface, 0, 0, im.w, im.h);
  const long area = static_cast<long>(im.w) * im.h;
  if (static_cast<long>(box.w) * box.h * 4 > area * 3 || box.w == 0) {
    return;  // not worth it (an all-key picture stays as it is)
  }
  SDL_Surface* part = CopyPart(im.surface, box.x, box.y, box.w, box.h, SDL_SRCCOLORKEY);
  if (part == nullptr) {
    return;
  }
  SDL_FreeSurface(im.surface);
  im.surface = part;
  im.boxX = box.x;
  im.boxY = box.y;
}

}  // namespace

int LoadImage(const char* path, int slot, int colorKey) {
  if (!SlotOk(slot)) {
    return -1;
  }
  FreeImage(slot);
  SDL_RWops* rw = SDL_RWFromFile(path, "rb");
  SDL_Surface* decoded = rw != nullptr ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  Image& im = images[slot];
  if (decoded != nullptr) {
    im.surface = SDL_DisplayFormat(decoded);
    SDL_FreeSurface(decoded);
  }
  if (im.surface != nullptr) {
    im.w = im.surface->w;
    im.h = im.surface->h;
  }
  if (observer != nullptr) {
    const bool ok = im.surface != nullptr;
    observer("load", path, slot, 0, 0, ok ? im.w : -1, ok ? im.h : -1);
  }
  if (im.surface == nullptr) {
    return -1;
  }
  im.generation = nextGeneration++;
  if (colorKey != 0) {
    SDL_SetColorKey(im.surface, SDL_SRCCOLORKEY, SDL_MapRGBA(screen->format, 0, 255, 0, 0));
    im.keyed = true;
    if (!reference) {
      TrimToVisible(im);
    }
  }
  return 0;
}

void FreeImage(int slot) {
  if (!SlotOk(slot)) {
    return;
  }
  Image& im = images[slot];
  if (im.surface != nullptr) {
    SDL_FreeSurface(im.surface);
    // Its cuts go too (the whole table is emptied: freeing is rare).
    if (cutsOfSlot[slot] != 0) {
      FreeAllCuts();
    }
  }
  im = Image{};
  im.generation = nextGeneration++;
}

void FreeAllImages() {
  for (int slot = 0; slot < IMAGE_SLOTS; ++slot) {
    FreeImage(slot);
  }
  FreeAllCuts();
  FreeStill();
}

void DrawImage(int slot, int x, int y) {
  if (!drawing || !SlotOk(slot) || images[slot].surface == nullptr || Target() == nullptr) {
    return;
  }
  if (observer != nullptr) {
    observer("draw", nullptr, slot, 0, 0, images[slot].w, images[slot].h);
  }
  BlitWhole(slot, x, y);
}

void DrawImagePart(int slot, int x, int y, int srcX, int srcY, int w, int h) {
  if (!drawing || !SlotOk(slot) || images[slot].surface == nullptr || Target() == nullptr) {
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
  Blit(slot, src, dst);
}

void ClearScreen() {
  if (!drawing || screen == nullptr) {
    return;
  }
  SDL_Rect all = {0, 0, 640, 480};
  const uint32_t black = SDL_MapRGBA(screen->format, 0, 0, 0, 255);
  const SDL_Rect& clip = screen->clip_rect;
  if (reference || black != 0 || SDL_MUSTLOCK(screen) || screen->pixels == nullptr ||
      screen->format->BytesPerPixel != 4) {
    SDL_FillRect(screen, &all, black);
    return;
  }
  // The fill clipped as SDL clips it, with memset (the colour is all zero bits).
  const int left = clip.x > 0 ? clip.x : 0;
  const int top = clip.y > 0 ? clip.y : 0;
  const int right = clip.x + clip.w < 640 ? clip.x + clip.w : 640;
  const int bottom = clip.y + clip.h < 480 ? clip.y + clip.h : 480;
  for (int row = top; row < bottom && right > left; ++row) {
    std::memset(static_cast<uint8_t*>(screen->pixels) + row * screen->pitch + left * 4, 0,
                static_cast<size_t>(right - left) * 4);
  }
}

void DrawStillLayers(const StillLayer* layers, int count) {
  if (!drawing || screen == nullptr) {
    return;
  }
  count = count < 0 ? 0 : count;
  if (StillComposable(count) && stillSurface == nullptr) {
    stillSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, screen->format->Rmask,
                                        screen->format->Gmask, screen->format->Bmask, 0);
    stillKey.count = -1;  // nothing composed yet
  }
  if (!StillComposable(count) || stillSurface == nullptr) {
    ClearScreen();
    for (int i = 0; i < count; ++i) {
      DrawImage(layers[i].slot, layers[i].x, layers[i].y);
    }
    return;
  }
  StillKey wanted{};
  wanted.count = count;
  for (int i = 0; i < count; ++i) {
    wanted.layers[i] = layers[i];
    wanted.generations[i] = ImageGeneration(layers[i].slot);
    if (observer != nullptr && ImageLoaded(layers[i].slot)) {
      const Image& im = images[layers[i].slot];
      observer("draw", nullptr, layers[i].slot, 0, 0, im.w, im.h);
    }
  }
  if (!SameStill(wanted, stillKey)) {
    SDL_FillRect(stillSurface, nullptr, SDL_MapRGBA(screen->format, 0, 0, 0, 255));
    target = stillSurface;
    for (int i = 0; i < count; ++i) {
      if (ImageLoaded(layers[i].slot)) {
        BlitWhole(layers[i].slot, layers[i].x, layers[i].y);
      }
    }
    target = nullptr;
    stillKey = wanted;
  }
  CopyToScreen(stillSurface);
}

void CopyToScreen(SDL_Surface* surface) {
  SDL_Rect at = {0, 0, 0, 0};
  if (!CopyRows(surface, 0, 0, surface->w, surface->h, at, screen)) {
    SDL_BlitSurface(surface, nullptr, screen, &at);
  }
}

void SetImageObserver(ImageObserver watcher) { observer = watcher; }

int ImageLoaded(int slot) { return SlotOk(slot) && images[slot].surface != nullptr; }

uint32_t ImageGeneration(int slot) { return SlotOk(slot) ? images[slot].generation : 0; }

bool ImageCovers(int slot, int w, int h) {
  return SlotOk(slot) && images[slot].surface != nullptr && !images[slot].keyed &&
         images[slot].w >= w && images[slot].h >= h;
}

void SetDrawing(bool on) { drawing = on; }

bool DrawingOn() { return drawing; }

void SetReferenceDrawing(bool on) {
  reference = on;
  FreeAllCuts();
}

bool ReferenceDrawing() { return reference; }

void SetDrawTarget(SDL_Surface* surface) { target = surface; }

}  // namespace vek
