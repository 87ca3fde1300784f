/*
 * Checks the enlarging of 32-bit pictures by a whole factor, both for a full picture and for just
 * the rows that changed since the last frame. The destination is filled with a marker before the
 * calls that must leave parts of it alone, so a stray write shows up as a lost marker. Pitches are
 * counted in pixels, not bytes, and may be wider than the picture.
 */
#include "platform/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace vek {
namespace {

// Must differ from the source pixels in these tests; the largest is 479 * 100000 + 639, well below
// it.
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
        // Each pixel gets its own value from its row and column, and the row padding gets another
        // marker, so reading past the end of a source row is caught.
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
        // With a 3x5 picture at scale 2 and a source pitch of 4, destination (5, 9) comes from
        // source column 2, row 4: index 4 * 4 + 2 = 18, value 400002.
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
  // A width of 0 is tried without refilling, as the loop has just shown that the buffer still
  // holds the marker throughout.
  ScalePixels(src, 2, 0, 2, dst, 4, 2);
  EXPECT_EQ(std::count(std::begin(dst), std::end(dst), UNTOUCHED), 16);
}

TEST(Scaler, OnlyChangedRowsAreScaledAndReported) {
  constexpr int W = 4, H = 10, S = 2;
  std::vector<uint32_t> src(W * H, 7), shown(W * H, 0), dst(W * S * H * S, 0);
  RowBand bands[3];
  // The first frame shows every row as one band.
  ASSERT_EQ(ScaleChangedRows(src.data(), W, W, H, shown.data(), true, dst.data(), W * S, S, bands, 3), 1);
  EXPECT_EQ(bands[0].first, 0);
  EXPECT_EQ(bands[0].end, H);
  // The call also copies the new rows into shown, which the next call compares against.
  EXPECT_EQ(shown, src);
  EXPECT_EQ(std::count(dst.begin(), dst.end(), 7u), W * S * H * S);
  // Nothing changed: nothing written, no band.
  std::fill(dst.begin(), dst.end(), UNTOUCHED);
  EXPECT_EQ(ScaleChangedRows(src.data(), W, W, H, shown.data(), false, dst.data(), W * S, S, bands, 3), 0);
  EXPECT_EQ(std::count(dst.begin(), dst.end(), UNTOUCHED), W * S * H * S);
  // Rows 1, 2, 4, 6 and 8 changed: four runs in three bands, the last one
  // taking in the rest; only the changed rows are written.
  for (int y : {1, 2, 4, 6, 8}) src[y * W + 3] = 100 + y;
  ASSERT_EQ(ScaleChangedRows(src.data(), W, W, H, shown.data(), false, dst.data(), W * S, S, bands, 3), 3);
  // Bands count source rows, with end one past the last. Rows 1 and 2 join as 1..3, row 4 is 4..5,
  // and rows 6 and 8 share 6..9 because the limit of three bands is reached.
  const int firsts[3] = {1, 4, 6}, ends[3] = {3, 5, 9};
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(bands[b].first, firsts[b]) << b;
    EXPECT_EQ(bands[b].end, ends[b]) << b;
  }
  for (int y = 0; y < H * S; ++y) {
    const bool written = y / S == 1 || y / S == 2 || y / S == 4 || y / S == 6 || y / S == 8;
    // Looks at the changed column, 3, in each output row: y = 9 is source row 4, so index 9 * 8 +
    // 6 = 78 holds 104. Row 7 lies inside the last band yet keeps the marker.
    EXPECT_EQ(dst[y * W * S + 3 * S], written ? 100u + y / S : UNTOUCHED) << y;
  }
  EXPECT_EQ(shown, src);
}

}  // namespace
}  // namespace vek
