// Whole stages that can only be cleared through one mechanism each: played
// from scripted buttons with a pause on the way, then played back from the
// saved replay, once straight through and once with a pause of its own. All
// three runs must end the same, down to every object and shot record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/runtime.h"
#include "stage/stage.h"
#include "stage_fixture.h"

namespace vek {
namespace {

using namespace test::keys;

// A floor, the start at (64, 32), and a ledge 96 px high (columns 14..19,
// top at y 128) with the enemy on it at (512, 128): too high for one jump.
test::StageMap LedgeStage(int stage) {
  test::StageMap map;
  map.stage = stage;
  map.tiles = test::CellRow(74, 0, 19, 100);
  for (int row = 71; row <= 73; ++row) {
    for (const test::Cell& c : test::CellRow(row, 14, 19, 100)) {
      map.tiles.push_back(c);
    }
  }
  map.enemies = {{16, 70, 101}};
  return map;
}

struct Outcome {
  int32_t time = 0;
  int32_t throws = 0;
  int32_t playerX = 0;
  int32_t playerY = 0;
  std::vector<int32_t> objects;
  std::vector<int32_t> shots;
  bool operator==(const Outcome& o) const {
    return time == o.time && throws == o.throws && playerX == o.playerX &&
           playerY == o.playerY && objects == o.objects && shots == o.shots;
  }
};

class PuzzleStagesTest : public test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    ConfigBlock[cfg::skipIntro] = 1;
  }

  // Pauses for a while with `held` kept down, and resumes from the menu.
  void PauseHere(uint32_t held) {
    Hold(held | PAUSE);
    Step();
    Hold(held);
    ASSERT_TRUE(StepUntil([] { return StageState == STAGE_PAUSE; }, 3));
    Step(25);
    Hold(held | CONFIRM);
    Step();
    Hold(held);
    ASSERT_TRUE(StepUntil([] { return StageState == STAGE_PLAY; }, 3));
    ++pauses;
  }

  // One jump press while walking right.
  void JumpRight() {
    Hold(RIGHT | JUMP);
    Step();
    Hold(RIGHT);
  }

  // From the clear: the world as it stands, then the result screen confirmed.
  Outcome Finish() {
    Outcome out;
    out.playerX = player.x;
    out.playerY = player.y;
    for (const ObjectRecord& o : ObjectPool) {
      out.objects.insert(out.objects.end(), {o.active, o.x, o.y, o.kind, o.offsetX, o.offsetY,
                                             o.steps, o.anchor, o.counter});
    }
    for (const ActorRecord& s : ShotPool) {
      out.shots.insert(out.shots.end(), s.begin(), s.begin() + 8);  // age runs in pauses
    }
    EXPECT_TRUE(StepUntil([] { return stageSeq.timer >= 180; }, 400));
    Hold(CONFIRM);
    Step();
    Hold(0);
    FinishScene(10);
    out.time = stageClock.packedTime;
    out.throws = throwCount;
    return out;
  }

  // Plays the stage with the solution (which pauses once on the way).
  Outcome Record(const test::StageMap& map, const std::function<void()>& solve) {
    WriteStageMap(map);
    test::WriteWork(1, map.stage);
    StageInit();
    EXPECT_TRUE(StepUntil([] { return StageState == STAGE_PLAY; }, 10));
    solve();
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(StepUntil([] { return StageState == STAGE_CLEAR; }, 600)) << "not cleared";
    playFrames = replayFrame - 1;
    return Finish();
  }

  // Plays the saved time-record replay back, pausing after pauseAt frames.
  Outcome PlayBack(int stage, int pauseAt) {
    ConfigBlock[cfg::replayPlayback] = 1;
    ConfigBlock[cfg::replayKind] = 0;
    ConfigBlock[cfg::replaySingle] = 1;
    test::WriteWork(1, stage);
    StageInit();
    if (pauseAt > 0) {
      EXPECT_TRUE(StepUntil([pauseAt] { return replayFrame > pauseAt; }, 1000));
      PauseHere(0);
    }
    EXPECT_TRUE(StepUntil([] { return StageState == STAGE_CLEAR; }, 1000)) << "not cleared";
    Outcome out = Finish();
    ConfigBlock[cfg::replayPlayback] = 0;
    return out;
  }

  void RecordAndPlayBack(const test::StageMap& map, const std::function<void()>& solve) {
    const Outcome recorded = Record(map, solve);
    ASSERT_EQ(SceneId, SCENE_STAGE);
    EXPECT_EQ(test::FileSize("replay/1/replay_data_" + std::to_string(map.stage) + ".dat"),
              144000);
    EXPECT_TRUE(PlayBack(map.stage, 0) == recorded);
    EXPECT_TRUE(PlayBack(map.stage, playFrames / 2) == recorded);
    EXPECT_EQ(SceneId, SCENE_TITLE);
  }

  int pauses = 0;
  int playFrames = 0;
};

TEST_F(PuzzleStagesTest, AThrownBlockIsTheStepUpToTheEnemy) {
  test::StageMap map = LedgeStage(1);
  map.tiles = test::CellRow(74, 0, 19, 100);
  for (int row = 71; row <= 73; ++row) {
    for (const test::Cell& c : test::CellRow(row, 12, 19, 100)) {
      map.tiles.push_back(c);
    }
  }
  map.enemies = {{14, 70, 101}};
  RecordAndPlayBack(map, [this] {
    // The block sticks against the ledge at (352, 32); the player walks after it.
    Hold(RIGHT | THROW);
    ASSERT_TRUE(StepUntil([] { return ShotPool[0][shot::kind] == SHOT_STUCK; }, 200));
    Hold(RIGHT);
    ASSERT_TRUE(StepUntil([] { return player.x == 361; }, 300));
    EXPECT_EQ(ShotPool[0][shot::x] >> 16, 352);
    PauseHere(RIGHT);
    JumpRight();
    ASSERT_TRUE(StepUntil([] { return player.y == 64 && player.vLevel == VLEVEL_GROUNDED; }, 100));
    JumpRight();
  });
  EXPECT_EQ(throwCount, 1);
}

