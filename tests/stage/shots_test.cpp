#include <gtest/gtest.h>

#include <vector>

#include "mechanics_fixture.h"

namespace vek {
namespace {

class ShotsTest : public test::MechanicsTest {
 protected:
  // Updates the shots until record r stops flying; false after limit frames.
  static bool FlyUntilStuck(int r, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      UpdateShots();
      if (ShotPool[r][shot::kind] != SHOT_FLYING || ShotPool[r][shot::active] == 0) {
        return ShotPool[r][shot::active] == 1;
      }
    }
    return false;
  }
  static int ActiveCount(int first, int last) {
    int n = 0;
    for (int i = first; i <= last; ++i) {
      n += ShotPool[i][shot::active];
    }
    return n;
  }
};

TEST_F(ShotsTest, ABlockSticksAtTheCellNearestItsPositionAfterTheMove) {
  struct Case {
    const char* name;
    int x, y, angle;
    int stuckX, stuckY;
  };
  // Walls: column 10 (x 320..351) and column 3 (x 96..127) over rows 72..73,
  // a ceiling at row 70 (y 128..159) and the floor row 74 (y 0..31).
  const Case cases[] = {
      {"right, unaligned y snaps down", 200, 40, 90, 288, 32},
      {"left", 200, 32, 270, 128, 32},
      {"up to the ceiling", 200, 32, 0, 192, 96},
      {"down to the floor", 200, 120, 180, 192, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int row : {72, 73}) {
      SetCell(10, row, 100);
      SetCell(3, row, 100);
    }
    for (int k = 5; k <= 8; ++k) {
      SetCell(k, 70, 100);
    }
    for (int k = 0; k < 20; ++k) {
      SetCell(k, 74, 100);
    }
    SpawnShot(c.x, c.y, SHOT_FLYING, c.angle);
    ASSERT_TRUE(FlyUntilStuck(0));
    EXPECT_EQ(ShotPool[0][shot::kind], SHOT_STUCK);
    EXPECT_EQ(ShotPool[0][shot::x], c.stuckX * 65536);
    EXPECT_EQ(ShotPool[0][shot::y], c.stuckY * 65536);
    Reset();
  }
}

TEST_F(ShotsTest, ASecondBlockStacksOnTheFirstWithOneStickSoundEach) {
  ListenToSounds();
  SetCell(10, 73, 100);
  SpawnShot(200, 32, SHOT_FLYING, 90);
  ASSERT_TRUE(FlyUntilStuck(0));
  EXPECT_EQ(Sounds(), std::vector<int>({10}));
  SpawnShot(200, 32, SHOT_FLYING, 90);
  ASSERT_TRUE(FlyUntilStuck(0));
  EXPECT_EQ(Sounds(), std::vector<int>({10}));
  EXPECT_EQ(ShotPool[1][shot::x] >> 16, 288);
  EXPECT_EQ(ShotPool[0][shot::x] >> 16, 256);  // against the first block
  EXPECT_EQ(ShotPool[0][shot::y] >> 16, 32);
  EXPECT_EQ(TileAt(270, 40), 101);  // and now solid itself
}

TEST_F(ShotsTest, TheSixthThrowBurstsTheOldestAndTheBurstSoundsOnItsFirstFrame) {
  ListenToSounds();
  for (int i = 0; i < PLAYER_BLOCK_SLOTS; ++i) {
    SpawnShot(100 + 32 * i, 32, SHOT_FLYING, 90);
    ShotPool[0][shot::kind] = SHOT_STUCK;  // the player may be standing on them
  }
  EXPECT_EQ(ShotPool[4][shot::x] >> 16, 100);
  SpawnShot(400, 64, SHOT_FLYING, 270);
  // Newest first: the old records moved up by one and the oldest is gone.
  EXPECT_EQ(ShotPool[0][shot::x] >> 16, 400);
  EXPECT_EQ(ShotPool[0][shot::kind], SHOT_FLYING);
  EXPECT_EQ(ShotPool[0][shot::vx], -4 * 65536);
  EXPECT_EQ(ShotPool[1][shot::x] >> 16, 228);
  EXPECT_EQ(ShotPool[4][shot::x] >> 16, 132);
  const ActorRecord& burst = ShotPool[15];
  EXPECT_EQ(burst[shot::active], 1);
  EXPECT_EQ(burst[shot::kind], SHOT_BURST);
  EXPECT_EQ(burst[shot::x] >> 16, 100);
  EXPECT_EQ(burst[shot::y] >> 16, 32);
  EXPECT_EQ(Sounds(), std::vector<int>());

  StageState = STAGE_PAUSE;  // the pause holds everything where it is
  for (int frame = 1; frame <= 20; ++frame) {
    UpdateShots();
  }
  EXPECT_EQ(burst[shot::active], 1);
  EXPECT_EQ(burst[shot::age], 0);
  EXPECT_EQ(Sounds(), std::vector<int>());
  EXPECT_EQ(ShotPool[0][shot::x] >> 16, 400);

  StageState = STAGE_CLEAR;  // bursts run out while the world stands still
  UpdateShots();
  EXPECT_EQ(Sounds(), std::vector<int>({9}));
  for (int frame = 2; frame <= 10; ++frame) {
    EXPECT_EQ(burst[shot::active], 1) << frame;
    UpdateShots();
  }
  EXPECT_EQ(burst[shot::active], 0);
  EXPECT_EQ(Sounds(), std::vector<int>());
  EXPECT_EQ(ShotPool[0][shot::x] >> 16, 400);  // the flying block stayed put
}

TEST_F(ShotsTest, ABlockLeavingTheScreenIsRemovedSilently) {
  ListenToSounds();
  struct Case {
    int x, y, angle;
  };
  // 11 frames of 4 pixels take each past its edge: x -32 or 640, y -32 or 480.
  const Case cases[] = {{10, 32, 270}, {600, 32, 90}, {300, 440, 0}, {300, 10, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    SpawnShot(c.x, c.y, SHOT_FLYING, c.angle);
    for (int i = 0; i < 10; ++i) {
      UpdateShots();
    }
    EXPECT_EQ(ShotPool[0][shot::active], 1);
    UpdateShots();
    EXPECT_EQ(ShotPool[0][shot::active], 0);
    EXPECT_EQ(ActiveCount(15, 49), 0);
  }
  EXPECT_EQ(Sounds(), std::vector<int>());
}

TEST_F(ShotsTest, BulletsBurstOnWallsAndTheBulletRangeHoldsTen) {
  SetCell(10, 73, 100);
  for (int i = 0; i < 11; ++i) {
    SpawnShot(200, 32, SHOT_BULLET, 90);
  }
  EXPECT_EQ(ActiveCount(5, 14), 10);
  EXPECT_EQ(ActiveCount(0, 4) + ActiveCount(15, 49), 0);
  for (int i = 0; i < 22; ++i) {
    UpdateShots();
  }
  // 200 + 22 * 4 = 288: the sweep finds the wall at x 320 and every bullet bursts there.
  EXPECT_EQ(ActiveCount(5, 14), 0);
  EXPECT_EQ(ActiveCount(15, 49), 10);
  EXPECT_EQ(ShotPool[15][shot::x] >> 16, 288);
  EXPECT_EQ(ShotPool[15][shot::y] >> 16, 32);
}

}  // namespace
}  // namespace vek
