/*
 * Compares the degree-based sine, cosine and point rotation with fixed integers, where 65536
 * stands for 1.0.
 */
#include <gtest/gtest.h>

#include "stage/stage.h"

namespace vek {
namespace {

// The numbers pin the table's own approximation, not exact sines: 30 degrees must give 32738,
// although half of 65536 is 32768.
TEST(Angles, SineAndCosineTellingValues) {
  struct Case {
    int degrees;
    int32_t sin;
    int32_t cos;
  };
  const Case cases[] = {
      {0, 0, 65536},      {1, 1105, 65526},         {30, 32738, 56772},   {45, 46340, 46340},
      {60, 56772, 32738}, {90, 65536, 0},           {135, 46340, -46340}, {180, 0, -65536},
      {270, -65536, 0},   {315, -46340, 46340},     {359, -1105, 65526},  {-90, -65536, 0},
      {-360, 0, 65536},   {720 + 45, 46340, 46340},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SinDeg(c.degrees), c.sin) << c.degrees;
    EXPECT_EQ(CosDeg(c.degrees), c.cos) << c.degrees;
  }
}

// INT32_MIN has no positive counterpart in 32 bits, so negating it while reducing the angle would
// overflow.
TEST(Angles, ExtremeDegreesStayInRange) {
  for (int32_t d : {INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
    EXPECT_LE(SinDeg(d), 65536);
    EXPECT_GE(SinDeg(d), -65536);
  }
}

TEST(Angles, RotatePointTurnsAboutTheCentre) {
  struct Case {
    int px, py, degrees, cx, cy, outX, outY;
  };
  const Case cases[] = {
      {32, 0, 90, 0, 0, 0, 32},
      {32, 0, 270, 0, 0, 0, -32},
      {132, 50, 180, 100, 50, 68, 50},
      {100, 50, 0, 100, 50, 100, 50},
  };
  for (const Case& c : cases) {
    // No case expects -1, so an output that RotatePoint leaves unwritten fails the check.
    int32_t x = -1;
    int32_t y = -1;
    RotatePoint(c.px, c.py, c.degrees, x, y, c.cx, c.cy);
    EXPECT_EQ(x, c.outX) << c.degrees;
    EXPECT_EQ(y, c.outY) << c.degrees;
  }
}

}  // namespace
}  // namespace vek
