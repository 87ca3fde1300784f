/*
 * Fills the dust and spark pools past their capacity, then counts draw calls until the effects
 * expire. Drawing is what ages an effect, so the tests step time by calling DrawDust or
 * DrawSparks, with no separate update. Both pools drop a spawn that finds no free record, and the
 * counters below show how many are in use.
 */
#include <gtest/gtest.h>

#include "mechanics_fixture.h"

namespace vek {
namespace {

using EffectsTest = test::MechanicsTest;

int ActiveDust() {
  int n = 0;
  for (const ActorRecord& d : DustPool) {
    n += d[dust::active];
  }
  return n;
}

int ActiveSparks() {
  int n = 0;
  for (const ActorRecord& s : SparkPool) {
    n += s[spark::active];
  }
  return n;
}

TEST_F(EffectsTest, TenPuffsAtMostAndEachLastsFourPicturesOfFiveFrames) {
  // Puff i gets x = 10 * i, so the last record must hold 90; a value of 100 would mean the extra
  // puff had replaced it.
  for (int i = 0; i < DUST_COUNT + 1; ++i) {
    SpawnDust(10 * i, 32);
  }
  EXPECT_EQ(ActiveDust(), DUST_COUNT);
  EXPECT_EQ(DustPool[DUST_COUNT - 1][dust::x], 90);  // the eleventh was dropped
  // At draw 19 the picture is 19 / 5 = 3, the last one, and the twentieth draw frees the record.
  for (int f = 1; f <= 19; ++f) {
    DrawDust();
    EXPECT_EQ(DustPool[0][dust::frame], f / 5) << f;
  }
  EXPECT_EQ(ActiveDust(), DUST_COUNT);
  DrawDust();
  EXPECT_EQ(ActiveDust(), 0);
  EXPECT_EQ(DustPool[0][dust::frame], 0);
  SpawnDust(7, 8);
  EXPECT_EQ(DustPool[0][dust::active], 1);
  EXPECT_EQ(DustPool[0][dust::x], 7);
}

TEST_F(EffectsTest, ARingIsTwentySparksEvenlyTurnedAndFourRingsFillThePool) {
  SpawnSparks(100, 200, 0);
  EXPECT_EQ(ActiveSparks(), 20);
  // Whatever the random start angle, the ring is start + 18 n at 2 px per frame.
  int start = -1;
  // Recovers the random start angle from the first spark by trying each degree until both speed
  // components match.
  for (int a = 0; a < 360 && start < 0; ++a) {
    if (SinDeg(a) * 2 == SparkPool[0][spark::vx] && CosDeg(a) * 2 == SparkPool[0][spark::vy]) {
      start = a;
    }
  }
  ASSERT_GE(start, 0);
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(SparkPool[n][spark::vx], SinDeg(start + 18 * n) * 2) << n;
    EXPECT_EQ(SparkPool[n][spark::vy], CosDeg(start + 18 * n) * 2) << n;
    EXPECT_EQ(SparkPool[n][spark::x], 100 * 65536);
    EXPECT_EQ(SparkPool[n][spark::y], 200 * 65536);
    EXPECT_EQ(SparkPool[n][spark::period], 10);
  }
  // Four rings of 20 fill the pool, and rings 2 to 4 carry their number as style, so style 4 in
  // the last record shows that ring 5 overwrote nothing.
  for (int ring = 2; ring <= 5; ++ring) {
    SpawnSparks(300, 100, ring);
  }
  EXPECT_EQ(ActiveSparks(), SPARK_COUNT);
  EXPECT_EQ(SparkPool[SPARK_COUNT - 1][spark::style], 4);  // the fifth ring got nothing

  // Each spark moves after it is drawn and lasts eight pictures of four frames.
  const int32_t vx = SparkPool[0][spark::vx];
  for (int f = 1; f <= 31; ++f) {
    DrawSparks();
  }
  EXPECT_EQ(SparkPool[0][spark::x], 100 * 65536 + 31 * vx);
  EXPECT_EQ(SparkPool[0][spark::frame], 7);
  EXPECT_EQ(ActiveSparks(), SPARK_COUNT);
  DrawSparks();
  EXPECT_EQ(ActiveSparks(), 0);
}

}  // namespace
}  // namespace vek
