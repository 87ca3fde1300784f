// Nearest-neighbour scaling by a whole factor, for presenting the game's
// 640x480 picture on a bigger window or screen.
#pragma once

#include <cstdint>

namespace vek {

// Copies a w x h picture of 32-bit pixels into dst with every pixel as a
// scale x scale block. Pitches count pixels (a surface's pitch / 4); dst
// must hold w * scale columns and h * scale rows. Each destination row is
// written once and copied to the scale - 1 rows below it.
void ScalePixels(const uint32_t* src, int srcPitch, int w, int h, uint32_t* dst, int dstPitch,
                 int scale);

// Rows first..end-1 of a picture.
struct RowBand {
  int first;
  int end;
};

// Presents only what changed: scales the rows of src that differ from
// `shown` (a w x h copy of what was presented last; every row when `all`)
// into dst, brings `shown` up to date, and returns how many bands of changed
// rows it wrote into `bands`. Past maxBands the last band grows to take in
// the rest.
int ScaleChangedRows(const uint32_t* src, int srcPitch, int w, int h, uint32_t* shown, bool all,
                     uint32_t* dst, int dstPitch, int scale, RowBand* bands, int maxBands);

}  // namespace vek
