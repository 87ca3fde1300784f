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

}  // namespace vek
