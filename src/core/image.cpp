#include "core/image.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/runtime.h"
#include "platform/platform.h"

namespace vek {

namespace {

// A stored part of a picture: its pixels, with their top left at (x, y) of
// the picture.
struct Piece {
  SDL_Surface* surface;
  int x;
  int y;
};

// The pieces of a picture, held by a plain pointer and freed by Clear: the
// slot table lasts to the end of the process and still holds its pictures
// then, so it has no destructor to run.
struct PieceList {
  Piece* items;
  int count;
  const Piece* begin() const { return items; }
  const Piece* end() const { return items + count; }
  bool empty() const { return count == 0; }
  int size() const { return count; }
  const Piece& operator[](int i) const { return items[i]; }
  void Assign(const std::vector<Piece>& from) {
    Clear();
    items = new Piece[from.size()];
    for (const Piece& p : from) {
      items[count++] = p;
    }
  }
  void Clear() {
    delete[] items;
    items = nullptr;
    count = 0;
  }
};

// One loaded picture, w x h, stored as pieces (none: the slot is empty).
// Mostly a picture is one piece, the whole of it. A keyed picture that is
// mostly key colour keeps only its visible part: for each band of BAND_ROWS
// rows, the box holding its visible pixels; everything outside the pieces is
// key colour. The pieces do not overlap.
struct Image {
  PieceList pieces;
  int w;
  int h;
  bool keyed;
  uint32_t generation;  // changes with every load or free of the slot
};

constexpr int BAND_ROWS = 32;  // sprite sheets are laid out in rows of 32 pixels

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

// Every keyed picture is keyed on pure green (LoadImage), and its parts and
// compositions keep its pixel format: the key in the surface's own format.
// (Mapped rather than read from the format, which not every SDL exposes.)
uint32_t KeyColour(const SDL_Surface* s) { return SDL_MapRGBA(s->format, 0, 255, 0, 0); }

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
// pixel, keyed, in memory, and places that fit SDL's 16-bit rectangles.
bool Cuttable(const Image& im) {
  if (im.w > 32767 || im.h > 32767) {
    return false;
  }
  for (const Piece& p : im.pieces) {
    const SDL_Surface* s = p.surface;
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s) || s->pixels == nullptr) {
      return false;
    }
  }
  return im.keyed && !im.pieces.empty();
}

// The part of the rectangle r that a piece holds, in picture coordinates
// (w = 0: none).
SDL_Rect PieceOverlap(const Piece& p, const SDL_Rect& r) {
  const int left = r.x > p.x ? r.x : p.x;
  const int top = r.y > p.y ? r.y : p.y;
  const int right = r.x + r.w < p.x + p.surface->w ? r.x + r.w : p.x + p.surface->w;
  const int bottom = r.y + r.h < p.y + p.surface->h ? r.y + r.h : p.y + p.surface->h;
  SDL_Rect o = {0, 0, 0, 0};
  if (right > left && bottom > top) {
    o = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
         static_cast<Uint16>(bottom - top)};
  }
  return o;
}

