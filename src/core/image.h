// The 128 image slots, blitting onto the screen, and digit drawing.
#pragma once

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
