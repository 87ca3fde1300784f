/*
 * Places enemies and the player at chosen points and runs single enemy passes to check catching,
 * the bonus target and the stage clear. UpdateEnemies decides catches using the enemyCount left by
 * the last recount, so whether Recount runs between two passes changes the outcome. The tests call
 * it by hand where a full frame would.
 */
#include <gtest/gtest.h>

#include "core/config.h"
#include "stage/stage.h"
#include "stage_fixture.h"

namespace vek {
namespace {

class EnemiesTest : public test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    EmptyStage();
    StageState = STAGE_PLAY;
  }
  void Place(int x, int y) {
    player.x = x;
    player.y = y;
  }
  // The HUD counter's recount, which runs after the enemies in every frame.
  void Recount() { DrawEnemyCount(); }
};

TEST_F(EnemiesTest, CatchBoxEdges) {
  struct Case {
    int dx;
    int dy;
    bool caught;
  };
  // Offsets are player minus enemy. The box is symmetric across, 16 px either way inclusive, but
  // not in height: from 21 px below the enemy to 6 px above it.
  const Case cases[] = {
      {0, 0, true}, {-16, 0, true}, {16, 0, true},  {-17, 0, false}, {17, 0, false},
      {0, 6, true}, {0, 7, false},  {0, -21, true}, {0, -22, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx * 100 + c.dy);
    EmptyStage();
    StageState = STAGE_PLAY;
    SpawnEnemy(101, 200, 64);
    SpawnEnemy(101, 500, 300);  // a second one keeps the stage from clearing
    Place(200 + c.dx, 64 + c.dy);
    UpdateEnemies();
    EXPECT_EQ(EnemyPool[0].active == 0, c.caught);
    if (c.caught) {
      EXPECT_EQ(player.cutInTimer, 70);
      EXPECT_EQ(bonusTaken, 0);
    }
  }
}

// The player never moves here, so the catch in the last pass proves that the two earlier ones were
// held back by the flags and not by distance.
TEST_F(EnemiesTest, NothingIsCaughtWhileInvincibleOrInTheViewer) {
  SpawnEnemy(101, 200, 64);
  Place(200, 64);
  player.invincible = 1;
  UpdateEnemies();
  EXPECT_EQ(EnemyPool[0].active, 1);
  player.invincible = 0;
  ConfigBlock[cfg::viewerMode] = 1;
  UpdateEnemies();
  EXPECT_EQ(EnemyPool[0].active, 1);
  ConfigBlock[cfg::viewerMode] = 0;
  UpdateEnemies();
  EXPECT_EQ(EnemyPool[0].active, 0);
}

TEST_F(EnemiesTest, BonusTargetIsCatchableOnlyWhileOneCountedEnemyRemains) {
  SpawnEnemy(401, 100, 64);  // the bonus target
  SpawnEnemy(101, 300, 64);
  SpawnEnemy(102, 400, 64);
  // The bonus target is left out of the count, so three spawned enemies give 2.
  Recount();
  ASSERT_EQ(enemyCount, 2);
  Place(100, 64);
  UpdateEnemies();
  EXPECT_EQ(EnemyPool[0].active, 1);
  Place(300, 64);
  UpdateEnemies();
  // Without this recount enemyCount would still be 2 and the bonus target would stay out of reach
  // in the next pass.
  Recount();
  EXPECT_EQ(enemyCount, 1);
  EXPECT_EQ(player.lastEnemyTimer, 180);
  Place(100, 64);
  UpdateEnemies();
  EXPECT_EQ(EnemyPool[0].active, 0);
  EXPECT_EQ(bonusTaken, 1);
  EXPECT_EQ(player.bonusBannerTimer, 180);
  EXPECT_EQ(StageState, STAGE_PLAY);
}

// enemyCount stays 1 throughout the first pass, even after record 0 is caught, so the bonus target
// 4 px away still meets its condition in that same pass.
TEST_F(EnemiesTest, LastEnemyAndBonusInOneFrameAreBothCaughtAndTheClearComesNextPass) {
  SpawnEnemy(101, 200, 64);
  SpawnEnemy(401, 204, 64);
  Recount();
  ASSERT_EQ(enemyCount, 1);
  Place(200, 64);
  UpdateEnemies();
  EXPECT_EQ(EnemyPool[0].active, 0);
  EXPECT_EQ(EnemyPool[1].active, 0);
  EXPECT_EQ(bonusTaken, 1);
  EXPECT_EQ(StageState, STAGE_PLAY);  // the caught enemy still counted as seen
  Recount();
  EXPECT_EQ(player.lastEnemyTimer, 0);
  UpdateEnemies();
  EXPECT_EQ(StageState, STAGE_CLEAR);
  EXPECT_EQ(stageSeq.timer, 0);
}

TEST_F(EnemiesTest, AStandingBonusTargetAfterTheLastCatchIsLeftAndHidden) {
  SpawnEnemy(101, 200, 64);
  SpawnEnemy(401, 400, 64);
  Recount();
  Place(200, 64);
  UpdateEnemies();
  // Here the recount brings the count to 0 before the player reaches the bonus target. Its
  // condition asks for exactly one, so it stays active, and it does not hold up the clear either.
  Recount();
  ASSERT_EQ(enemyCount, 0);
  Place(400, 64);
  UpdateEnemies();
  EXPECT_EQ(EnemyPool[1].active, 1);
  EXPECT_EQ(bonusTaken, 0);
  EXPECT_EQ(StageState, STAGE_CLEAR);
}

TEST_F(EnemiesTest, KindsOutsideOneToSixTakeTheSizeOfTheRecordBefore) {
  // Alone, a kind 9 has no size: nothing touches it. After a kind 1 in the
  // same pass it has that one's 32 pixels and is caught like it.
  struct Case {
    bool after32;
    bool caught;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after32);
    EmptyStage();
    StageState = STAGE_PLAY;
    if (c.after32) {
      // Stands far from the player, so it cannot be caught itself and only leaves its size behind
      // for the next record.
      SpawnEnemy(101, 500, 300);
    }
    SpawnEnemy(901, 200, 64);
    // Enemies fill the pool from record 0 upwards, so the kind 9 moves to record 1 when another is
    // spawned first.
    const int odd = c.after32 ? 1 : 0;
    Place(200, 64);
    UpdateEnemies();
    EXPECT_EQ(EnemyPool[odd].active == 0, c.caught);
    EXPECT_NE(StageState, STAGE_CLEAR) << "a kind 9 counts";
  }
}

}  // namespace
}  // namespace vek
