#include <gtest/gtest.h>

#include "core/config.h"
#include "core/frame.h"
#include "core/input.h"
#include "core/runtime.h"
#include "test_support.h"

namespace vek {
namespace {

class FrameTest : public test::GameFixture {};

TEST_F(FrameTest, PacesSixteenMillisecondsWithoutCatchUp) {
  clock.now = 1000;
  WaitFrame();  // first wait: paced against its own entry
  EXPECT_EQ(lastFrameTick, 1016u);
  EXPECT_EQ(clock.now, 1016u);

  clock.now += 40;  // a slow frame is released at once...
  WaitFrame();
  EXPECT_EQ(lastFrameTick, 1056u);
  WaitFrame();  // ...and the next one 16 ms after that release
  EXPECT_EQ(lastFrameTick, 1072u);
  EXPECT_EQ(frameCount, 3u);
}

TEST_F(FrameTest, ClockThatJumpsBackIsTakenAsIs) {
  struct Case {
    uint32_t last, now, released;
  } cases[] = {
      {20000, 10000, 10000},  // far before the last release: no wait
      {20000, 19990, 20016},  // slightly before: waits for the full period
      {0xFFFFFFF8u, 4, 8},    // the 32-bit tick counter wrapped
  };
  for (const Case& c : cases) {
    lastFrameTick = c.last;
    clock.now = c.now;
    WaitFrame();
    EXPECT_EQ(lastFrameTick, c.released) << "last " << c.last << " now " << c.now;
  }
}

TEST_F(FrameTest, PlayClockCarriesAndStopsAtHour999) {
  struct Case {
    int32_t h, m, s, f;
    int32_t eh, em, es, ef;
  } cases[] = {
      {0, 0, 0, 58, 0, 0, 0, 59},
      {0, 0, 59, 59, 0, 1, 0, 0},
      {998, 59, 59, 59, 999, 0, 0, 0},
      {999, 59, 59, 59, 999, 0, 0, 0},
      // Hand-edited words at the int limit carry like any word past its limit.
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 999, 0, 0, 0},
      {0, 0, 0, INT32_MAX, 0, 0, 1, 0},
      {-5, 0, 0, INT32_MIN, -5, 0, 0, INT32_MIN + 1},
  };
  for (const Case& c : cases) {
    ConfigBlock[cfg::playHours] = c.h;
    ConfigBlock[cfg::playMinutes] = c.m;
    ConfigBlock[cfg::playSeconds] = c.s;
    ConfigBlock[cfg::playFrames] = c.f;
    WaitFrame();
    EXPECT_EQ(ConfigBlock[cfg::playHours], c.eh);
    EXPECT_EQ(ConfigBlock[cfg::playMinutes], c.em);
    EXPECT_EQ(ConfigBlock[cfg::playSeconds], c.es);
    EXPECT_EQ(ConfigBlock[cfg::playFrames], c.ef);
  }
}

TEST_F(FrameTest, VolumeButtonsStepOncePerPress) {
  struct Case {
    const char* held;
    int32_t before, after;
  } cases[] = {
      {"VOLUP", 125, 128},          {"VOLDOWN", 5, 0},      {"VOLUP VOLDOWN", 125, 118},
      {"VOLDOWN", 128, 118},        {"VOLUP", 0, 10},       {"VOLUP", 2147483647, 128},
      {"VOLDOWN", -2147483647 - 1, 0},
  };
  for (const Case& c : cases) {
    InitInput();
    SetScript(std::string("0 ") + c.held);
    ConfigBlock[cfg::masterVolume] = c.before;
    ReadInput();
    EXPECT_EQ(CheckSystemKeys(), 1);
    EXPECT_EQ(ConfigBlock[cfg::masterVolume], c.after) << c.held << " from " << c.before;
    // Still held in the next sample: no repeat.
    ReadInput();
    CheckSystemKeys();
    EXPECT_EQ(ConfigBlock[cfg::masterVolume], c.after);
  }
}

TEST_F(FrameTest, QuitCombinationWhileHeld) {
  InitInput();
  SetScript("0 START L\n1 START L R");
  SceneId = SCENE_STAGE;
  ReadInput();
  EXPECT_EQ(CheckSystemKeys(), 1);
  EXPECT_EQ(SceneId, SCENE_STAGE);
  WaitFrame();
  for (int frame = 0; frame < 2; ++frame) {
    ReadInput();
    SceneId = SCENE_TITLE;
    EXPECT_EQ(CheckSystemKeys(), 0);
    EXPECT_EQ(SceneId, SCENE_QUIT);
  }
}

}  // namespace
}  // namespace vek
