#include <gtest/gtest.h>

#include <vector>

#include "mechanics_fixture.h"

namespace vek {
namespace {

using namespace test::keys;

class CrateTest : public test::MechanicsTest {
 protected:
  static void Floor(int row = 74, int32_t value = 100) {
    for (int k = 0; k < 20; ++k) {
      SetCell(k, row, value);
    }
  }
  // The y changes of crate i over n frames of the object pass.
  static std::vector<int> Drops(int i, int n) {
    std::vector<int> out;
    for (int f = 0; f < n; ++f) {
      const int before = ObjectPool[i].y;
      UpdateMapObjects();
      out.push_back(ObjectPool[i].y - before);
    }
    return out;
  }
};

TEST_F(CrateTest, TheWalkingPlayerPushesItUnlessSomethingBlocksOrEitherIsInTheAir) {
  struct Case {
    const char* name;
    int32_t crateX, playerX;
    uint32_t buttons;
    bool playerInAir;
    int32_t endCrateX, endPlayerX;
  };
  const Case cases[] = {
      // Contact from x 118 on; the crate then keeps 24 px ahead.
      {"pushed right", 140, 100, RIGHT, false, 202, 178},
      {"pushed left", 300, 340, LEFT, false, 240, 262},
      {"left edge", 0, 30, LEFT, false, 0, 22},
      {"wall", 400, 360, RIGHT, false, 414, 392},
      {"jumping player", 140, 112, RIGHT, true, 140, 118},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Floor();
    SetCell(14, 73, 100);
    SetCell(14, 72, 100);
    const int i = Object(1007, c.crateX, 32);
    UpdateMapObjects();  // comes to rest on the floor
    ASSERT_EQ(CrateVLevel(ObjectPool[i]), 10);
    Place(c.playerX, 32);
    if (c.playerInAir) {
      player.state = PLAYER_AIR;
      player.vLevel = 0;  // hanging at the top of a jump
      player.y = 40;
    }
    for (int f = 0; f < 40; ++f) {
      PlayFrame(c.buttons);
      if (c.playerInAir) {
        player.vLevel = 0;
        player.y = 40;
      }
    }
    EXPECT_EQ(ObjectPool[i].x, c.endCrateX);
    EXPECT_EQ(player.x, c.endPlayerX);
    EXPECT_EQ(ObjectPool[i].y, 32);
  }
}

TEST_F(CrateTest, APlacedCrateHangsNineFramesThenFallsThreePixelsAFrame) {
  Floor();
  const int i = Object(1007, 160, 200);
  std::vector<int> expected(9, 0);
  expected.insert(expected.end(), 10, -1);
  expected.insert(expected.end(), 5, -3);
  EXPECT_EQ(Drops(i, 24), expected);
  // It lands on the top of the floor cell and rests there.
  for (int f = 0; f < 100 && CrateVLevel(ObjectPool[i]) != 10; ++f) {
    UpdateMapObjects();
  }
  EXPECT_EQ(ObjectPool[i].y, 32);
  EXPECT_EQ(Drops(i, 3), std::vector<int>({0, 0, 0}));

  // A resting crate with nothing under it drops at 3 px at once.
  SetCell(5, 74, 0);
  ObjectPool[i].x = 160;
  EXPECT_EQ(Drops(i, 2), std::vector<int>({-3, -3}));
}

TEST_F(CrateTest, AFallingCrateRestsOnFloorsForCratesAndOnSupportObjects) {
  struct Case {
    const char* name;
    int32_t cell;      // at column 5, row 73 (y 32..63)
    int32_t object;    // at (160, 32)
    int32_t restY;
  };
  const Case cases[] = {
      {"wall cell", 100, 0, 64},
      {"cell only a crate stands on", 150, 0, 64},
      {"floor cell 600..619", 605, 0, 64},
      {"closed gate", 0, 801, 64},
      {"another crate", 0, 1007, 64},
      {"platform", 0, 201, 64},
      {"open gate", 0, 901, 32},
      {"cell 300", 300, 0, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Floor();
    SetCell(5, 73, c.cell);
    if (c.object != 0) {
      Object(c.object, 160, 32);
    }
    const int i = Object(1007, 160, 150);
    for (int f = 0; f < 100; ++f) {
      UpdateMapObjects();
    }
    EXPECT_EQ(ObjectPool[i].y, c.restY);
    EXPECT_EQ(CrateVLevel(ObjectPool[i]), 10);
  }
}

TEST_F(CrateTest, ACrateRestsOnThePlayersHeadAndFollowsItsHeight) {
  Floor();
  Place(160, 32);
  const int i = Object(1007, 160, 70);
  ObjectPool[i].offsetX = -4;  // falling at full speed
  UpdateMapObjects();
  UpdateMapObjects();
  EXPECT_EQ(ObjectPool[i].y, 64);
  EXPECT_EQ(CrateVLevel(ObjectPool[i]), 10);
  Place(164, 40);
  UpdateMapObjects();
  EXPECT_EQ(ObjectPool[i].y, 72);
  Place(200, 32);  // walked out from under it
  EXPECT_EQ(Drops(i, 2), std::vector<int>({-3, -3}));
}

TEST_F(CrateTest, ACrateFallingOutOfTheAreaIsGoneBelowMinusFourteen) {
  const int i = Object(1007, 160, 32);
  CrateVLevel(ObjectPool[i]) = 10;
  for (int f = 0; f < 15; ++f) {
    UpdateMapObjects();
  }
  EXPECT_EQ(ObjectPool[i].active, 1);
  EXPECT_EQ(ObjectPool[i].y, -13);
  UpdateMapObjects();
  EXPECT_EQ(ObjectPool[i].active, 0);
  EXPECT_EQ(ObjectPool[i].y, -16);
}

TEST_F(CrateTest, ACratePushedOverAGapFallsInTheSameFrame) {
  for (int k = 0; k < 10; ++k) {
    SetCell(k, 74, 100);  // the floor ends at x 320
  }
  const int i = Object(1007, 280, 32);
  UpdateMapObjects();
  Place(250, 32);
  for (int f = 0; f < 100 && ObjectPool[i].x + 5 < 320; ++f) {
    PlayFrame(RIGHT);
  }
  // The push took its feet off the floor: it fell 3 px in the same pass.
  EXPECT_EQ(ObjectPool[i].x, 316);
  EXPECT_EQ(ObjectPool[i].y, 29);
  EXPECT_EQ(CrateVLevel(ObjectPool[i]), -4);
  for (int f = 0; f < 30; ++f) {
    PlayFrame();
  }
  EXPECT_EQ(ObjectPool[i].active, 0) << "gone once it fell out of the area";
  EXPECT_EQ(player.y, 32) << "the player stays on the floor's edge";
}

}  // namespace
}  // namespace vek