// A gate three cells high between the start and the enemy, and its switch
// on the way.
test::StageMap GateStage() {
  test::StageMap map;
  map.stage = 2;
  map.tiles = test::CellRow(74, 0, 19, 100);
  map.items = {{6, 73, 701}, {12, 71, 801}, {12, 72, 801}, {12, 73, 801}};
  map.enemies = {{15, 73, 101}};
  return map;
}

TEST_F(PuzzleStagesTest, AFloorSwitchOpensTheGateToTheEnemy) {
  RecordAndPlayBack(GateStage(), [this] {
    Hold(RIGHT);
    ASSERT_TRUE(StepUntil([] { return player.x == 200; }, 200));
    PauseHere(RIGHT);  // standing on the switch
  });
  for (const ObjectRecord& o : ObjectPool) {
    if (o.active == 1 && o.kind / 100 >= 8) {
      EXPECT_EQ(o.kind, 901);
    }
  }
}

TEST_F(PuzzleStagesTest, ARotationSwitchSwingsAPlatformIntoPlace) {
  test::StageMap map = LedgeStage(3);
  // The platform hangs 64 px above its anchor until a quarter turn clockwise
  // puts it 64 px to the right: a step at (416, 64) below the ledge.
  map.items = {{5, 73, 1001}, {11, 72, 101}, {11, 70, 201}};
  RecordAndPlayBack(map, [this] {
    Hold(RIGHT);
    ASSERT_TRUE(StepUntil([] { return player.x == 160; }, 300));
    PauseHere(RIGHT);  // on the switch: resuming must not turn the platform again
    ASSERT_TRUE(StepUntil([] { return player.x == 425; }, 300));
    JumpRight();
    ASSERT_TRUE(StepUntil([] { return player.y == 96 && player.vLevel == VLEVEL_GROUNDED; }, 100));
    JumpRight();
  });
  const ObjectRecord& platform = ObjectPool[98];
  EXPECT_EQ(platform.kind, 201);
  EXPECT_EQ(platform.x, 416);
  EXPECT_EQ(platform.y, 64);
}

TEST_F(PuzzleStagesTest, ACratePushedToTheLedgeIsTheStepUp) {
  test::StageMap map = LedgeStage(4);
  map.items = {{8, 73, 1007}};
  RecordAndPlayBack(map, [this] {
    Hold(RIGHT);
    ASSERT_TRUE(StepUntil([] { return ObjectPool[99].x == 414; }, 400));
    PauseHere(RIGHT);  // still pushing against the blocked crate
    // Walking into it puts the crate over the player's head for the jump
    // test, so the jump is pressed without a direction.
    Hold(JUMP);
    Step();
    Hold(RIGHT);
    ASSERT_TRUE(StepUntil([] { return player.y == 64 && player.vLevel == VLEVEL_GROUNDED; }, 100));
    JumpRight();
  });
  EXPECT_EQ(ObjectPool[99].x, 414);
  EXPECT_EQ(ObjectPool[99].y, 32);
}

// The whole program from start-up: the logo is skipped, the title's start
// item taken, and Right held walks over the switch, through the gate and
// into the enemy, with a pause on the way. The stored best time is then what
// the replay plays back to.
TEST_F(PuzzleStagesTest, TheRunnerClearsTheGateStageFromTheTitle) {
  WriteStageMap(GateStage());
  ConfigBlock[cfg::menuStage] = 2;
  ASSERT_EQ(WriteConfig("save/config"), 0);
  // A pause of 40 frames on the way, half-way through the walk.
  std::string script =
      "0 B\n1\n2 B\n3\n5 B\n6\n10 RIGHT\n260 RIGHT X\n261 RIGHT\n300 RIGHT B\n301 RIGHT\n460\n";
  for (int frame = 600; frame < 700; frame += 10) {
    script += std::to_string(frame) + " B\n" + std::to_string(frame + 1) + "\n";
  }
  test::WriteText("input.txt", script);
  const test::RunResult run = test::RunHeadlessProgram(
      {"--dir", ".", "--input", "input.txt", "--trace", "trace.txt", "--frames", "800"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string trace = test::ReadText("trace.txt");
  EXPECT_NE(trace.find(" scene 2\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" write replay/1/replay_data_2.dat\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" scene 4\n"), std::string::npos) << trace;  // no stage 3: the ending
  const std::vector<int32_t> stored = test::ReadWords("save/config");
  ASSERT_EQ(stored.size(), 1024u);
  const int32_t bestTime = stored[cfg::bestTimeBase + 2];
  EXPECT_GT(bestTime, 1000000);
  EXPECT_LT(bestTime, 1000500);  // a few seconds
  EXPECT_EQ(stored[cfg::bestThrowsBase + 2], 0);

  const Outcome played = PlayBack(2, 0);
  EXPECT_EQ(played.time, bestTime);
  EXPECT_EQ(played.throws, 0);
}

}  // namespace
}  // namespace vek
