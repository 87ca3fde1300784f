/*
 * Enlarges a picture by a whole factor while limiting the work to rows that changed.
 * ScaleChangedRows compares source rows with the caller's copy, joins neighbouring changed rows
 * into a run and passes the run to ScalePixels, which widens each row once through WidenRow and
 * duplicates the result downwards. Nothing is remembered here between calls, so the caller has to
 * keep `shown` and pass it back unaltered.
 */
#include "platform/scaler.h"

#include <cstddef>
#include <cstring>

namespace vek {

namespace {

// One source row widened into one destination row; the 2x and 3x cases are
// spelled out so the compiler keeps them as straight stores.
void WidenRow(const uint32_t* src, int w, uint32_t* dst, int scale) {
  switch (scale) {
    case 1:
      std::memcpy(dst, src, static_cast<size_t>(w) * sizeof(uint32_t));
      return;
    case 2:
      for (int x = 0; x < w; ++x) {
        const uint32_t p = src[x];
        dst[0] = p;
        dst[1] = p;
        dst += 2;
      }
      return;
    case 3:
      for (int x = 0; x < w; ++x) {
        const uint32_t p = src[x];
        dst[0] = p;
        dst[1] = p;
        dst[2] = p;
        dst += 3;
      }
      return;
    default:
      for (int x = 0; x < w; ++x) {
        const uint32_t p = src[x];
        for (int k = 0; k < scale; ++k) {
          dst[k] = p;
        }
        dst += scale;
      }
      return;
  }
}

}  // namespace

void ScalePixels(const uint32_t* src, int srcPitch, int w, int h, uint32_t* dst, int dstPitch,
                 int scale) {
  if (scale < 1 || w <= 0 || h <= 0) {
    return;
  }
  const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(scale) * sizeof(uint32_t);
  for (int y = 0; y < h; ++y) {
    uint32_t* first = dst + static_cast<std::ptrdiff_t>(y) * scale * dstPitch;
    WidenRow(src + static_cast<std::ptrdiff_t>(y) * srcPitch, w, first, scale);
    for (int k = 1; k < scale; ++k) {
      // Copies just the w * scale pixels of the picture, not a whole pitch, so whatever lies
      // beside it in dst stays untouched.
      std::memcpy(first + static_cast<std::ptrdiff_t>(k) * dstPitch, first, rowBytes);
    }
  }
}

int ScaleChangedRows(const uint32_t* src, int srcPitch, int w, int h, uint32_t* shown, bool all,
                     uint32_t* dst, int dstPitch, int scale, RowBand* bands, int maxBands) {
  if (scale < 1 || w <= 0 || h <= 0 || maxBands < 1) {
    return 0;
  }
  const size_t rowBytes = static_cast<size_t>(w) * sizeof(uint32_t);
  auto changed = [&](int y) {
    // With `all` set the old content of `shown` is not even compared.
    return all || std::memcmp(src + static_cast<std::ptrdiff_t>(y) * srcPitch,
                              shown + static_cast<std::ptrdiff_t>(y) * w, rowBytes) != 0;
  };
  int count = 0;
  for (int y = 0; y < h;) {
    if (!changed(y)) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < h && changed(end)) {
      ++end;
    }
    for (int r = y; r < end; ++r) {
      // Done for forced rows too, so the next call compares against what is scaled now.
      std::memcpy(shown + static_cast<std::ptrdiff_t>(r) * w,
                  src + static_cast<std::ptrdiff_t>(r) * srcPitch, rowBytes);
    }
    ScalePixels(src + static_cast<std::ptrdiff_t>(y) * srcPitch, srcPitch, w, end - y,
                dst + static_cast<std::ptrdiff_t>(y) * scale * dstPitch, dstPitch, scale);
    if (count == maxBands) {
      // With maxBands 2, the runs 0..2, 5..6 and 9..10 (ends excluded) become {0, 2} and {5, 10}:
      // unchanged rows 6 to 8 are reported too, but no changed row is lost.
      bands[count - 1].end = end;
    } else {
      bands[count++] = RowBand{y, end};
    }
    y = end;
  }
  return count;
}

}  // namespace vek