// The smallest box of the picture rectangle r holding every pixel of the
// picture there that is not key colour; w = 0 when there is none.
SDL_Rect VisibleBoxOfPicture(const Image& im, const SDL_Rect& r) {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const Piece& p : im.pieces) {
    const SDL_Rect o = PieceOverlap(p, r);
    if (o.w == 0) {
      continue;
    }
    const SDL_Rect b = VisibleBox(p.surface, o.x - p.x, o.y - p.y, o.w, o.h);
    if (b.w == 0) {
      continue;
    }
    const int l = b.x + p.x, t = b.y + p.y, rr = l + b.w, bb = t + b.h;
    left = !any || l < left ? l : left;
    top = !any || t < top ? t : top;
    right = !any || rr > right ? rr : right;
    bottom = !any || bb > bottom ? bb : bottom;
    any = true;
  }
  SDL_Rect box = {0, 0, 0, 0};
  if (any) {
    box = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
           static_cast<Uint16>(bottom - top)};
  }
  return box;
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
  const SDL_Rect rect = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                         static_cast<Uint16>(h)};
  const SDL_Rect box = VisibleBoxOfPicture(im, rect);
  if (box.w == 0) {
    return &c;  // all key colour: nothing to draw
  }
  c.dx = box.x - x;
  c.dy = box.y - y;
  // The box's pixels: key colour, with what the pieces hold there.
  SDL_Surface* first = im.pieces[0].surface;
  SDL_Surface* part = SDL_CreateRGBSurface(SDL_SWSURFACE, box.w, box.h, 32, first->format->Rmask,
                                           first->format->Gmask, first->format->Bmask,
                                           first->format->Amask);
  if (part == nullptr) {
    return &c;
  }
  const uint32_t key = KeyColour(first);
  SDL_FillRect(part, nullptr, key);
  for (const Piece& p : im.pieces) {
    const SDL_Rect o = PieceOverlap(p, box);
    for (int row = 0; row < o.h; ++row) {
      std::memcpy(static_cast<uint8_t*>(part->pixels) + (o.y - box.y + row) * part->pitch +
                      (o.x - box.x) * 4,
                  static_cast<const uint8_t*>(p.surface->pixels) +
                      (o.y - p.y + row) * p.surface->pitch + (o.x - p.x) * 4,
                  static_cast<size_t>(o.w) * 4);
    }
  }
  c.opaque = true;
  for (int row = 0; row < box.h && c.opaque; ++row) {
    for (int col = 0; col < box.w; ++col) {
      if (PixelAt(part, col, row) == key) {
        c.opaque = false;
        break;
      }
    }
  }
  SDL_SetColorKey(part, c.opaque ? 0 : SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
  c.surface = part;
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

// Draws the picture rectangle src (already in 16-bit form) at dst. A keyed
// picture is drawn from a cut cell, unless `viaCut` is false: then straight
// from the picture, for what is drawn once, where a cell would only hold a
// second copy of the picture.
void Blit(int slot, SDL_Rect src, SDL_Rect dst, bool viaCut = true) {
  const Image& im = images[slot];
  SDL_Surface* to = Target();
  if (!reference && !im.keyed) {
    SDL_Rect part = src;
    int cw = 0, ch = 0;
    SDL_Rect at = dst;
    if (!ClipSource(im.w, im.h, part, at, cw, ch)) {
      return;
    }
    if (CopyRows(im.pieces[0].surface, part.x, part.y, cw, ch, at, to)) {
      return;
    }
  }
  if (reference || !viaCut || !Cuttable(im)) {
    // The picture as stored: trimmed pieces are placed where they lie.
    const Piece& whole = im.pieces[0];
    if (im.pieces.size() == 1 && whole.x == 0 && whole.y == 0 && whole.surface->w == im.w &&
        whole.surface->h == im.h) {
      SDL_BlitSurface(whole.surface, &src, to, &dst);
      return;
    }
    int cw = 0, ch = 0;
    if (!ClipSource(im.w, im.h, src, dst, cw, ch)) {
      return;
    }
    for (const Piece& p : im.pieces) {
      SDL_Rect part = {static_cast<Sint16>(src.x - p.x), static_cast<Sint16>(src.y - p.y),
                       static_cast<Uint16>(cw), static_cast<Uint16>(ch)};
      SDL_Rect at = dst;
      SDL_BlitSurface(p.surface, &part, to, &at);
    }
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
void BlitWhole(int slot, int x, int y, bool viaCut = true) {
  const Image& im = images[slot];
  SDL_Rect src = {0, 0, static_cast<Uint16>(im.w), static_cast<Uint16>(im.h)};
  SDL_Rect dst = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  Blit(slot, src, dst, viaCut);
}

// Whether the still layers can be composed: the screen is 640 x 480 with
// 32-bit pixels in memory, and nothing else is being composed.
bool StillComposable(int count) {
  return !reference && target == nullptr && count <= STILL_LAYERS && screen->w == 640 &&
         screen->h == 480 && screen->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(screen) &&
         screen->pixels != nullptr;
}

// Keeps only the visible part of a keyed picture that is mostly key colour:
// the visible box of each band of rows.
void TrimToVisible(Image& im) {
  if (!Cuttable(im) || im.pieces.size() != 1) {
    return;
  }
  SDL_Surface* whole = im.pieces[0].surface;
  std::vector<SDL_Rect> boxes;
  long kept = 0;
  for (int y = 0; y < im.h; y += BAND_ROWS) {
    const SDL_Rect box = VisibleBox(whole, 0, y, im.w, y + BAND_ROWS < im.h ? BAND_ROWS : im.h - y);
    if (box.w != 0) {
      boxes.push_back(box);
      kept += static_cast<long>(box.w) * box.h;
    }
  }
  if (boxes.empty() || kept * 4 > static_cast<long>(im.w) * im.h * 3) {
    return;  // not worth it (an all-key picture stays as it is)
  }
  std::vector<Piece> pieces;
  for (const SDL_Rect& box : boxes) {
    SDL_Surface* part = CopyPart(whole, box.x, box.y, box.w, box.h, SDL_SRCCOLORKEY);
    if (part == nullptr) {
      for (Piece& p : pieces) {
        SDL_FreeSurface(p.surface);
      }
      return;
    }
    pieces.push_back({part, box.x, box.y});
  }
  SDL_FreeSurface(whole);
  im.pieces.Assign(pieces);
}

}  // namespace

int LoadImage(const char* path, int slot, int colorKey, bool probe) {
  if (!SlotOk(slot)) {
    return -1;
  }
  FreeImage(slot);
  SDL_RWops* rw = SDL_RWFromFile(ContentPath(path), "rb");
  SDL_Surface* decoded = rw != nullptr ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  Image& im = images[slot];
  SDL_Surface* converted = decoded != nullptr ? SDL_DisplayFormat(decoded) : nullptr;
  if (decoded != nullptr) {
    SDL_FreeSurface(decoded);
  }
  if (converted == nullptr && (rw != nullptr || !probe)) {
    ReportFileProblem(path, std::string(rw != nullptr ? "picture not loaded: "
                                                      : "picture missing: ") +
                                SDL_GetError());
  }
  if (converted != nullptr) {
    im.pieces.Assign({{converted, 0, 0}});
    im.w = converted->w;
    im.h = converted->h;
  }
  if (observer != nullptr) {
    const bool ok = converted != nullptr;
    observer("load", path, slot, 0, 0, ok ? im.w : -1, ok ? im.h : -1);
  }
  if (converted == nullptr) {
    return -1;
  }
  im.generation = nextGeneration++;
  if (colorKey != 0) {
    SDL_SetColorKey(converted, SDL_SRCCOLORKEY, SDL_MapRGBA(screen->format, 0, 255, 0, 0));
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
  if (!im.pieces.empty()) {
    for (const Piece& p : im.pieces) {
      SDL_FreeSurface(p.surface);
    }
    im.pieces.Clear();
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
  if (!drawing || !SlotOk(slot) || images[slot].pieces.empty() || Target() == nullptr) {
    return;
  }
  if (observer != nullptr) {
    observer("draw", nullptr, slot, 0, 0, images[slot].w, images[slot].h);
  }
  BlitWhole(slot, x, y);
}

void DrawImagePart(int slot, int x, int y, int srcX, int srcY, int w, int h) {
  if (!drawing || !SlotOk(slot) || images[slot].pieces.empty() || Target() == nullptr) {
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
        BlitWhole(layers[i].slot, layers[i].x, layers[i].y, false);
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

int ImageLoaded(int slot) { return SlotOk(slot) && !images[slot].pieces.empty(); }

uint32_t ImageGeneration(int slot) { return SlotOk(slot) ? images[slot].generation : 0; }

bool ImageCovers(int slot, int w, int h) {
  return SlotOk(slot) && !images[slot].pieces.empty() && !images[slot].keyed &&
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
