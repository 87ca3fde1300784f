#include "platform/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace vek {
namespace {

constexpr uint32_t UNTOUCHED = 0xDEADBEEF;

TEST(Scaler, EveryPixelBecomesASquareBlockAndNothingElseIsWritten) {
  struct Case {
    int w, h, scale;
    int srcPad, dstPad;  // extra pixels at the end of each row
  } cases[] = {
      {1, 1, 1, 0, 0}, {3, 5, 2, 1, 3}, {7, 3, 3, 2, 0}, {5, 4, 4, 0, 5},
      {2, 3, 5, 3, 1}, {640, 480, 2, 0, 0}, {641, 3, 3, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale);
    const int srcPitch = c.w + c.srcPad;
    const int dstW = c.w * c.scale;
    const int dstPitch = dstW + c.dstPad;
    std::vector<uint32_t> src(static_cast<size_t>(srcPitch) * c.h);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < srcPitch; ++x) {
        src[y * srcPitch + x] = x < c.w ? static_cast<uint32_t>(y * 100000 + x) : UNTOUCHED - 1;
      }
    }
    // One spare row below the picture must stay untouched too.
    std::vector<uint32_t> dst(static_cast<size_t>(dstPitch) * (c.h * c.scale + 1), UNTOUCHED);
    ScalePixels(src.data(), srcPitch, c.w, c.h, dst.data(), dstPitch, c.scale);
    int wrong = 0;
    for (int y = 0; y <= c.h * c.scale; ++y) {
      for (int x = 0; x < dstPitch; ++x) {
        const bool inside = x < dstW && y < c.h * c.scale;
        const uint32_t want = inside ? src[(y / c.scale) * srcPitch + x / c.scale] : UNTOUCHED;
        wrong += dst[y * dstPitch + x] != want ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Scaler, NoScaleOrNoPictureWritesNothing) {
  const uint32_t src[4] = {1, 2, 3, 4};
  uint32_t dst[16];
  for (const int scale : {0, -1}) {
    std::fill(std::begin(dst), std::end(dst), UNTOUCHED);
    ScalePixels(src, 2, 2, 2, dst, 4, scale);
    EXPECT_EQ(std::count(std::begin(dst), std::end(dst), UNTOUCHED), 16);
  }
  ScalePixels(src, 2, 0, 2, dst, 4, 2);
  EXPECT_EQ(std::count(std::begin(dst), std::end(dst), UNTOUCHED), 16);
}

}  // namespace
}  // namespace vek
