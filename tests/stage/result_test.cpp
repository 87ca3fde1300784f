/*
 * Drives the result screen that follows a cleared stage and checks what leaving it stores and
 * where it leads. The tests run a real StageInit, then overwrite the clock, throw count and player
 * position and set STAGE_CLEAR by hand, so an attempt has exact values without being played.
 * Confirming on the 180th step or later ends the stage, and the tests then read the records in
 * ConfigBlock, the replay files, the scene and the next stage. ConfigBlock and the files outlive a
 * loop pass, so the cases reset what they compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/image.h"
#include "core/runtime.h"
#include "stage/stage.h"
#include "stage_fixture.h"

namespace vek {
namespace {

using test::Bit;
using namespace test::keys;

constexpr int32_t TIME_0_05_00 = 1000500;  // 0 min 5 s 0 frames

class ResultTest : public test::StageTest {
 protected:
  // The debug switch is a global, so it is cleared here even when a test stops at a failed
  // assertion.
  void TearDown() override {
    DebugStageProduction = 0;
    StageTest::TearDown();
  }
  // Stage 7 of set 1, opened on the result screen with the given attempt.
  void OpenResult(int32_t throws = 4, int x = 100, int y = 32) {
    // The single enemy counts, which matters because an attempt without a counted enemy keeps no
    // record.
    test::StageMap map;
    map.stage = 7;
    map.enemies = {{15, 60, 101}};
    WriteStageMap(map);
    test::WriteWork(1, 7);
    StageInit();
    // The attempt's values go in after StageInit, so that its setup cannot replace them.
    stageClock = {0, 5, 0, 0, 0};
    throwCount = throws;
    player.x = x;
    player.y = y;
    StageState = STAGE_CLEAR;
    stageSeq.timer = 0;
  }
  // Runs exactly the given number of steps. The key is down on the last but one and the screen
  // acts on it one step later: for 180 that is 178 idle steps, one with the key held and one with
  // it released.
  void PressOnCall(int call) {
    Step(call - 2);
    Hold(CONFIRM);
    Step();
    Hold(0);
    Step();
  }
};

TEST_F(ResultTest, ConfirmCountsOnlyFromThe180thFrame) {
  for (int call : {179, 180}) {
    SCOPED_TRACE(call);
    OpenResult();
    PressOnCall(call);
    EXPECT_EQ(StageState, call >= 180 ? STAGE_END : STAGE_CLEAR);
    EXPECT_EQ(stageSeq.timer, call >= 180 ? 180 : 179);
  }
}

TEST_F(ResultTest, RecordsAreBeatenOnlyByStrictlySmallerValues) {
  struct Case {
    int32_t bestTime;
    int32_t bestThrows;
    bool timeRecord;
    bool throwRecord;
  };
  const Case cases[] = {
      {TIME_0_05_00 + 1, 5, true, true},
      {TIME_0_05_00, 4, false, false},
      {TIME_0_05_00, 5, false, true},
      {TIME_0_05_00 + 100, 3, true, false},
  };
  for (const Case& c : cases) {
    // The number only labels the case in a failure message; the four cases give 5001, 4000, 5000
    // and 3100.
    SCOPED_TRACE(c.bestTime - TIME_0_05_00 + c.bestThrows * 1000);
    // Files left by the previous case would look like newly stored replays.
    for (const char* f : {"replay/1/replay_data_7.dat", "replay/1/replay_data_j7.dat",
                          "replay/1/replay_data_w_7.dat"}) {
      std::remove(f);
    }
    // Slots 207 and 307 hold the best time and best throws of stage 7, and 407 its bonus flag. The
    // attempt is 1000500 with 4 throws, so a best of 1000501 falls while an equal one stays.
    ConfigBlock[207] = c.bestTime;
    ConfigBlock[307] = c.bestThrows;
    OpenResult(4);
    PressOnCall(180);
    ASSERT_EQ(StageState, STAGE_END);
    EXPECT_EQ(ConfigBlock[207], c.timeRecord ? TIME_0_05_00 : c.bestTime);
    EXPECT_EQ(ConfigBlock[307], c.throwRecord ? 4 : c.bestThrows);
    // The last attempt is stored with or without a record, as a whole log.
    EXPECT_EQ(test::FileSize("replay/1/replay_data_w_7.dat"), 144000);
    EXPECT_EQ(test::FileSize("replay/1/replay_data_7.dat") > 0, c.timeRecord);
    EXPECT_EQ(test::FileSize("replay/1/replay_data_j7.dat") > 0, c.throwRecord);
  }
}

TEST_F(ResultTest, FinishPicksTheNextSceneAndStage) {
  struct Case {
    int playback;
    int fromStageSelect;
    int replaySingle;
    int32_t scene;
    int32_t stage;
    int32_t returnMode;
    int32_t menuStage;
  };
  const Case cases[] = {
      {0, 0, 0, SCENE_STAGE, 8, 0, 8},        {0, 1, 0, SCENE_STAGE_SELECT, 7, 1, 7},
      {1, 0, 0, SCENE_STAGE, 8, 0, 7},        {1, 0, 1, SCENE_TITLE, 8, 1, 7},
      {1, 1, 0, SCENE_STAGE_SELECT, 7, 1, 7},
  };
  // Four words without keys, so that the playback cases find a replay file.
  test::WriteText("replay/1/replay_data_7.dat", std::string(16, '\0'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playback * 100 + c.fromStageSelect * 10 + c.replaySingle);
    // Finishing changes the scene, the return mode and the highest stage, so each case starts them
    // afresh.
    SceneId = SCENE_STAGE;
    ConfigBlock[cfg::returnMode] = 0;
    ConfigBlock[cfg::highestStage] = 3;
    ConfigBlock[cfg::replayPlayback] = c.playback;
    ConfigBlock[cfg::fromStageSelect] = c.fromStageSelect;
    ConfigBlock[cfg::replaySingle] = c.replaySingle;
    ConfigBlock[207] = TIME_0_05_00 + 1;
    OpenResult();
    PressOnCall(180);
    EXPECT_EQ(SceneId, c.scene);
    EXPECT_EQ(stageNo, c.stage);
    EXPECT_EQ(ConfigBlock[cfg::returnMode], c.returnMode);
    EXPECT_EQ(ConfigBlock[cfg::menuStage], c.menuStage);
    // Playback never touches the records.
    EXPECT_EQ(ConfigBlock[207], c.playback ? TIME_0_05_00 + 1 : TIME_0_05_00);
    // From 3 it rises to 8 when play goes on, but only to 7 on the way back to the stage select.
    EXPECT_EQ(ConfigBlock[cfg::highestStage], c.playback ? 3 : c.stage);
  }
}

TEST_F(ResultTest, BonusIsRecordedAfterANormalClear) {
  OpenResult();
  // Set after OpenResult, because StageInit runs inside it.
  bonusTaken = 1;
  PressOnCall(180);
  EXPECT_EQ(ConfigBlock[407], 1);
}

// The glide takes 100 steps of integer arithmetic. From x 100 the distance is 200, so the first
// step leaves 9900 / 50 = 198 and x is 102; from y 32 it is 188, leaving 9900 / 53 = 186 and y 34.
TEST_F(ResultTest, PlayerGlidesInAStraightLineTo300By220) {
  struct Case {
    int fromX, fromY;
    int afterOneX, afterOneY;
  };
  const Case cases[] = {
      {100, 32, 102, 34},  // offsets 9900 / (10000 / 200) and 9900 / (10000 / 188)
      {300, 32, 300, 34},  // already at x 300: no sideways move
      {500, 220, 498, 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromX * 1000 + c.fromY);
    OpenResult(4, c.fromX, c.fromY);
    Step();
    EXPECT_EQ(player.x, c.afterOneX);
    EXPECT_EQ(player.y, c.afterOneY);
    EXPECT_EQ(player.state, PLAYER_CLEAR);
    for (int i = 0; i < 98; ++i) {
      Step();
      if (c.fromX == 300) {
        EXPECT_EQ(player.x, 300);
      }
    }
    // That makes 99 steps, one short of arrival.
    EXPECT_FALSE(player.x == 300 && player.y == 220);
    Step();
    EXPECT_EQ(player.x, 300);
    EXPECT_EQ(player.y, 220);
  }
}

TEST_F(ResultTest, GlideFromFarAwayDoesNotDivideByZero) {
  // The vertical distance is 29780, and 10000 / 29780 is 0 in integers, which must not become the
  // divisor.
  OpenResult(4, 100, 30000);
  Step(120);
  EXPECT_EQ(player.x, 300);
  EXPECT_EQ(player.y, 220);
}

TEST_F(ResultTest, DebugStageProductionFinishesOnTheSecondFrame) {
  DebugStageProduction = 1;
  OpenResult();
  // No key is pressed here: the second step ends the stage by itself.
  Step();
  EXPECT_EQ(StageState, STAGE_CLEAR);
  Step();
  EXPECT_EQ(StageState, STAGE_END);
  EXPECT_EQ(stageNo, 8);
}

// A stage in which no counted enemy ever stood clears in its first frame;
// going on from its result screen keeps no record and no replay, and the
// stage still leads to the next one.
TEST_F(ResultTest, AttemptWithoutACountedEnemyStoresNothing) {
  struct Case {
    const char* name;
    std::vector<test::Cell> enemies;
    bool enemyFile;
  };
  const Case cases[] = {
      {"no enemy map", {}, false},
      {"empty enemy map", {}, true},
      {"only the bonus target", {{15, 60, 401}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"replay/1/replay_data_7.dat", "replay/1/replay_data_j7.dat",
                          "replay/1/replay_data_w_7.dat"}) {
      std::remove(f);
    }
    test::StageMap map;
    map.stage = 7;
    map.tiles = test::CellRow(74, 0, 19, 101);
    map.enemies = c.enemies;
    WriteStageMap(map);
    // Removing the file separates a missing enemy map from one that exists but is empty.
    if (!c.enemyFile) {
      std::remove("data/1/e1_7.map");
    }
    test::WriteWork(1, 7);
    ConfigBlock[207] = DEFAULT_BEST_TIME;
    ConfigBlock[307] = DEFAULT_BEST_THROWS;
    StageInit();
    ASSERT_TRUE(StepUntil([] { return StageState == STAGE_CLEAR; }, 5));
    PressOnCall(180);
    ASSERT_EQ(StageState, STAGE_END);
    EXPECT_EQ(ConfigBlock[207], DEFAULT_BEST_TIME);
    EXPECT_EQ(ConfigBlock[307], DEFAULT_BEST_THROWS);
    EXPECT_EQ(ConfigBlock[407], 0);
    // A size of -1 means that the file does not exist.
    EXPECT_EQ(test::FileSize("replay/1/replay_data_w_7.dat"), -1);
    EXPECT_EQ(test::FileSize("replay/1/replay_data_7.dat"), -1);
    EXPECT_EQ(test::FileSize("replay/1/replay_data_j7.dat"), -1);
    EXPECT_EQ(stageNo, 8);
  }
}

uint32_t Red(int, int) { return 0xFF0000; }

TEST_F(ResultTest, TargetMedalsAreEarnedByEqualValues) {
  test::MakeDirs("image/title");
  // The image is solid red, so a red pixel at a medal's place shows that the medal was drawn.
  test::WriteBmp("image/title/scl.bmp", 64, 400, Red);
  struct Case {
    int32_t targetTime;
    int32_t targetThrows;
    bool timeMedal;
    bool throwMedal;
  };
  const Case cases[] = {
      {TIME_0_05_00, 4, true, true},
      {TIME_0_05_00 - 1, 3, false, false},
      {TIME_0_05_00 + 1, 5, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetThrows);
    std::string target(4096, '\0');
    // Writes a little-endian word at the slot number ConfigBlock uses for the same value. Slot 207
    // starts at byte 828, and 1000500 becomes 34 44 0F 00 in hex.
    const auto put = [&target](int word, int32_t v) {
      for (int b = 0; b < 4; ++b) {
        target[word * 4 + b] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF);
      }
    };
    put(207, c.targetTime);
    put(307, c.targetThrows);
    test::WriteText("save/target", target);
    OpenResult(4);
    // Wipes the red pixels of the previous case before the screen is drawn once.
    ClearScreen();
    Step();
    EXPECT_EQ(PixelAt(50, 280) == 0xFF0000, c.timeMedal);
    EXPECT_EQ(PixelAt(50, 330) == 0xFF0000, c.throwMedal);
  }
}

}  // namespace
}  // namespace vek
