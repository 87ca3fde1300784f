// The 128 image slots, blitting onto the screen, and digit drawing.
#pragma once

#include <cstdint>

struct SDL_Surface;

namespace vek {

constexpr int IMAGE_SLOTS = 128;

// Loads a BMP into a slot (freed first); 0, or -1 when it cannot be loaded.
// A picture that cannot be loaded is reported on stderr, except a missing
// one when the caller only probes whether it exists.
int LoadImage(const char* path, int slot, int colorKey, bool probe = false);
void FreeImage(int slot);
void FreeAllImages();
void DrawImage(int slot, int x, int y);
void DrawImagePart(int slot, int x, int y, int srcX, int srcY, int w, int h);
void ClearScreen();
// Whether a slot holds an image (for tests and tools).
int ImageLoaded(int slot);

// Drawing on (the default) or off. Off, nothing reaches the screen: blits,
// fills, digits, link lines and the tile passes are skipped, while the
// routines that draw still run the play logic they carry (animation timers,
// banners, counters, the camera), so play goes exactly as with drawing. For
// headless play whose pixels nobody looks at: vek-replay, the runner without
// screenshots, stage probes and fuzzing. Pictures still load.
void SetDrawing(bool on);
bool DrawingOn();

// How pictures are drawn. Keyed pictures that are mostly key colour keep only
// their visible part, and keyed rectangles are drawn from cut-out cells with
// run-length keys; the stage composes its backdrop and tiles once per change
// and draws its link lines in spans. Reference drawing (off by default; set
// it before the pictures load) draws the plain way instead: every picture as
// loaded, every blit straight from it, every tile and line pixel on its own.
// Both give the same pixels; tests compare them.
void SetReferenceDrawing(bool on);
bool ReferenceDrawing();

// Whole pictures drawn in order at their places over a black screen: the
// pixels of ClearScreen followed by one DrawImage per layer (a missing
// picture draws nothing). Scenes whose pictures stand still use it: while the
// layers and their pictures stay the same, they are composed once into a
// screen-sized surface that is copied each frame, so a full-screen keyed
// overlay costs its blit once instead of every frame.
struct StillLayer {
  int slot;
  int x;
  int y;
};
constexpr int STILL_LAYERS = 4;  // at most this many layers
void DrawStillLayers(const StillLayer* layers, int count);

// Copies a surface of the screen's format onto the screen from its top left
// corner, clipped as a blit is.
void CopyToScreen(SDL_Surface* surface);

// Where the drawing operations draw: the screen (nullptr, the default) or
// another surface of the screen's format.
void SetDrawTarget(SDL_Surface* surface);
// A number that changes whenever the slot is loaded or freed.
uint32_t ImageGeneration(int slot);
// Whether the slot holds an unkeyed picture of at least w x h pixels.
bool ImageCovers(int slot, int w, int h);

void DrawDigitsPadded(int value, int count, int x, int y, int slot, int srcX, int srcY,
                      int glyphW, int glyphH);
void DrawDigits(int value, int count, int x, int y, int slot, int srcX, int srcY, int glyphW,
                int glyphH);
int DigitPair(int value, int divisor);

// Watches what the game loads and draws, for tools and tests; nullptr (the
// default) watches nothing. LoadImage reports "load" with the path, the slot
// and the loaded size (w = h = -1 when the file could not be loaded);
// DrawImage and DrawImagePart report "draw" with the slot and the source
// rectangle (the whole picture for DrawImage, path nullptr). Only calls on a
// loaded slot are reported as draws.
using ImageObserver = void (*)(const char* event, const char* path, int slot, int srcX, int srcY,
                               int w, int h);
void SetImageObserver(ImageObserver observer);

}  // namespace vek
