/*
 * Plays whole stages from StageInit through the frames to StageExit, then compares the game's
 * global state and the files left in the save and replay folders with what that play should leave.
 * The scene tests use one small stage with a known course, while the garbage tests feed in random
 * or extreme data and mostly check that the run survives. ConfigBlock, SceneId and the work file
 * carry over from one pass to the next within a test, so loops and second halves set them again
 * before each StageInit.
 */
#include "stage/stage.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/image.h"
#include "core/runtime.h"
#include "stage_fixture.h"

namespace vek {
namespace {

using test::Bit;
using namespace test::keys;

// A floor, the start cell at (64, 32), an enemy reached by walking (x 160),
// the bonus target on the way (x 256) and an enemy in the air (384, 64) that
// takes a jump.
test::StageMap ThreeEnemyStage() {
  test::StageMap map;
  map.stage = 7;
  map.tiles = test::CellRow(74, 0, 19, 100);
  // File row r lies at world y (74 - r) * 32: row 73 gives 32, row 72 gives 64. Column 12 gives x
  // 384.
  map.enemies = {{5, 73, 101}, {8, 73, 401}, {12, 72, 102}};
  return map;
}

class StageSceneTest : public test::StageTest {
 protected:
  // Plays the three-enemy stage to the result screen with a throw on the way.
  void PlayToClear() {
    ASSERT_TRUE(StepUntil([] { return StageState == STAGE_PLAY; }, 200));
    Hold(RIGHT | THROW);
    // The throw button is down for a single frame and then released while walking goes on, which
    // makes exactly one throw. The playback check of throwCount relies on this.
    Step();
    Hold(RIGHT);
    ASSERT_TRUE(StepUntil([] { return bonusTaken == 1; }, 300));
    // By the time the target at x 256 is taken, the walker must already have dealt with the enemy
    // at x 160.
    EXPECT_EQ(EnemyPool[0].active, 0);
    ASSERT_TRUE(StepUntil([] { return player.x >= 376; }, 300));
    Hold(JUMP);
    Step();
    Hold(0);
    ASSERT_TRUE(StepUntil([] { return StageState == STAGE_CLEAR; }, 100));
  }
  void ConfirmResult() {
    // The result screen is left alone until its timer reaches 180, and the confirm button is then
    // held for one frame. FinishScene allows ten more frames before it calls StageExit.
    ASSERT_TRUE(StepUntil([] { return stageSeq.timer >= 180; }, 400));
    Hold(CONFIRM);
    Step();
    Hold(0);
    FinishScene(10);
  }
};

TEST_F(StageSceneTest, ClearWritesRecordsAndReplaysAndTheTimeReplayPlaysBackTheSame) {
  WriteStageMap(ThreeEnemyStage());
  test::WriteWork(1, 7);
  StageInit();
  PlayToClear();
  // Taken before the result screen runs. The clock counts 60 frames to the second, so 125 play
  // frames would have to give PackTime(0, 2, 5).
  const int32_t playFrames = replayFrame - 1;
  ConfirmResult();
  const int32_t time = stageClock.packedTime;
  EXPECT_EQ(time, PackTime(0, playFrames / 60, playFrames % 60));
  EXPECT_EQ(ConfigBlock[207], time);
  EXPECT_EQ(ConfigBlock[307], 1);
  EXPECT_EQ(ConfigBlock[407], 1);
  EXPECT_EQ(ConfigBlock[cfg::menuStage], 8);
  EXPECT_EQ(SceneId, SCENE_STAGE);
  const std::vector<int32_t> log = test::ReadWords("replay/1/replay_data_7.dat");
  ASSERT_EQ(log.size(), 36000u);
  EXPECT_EQ(log[0], 0);
  EXPECT_EQ(log[1], 0);      // the first play frame sees the intro's last sample
  EXPECT_EQ(log[2], 10010);  // right and the throw
  EXPECT_EQ(test::ReadBytes("replay/1/replay_data_j7.dat"),
            test::ReadBytes("replay/1/replay_data_7.dat"));
  // 36000 words of four bytes, the same size as the log read above.
  EXPECT_EQ(test::FileSize("replay/1/replay_data_w_7.dat"), 144000);
  const std::vector<int32_t> progress = test::ReadWords("save/work.sav");
  ASSERT_EQ(progress.size(), 1024u);
  EXPECT_EQ(progress[work::savedX], 0);
  EXPECT_EQ(progress[work::savedY], 0);
  EXPECT_EQ(progress[work::worldNo], 1);
  EXPECT_EQ(progress[work::stageNo], 8);
  EXPECT_EQ(test::ReadBytes("save/item_wk.sav"), std::vector<unsigned char>(4096, 0));
  EXPECT_EQ(test::ReadWords("save/config")[207], time);

  // Playback of the time record: same time and throws, no record, no replay.
  std::remove("replay/1/replay_data_w_7.dat");
  // With both copies gone, finding them again later would prove that playback had written a
  // replay. The log replay_data_7.dat stays, as the source of the playback.
  std::remove("replay/1/replay_data_j7.dat");
  // The stored time is made 50 larger than the one about to be played back, and slot 307 gets a
  // value of its own. Any record update would therefore change them.
  ConfigBlock[207] = time + 50;
  ConfigBlock[307] = 9;
  ConfigBlock[cfg::replayPlayback] = 1;
  ConfigBlock[cfg::replayKind] = 0;
  ConfigBlock[cfg::replaySingle] = 1;
  // The clear above moved the saved stage on to 8, so stage 7 has to be chosen again.
  test::WriteWork(1, 7);
  StageInit();
  // The test holds no buttons here: the walk, the throw and the jump come from the log.
  ASSERT_TRUE(StepUntil([] { return StageState == STAGE_CLEAR; }, 2000));
  ConfirmResult();
  EXPECT_EQ(stageClock.packedTime, time);
  EXPECT_EQ(throwCount, 1);
  EXPECT_EQ(bonusTaken, 1);
  EXPECT_EQ(ConfigBlock[207], time + 50);
  EXPECT_EQ(ConfigBlock[307], 9);
  EXPECT_EQ(test::FileSize("replay/1/replay_data_w_7.dat"), -1);
  EXPECT_EQ(test::FileSize("replay/1/replay_data_j7.dat"), -1);
  EXPECT_EQ(SceneId, SCENE_TITLE);
}

TEST_F(StageSceneTest, MissingLayerOneEndsInTheEndingOrTheTitleInPlayback) {
  for (int playback = 0; playback <= 1; ++playback) {
    SCOPED_TRACE(playback);
    // The previous pass ended in another scene, so the scene is set back before the loop runs
    // again.
    SceneId = SCENE_STAGE;
    ConfigBlock[cfg::replayPlayback] = playback;
    test::WriteWork(1, 51);
    StageSceneLoop();
    EXPECT_EQ(SceneId, playback ? SCENE_TITLE : SCENE_ENDING);
    EXPECT_EQ(test::ReadWords("save/work.sav")[work::stageNo], 51);
  }
}

uint32_t Grey(int, int) { return 0x808080; }

TEST_F(StageSceneTest, MissingReplayReturnsToTheTitleWithoutLoadingPictures) {
  WriteStageMap(ThreeEnemyStage());
  test::MakeDirs("image/sys");
  test::WriteBmp("image/sys/fonts3.bmp", 8, 8, Grey);
  test::WriteWork(1, 7);
  for (int playback = 0; playback <= 1; ++playback) {
    SCOPED_TRACE(playback);
    SceneId = SCENE_STAGE;
    ConfigBlock[cfg::replayPlayback] = playback;
    StageInit();
    // The first pass plays normally and loads the picture. In the second, playback finds no log in
    // the fresh folder, so slot 18 must be empty, which also means the first pass's picture was
    // released in between.
    EXPECT_EQ(ImageLoaded(18), playback ? 0 : 1);
    EXPECT_EQ(StageState, playback ? STAGE_END : STAGE_INTRO);
    EXPECT_EQ(SceneId, playback ? SCENE_TITLE : SCENE_STAGE);
    StageExit();
  }
}

TEST_F(StageSceneTest, AMissRestartsTheSameStageKeepingTheMusic) {
  test::StageMap map = ThreeEnemyStage();
  map.tiles.clear();  // no floor: the player falls out at once
  WriteStageMap(map);
  test::WriteWork(1, 7);
  ConfigBlock[cfg::skipIntro] = 1;
  ConfigBlock[cfg::seriesMisses] = 4;
  StageInit();
  ASSERT_TRUE(StepUntil([] { return StageState == STAGE_MISS; }, 200));
  EXPECT_EQ(player.y, FALL_LIMIT);
  int missFrames = 0;
  // The bound of 100 frames keeps a scene that never leaves the miss state from hanging the test.
  while (StageState == STAGE_MISS && missFrames < 100) {
    Step();
    ++missFrames;
  }
  EXPECT_EQ(missFrames, 61);
  EXPECT_EQ(ConfigBlock[cfg::keepMusic], 1);
  EXPECT_EQ(ConfigBlock[cfg::seriesMisses], 5);
  FinishScene(5);
  EXPECT_EQ(SceneId, SCENE_STAGE);
  EXPECT_EQ(test::ReadWords("save/work.sav")[work::stageNo], 7);
  EXPECT_EQ(test::ReadWords("save/work.sav")[work::savedLife], 0);
}

TEST_F(StageSceneTest, QuitCombinationStillWritesTheProgressFiles) {
  WriteStageMap(ThreeEnemyStage());
  test::WriteWork(1, 7);
  ConfigBlock[cfg::skipIntro] = 1;
  StageInit();
  Step(5);
  Hold(Bit(BUTTON_START) | Bit(BUTTON_L) | Bit(BUTTON_R));
  FinishScene(5);
  EXPECT_EQ(SceneId, SCENE_QUIT);
  const std::vector<int32_t> progress = test::ReadWords("save/work.sav");
  // The player hasn't moved from the start cell, column 2 and row 1, which is (64, 32) in pixels.
  // After a clear the same two words are 0 instead.
  EXPECT_EQ(progress[work::savedX], 64);
  EXPECT_EQ(progress[work::savedY], 32);
  EXPECT_EQ(progress[work::stageNo], 7);
  EXPECT_EQ(test::FileSize("save/item_wk.sav"), 4096);
  EXPECT_EQ(test::FileSize("save/config"), 4096);
}

// Garbage in: stored stage and set numbers far out of range, map files of
// random bytes, a random replay. Nothing may crash or read out of bounds.
class GarbageTest : public test::StageTest {
 protected:
  // The fixed seed gives the same bytes and buttons in each run, so a failure can be repeated. An
  // extra call to Next shifts all the values drawn after it.
  uint32_t seed = 12345;
  uint32_t Next() {
    seed = seed * 1103515245u + 12345u;
    // The lowest bits of this kind of generator repeat after a few steps, so they are dropped.
    return seed >> 8;
  }
  std::string RandomBytes(size_t n) {
    std::string s(n, '\0');
    for (char& c : s) {
      c = static_cast<char>(Next() & 0xFF);
    }
    return s;
  }
  void RandomStage(int32_t world, int32_t stage) {
    const std::string dir = "data/" + std::to_string(world) + "/";
    test::MakeDirs(dir);
    for (const char* layer : {"1_", "2_", "i1_", "e1_"}) {
      test::WriteText(dir + layer + std::to_string(stage) + ".map", RandomBytes(LAYER_BYTES));
    }
  }
  // Plays with buttons changing at random, then leaves the scene.
  void Play(int frames) {
    StageInit();
    // A stage that StageInit has already ended runs no frame here, but StageExit still follows.
    for (int i = 0; i < frames && stageRunning == 1; ++i) {
      // Never the quit combination: L and R are left out.
      Hold(Next() & (Bit(BUTTON_UP) | Bit(BUTTON_DOWN) | Bit(BUTTON_LEFT) | RIGHT | JUMP | THROW |
                     Bit(BUTTON_X)));
      Step();
    }
    StageExit();
  }
};

TEST_F(GarbageTest, StoredNumbersOutOfRangeAndRandomMapsRunSafely) {
  struct Case {
    int32_t world;
    int32_t stage;
  };
  // The numbers cover both ends of the integer range, zero, negatives and values beyond the usual
  // stages, for the set as well as the stage.
  const Case cases[] = {{1, INT_MAX}, {1, INT_MIN}, {1, -3},      {1, 0},
                        {1, 51},      {2, 1000},    {INT_MIN, 1}, {INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.world) + "/" + std::to_string(c.stage));
    RandomStage(c.world, c.stage);
    test::WriteWork(c.world, c.stage);
    ConfigBlock[cfg::skipIntro] = 1;
    Play(300);
    // Missing maps for such numbers are handled the same way.
    test::WriteWork(c.world, c.stage == INT_MIN ? INT_MIN + 1 : c.stage - 1);
    // No files were written for the neighbouring stage number, so this run starts without maps.
    // INT_MIN goes up by one instead of down, because subtracting from it would overflow.
    Play(5);
  }
}

TEST_F(GarbageTest, HugeStageNumbersDrawPerGroupTilesAndClearSafely) {
  for (int32_t stage : {INT_MAX, INT_MIN}) {
    SCOPED_TRACE(stage);
    test::StageMap map;
    map.stage = stage;
    map.tiles = test::CellRow(74, 0, 19, 150);  // per-group tiles: shifted by the group
    WriteStageMap(map);
    test::WriteWork(1, stage);
    DebugStageProduction = 1;
    Play(10);  // no enemy: cleared at once, and the result finishes
    // The flag is global and would otherwise stay on for later tests.
    DebugStageProduction = 0;
    // A clear moves the saved stage on by one, so INT_MIN becomes INT_MIN + 1. INT_MAX has no
    // successor and must stay as it is rather than wrap.
    EXPECT_EQ(test::ReadWords("save/work.sav")[work::stageNo],
              stage == INT_MAX ? INT_MAX : INT_MIN + 1);
  }
}

TEST_F(GarbageTest, RandomWorkFileTargetsAndReplayPlaySafely) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    test::WriteText("save/work.sav", RandomBytes(4096));
    test::WriteText("save/target", RandomBytes(4096));
    // The random work file decides which set and stage will be played, so its numbers are read
    // back to put the maps and the replay under matching names.
    const std::vector<int32_t> work = test::ReadWords("save/work.sav");
    RandomStage(work[work::worldNo], work[work::stageNo]);
    test::MakeDirs("replay/" + std::to_string(work[work::worldNo]));
    test::WriteText("replay/" + std::to_string(work[work::worldNo]) + "/replay_data_" +
                        std::to_string(work[work::stageNo]) + ".dat",
                    RandomBytes(144000));
    // Rounds 1 and 3 play the random log back, and round 3 adds viewer mode. Rounds 0 and 2 take
    // the random buttons from Play.
    ConfigBlock[cfg::replayPlayback] = round % 2;
    ConfigBlock[cfg::replayKind] = 0;
    ConfigBlock[cfg::viewerMode] = round == 3 ? 1 : 0;
    DebugStageProduction = 1;
    Play(400);
    DebugStageProduction = 0;
  }
}

}  // namespace
}  // namespace vek
