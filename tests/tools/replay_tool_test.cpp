#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "stagefile.h"
#include "test_support.h"

namespace vek {
namespace {

using test::RunProgram;

// Stage 3 of set 1: a floor, a step of two cells at column 8 that needs a
// jump, and an enemy on the step; a bonus target on the floor at column 12.
std::string StepStage() {
  using Grid = test::StageText;
  test::StageText text("start 1 1\ntarget 0:02:00 0\n");
  text.Put(Grid::LAYER1, 13, 8, "1111")
      .Put(Grid::LAYER1, 14, 0, std::string(40, '1'))
      .Put(Grid::ENEMIES, 12, 9, "10")
      .Put(Grid::ENEMIES, 13, 12, "40");
  return text.Text();
}

class ReplayToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MakeDirs("stages/1");
    test::WriteText("stages/1/3.stage", StepStage());
    const auto build = RunProgram(VEK_MAP_BIN, {"build", "stages", "game"});
    ASSERT_EQ(build.status, 0) << build.err;
    ASSERT_EQ(build.out, "built 1 stages\n");
  }
  test::TempDir dir;
};

TEST_F(ReplayToolTest, ScriptsClearAndBecomeReplaysThatPlayTheSame) {
  // Walk right, jump onto the step, and keep walking.
  test::WriteText("win.txt", "0 RIGHT\n60 RIGHT B\n62 RIGHT\n");
  const auto run = RunProgram(VEK_REPLAY_BIN, {"--dir", "game", "--set", "1", "--stage", "3",
                                               "--write-replay", "win.dat", "win.txt"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  ASSERT_EQ(run.out.rfind("cleared time=", 0), 0u) << run.out;
  EXPECT_EQ(test::FileSize("win.dat"), 144000);
  const auto again =
      RunProgram(VEK_REPLAY_BIN, {"--dir", "game", "--set", "1", "--stage", "3", "win.dat"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, run.out) << "the replay plays back exactly";
  // Nothing was written into the game folder.
  EXPECT_EQ(test::FileSize("game/save/config"), -1);
  EXPECT_EQ(test::FileSize("game/replay"), -1);
}

TEST_F(ReplayToolTest, ScriptFramesCountFromTheFirstFrameOfPlay) {
  // A jump at frame 0 is a press in the first frame of play: word 1 of the
  // recorded log holds right (10), jump held (100000) and jump pressed (1000000).
  test::WriteText("jump.txt", "0 RIGHT B\n1 RIGHT\n60 RIGHT B\n62 RIGHT\n");
  const auto run = RunProgram(VEK_REPLAY_BIN, {"--dir", "game", "--set", "1", "--stage", "3",
                                               "--write-replay", "jump.dat", "jump.txt"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const auto log = test::ReadBytes("jump.dat");
  ASSERT_EQ(log.size(), 144000u);
  const uint32_t word1 = log[4] | (log[5] << 8) | (log[6] << 16) | (uint32_t{log[7]} << 24);
  EXPECT_EQ(word1, 1100010u);
  EXPECT_EQ(log[0] | log[1] | log[2] | log[3], 0) << "word 0 is always 0";
}

TEST_F(ReplayToolTest, ScriptsPauseAndResumeAndNoRunGoesOnForever) {
  test::WriteText("plain.txt", "0 RIGHT\n60 RIGHT B\n62 RIGHT\n");
  // X in frame 30, forty paused frames, B on Resume; later lines move on by 40.
  test::WriteText("paused.txt", "0 RIGHT\n29 RIGHT X\n30 RIGHT\n69 RIGHT B\n70 RIGHT\n"
                                "100 RIGHT B\n102 RIGHT\n");
  // Paused for good, and a replay without a single key: both end at the cap.
  test::WriteText("stuck.txt", "0 RIGHT\n29 RIGHT X\n30\n");
  test::WriteText("empty.dat", std::string(144000, '\0'));
  auto run = [](const std::string& file) {
    return RunProgram(VEK_REPLAY_BIN,
                      {"--dir", "game", "--set", "1", "--stage", "3", file});
  };
  const auto plain = run("plain.txt");
  ASSERT_EQ(plain.status, 0) << plain.out;
  EXPECT_EQ(run("paused.txt").out, plain.out);
  const auto stuck = run("stuck.txt");
  EXPECT_EQ(stuck.status, 1);
  EXPECT_EQ(stuck.out, "not cleared frames=30\n");
  const auto empty = run("empty.dat");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out.rfind("not cleared frames=", 0), 0u) << empty.out;
}

// SIGTERM or SIGINT stops the runner and vek-replay at the end of the
// frame: both die by that signal at once, the runner after printing its
// frame count and writing nothing (as a frame cut), vek-replay after
// removing its scratch folder.
TEST_F(ReplayToolTest, StopSignalsEndBothProgramsPromptlyAndCleanly) {
  // Paused from frame 30 for a hundred million frames: minutes even without
  // drawing.
  test::WriteText("long.txt", "0 RIGHT\n29 RIGHT X\n30\n100000000\n");
  test::MakeDirs("runner/save");
  test::MakeDirs("tmp");
  const std::string tmp = "TMPDIR=" + (std::filesystem::current_path() / "tmp").string();
  // Waits (at most 20 s on a busy machine) until both programs are under way:
  // vek-replay has made its scratch folder, and the runner, started in an
  // empty folder, has named the first content file it misses.
  const auto bothStarted = [] {
    for (int i = 0; i < 400; ++i) {
      if (!std::filesystem::is_empty("tmp") && test::FileSize("runner.err") > 0) {
        return true;
      }
      usleep(50000);
    }
    return false;
  };
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    std::filesystem::remove("runner.err");
    const int replay = test::StartProgram(
        VEK_REPLAY_BIN, {"--dir", "game", "--set", "1", "--stage", "3", "long.txt"},
        "replay.out", "replay.err", {tmp});
    const int runner = test::StartProgram(
        test::HeadlessProgram(), {"--dir", "runner"}, "runner.out", "runner.err");
    EXPECT_TRUE(bothStarted()) << "vek-replay has its scratch folder and the runner runs";
    kill(replay, sig);
    kill(runner, sig);
    const int replayStatus = test::WaitProgram(replay, 10);
    const int runnerStatus = test::WaitProgram(runner, 10);
    ASSERT_NE(replayStatus, -1) << "vek-replay did not stop";
    ASSERT_NE(runnerStatus, -1) << "vek-headless did not stop";
    EXPECT_TRUE(WIFSIGNALED(replayStatus) && WTERMSIG(replayStatus) == sig);
    EXPECT_TRUE(WIFSIGNALED(runnerStatus) && WTERMSIG(runnerStatus) == sig);
    EXPECT_TRUE(std::filesystem::is_empty("tmp")) << "the scratch folder is removed";
    EXPECT_EQ(test::ReadText("runner.out").rfind("frames ", 0), 0u);
    EXPECT_EQ(test::FileSize("runner/save/config"), -1) << "stopped like a frame cut";
  }
}

TEST_F(ReplayToolTest, ReportsAttemptsThatDoNotClear) {
  struct Case {
    const char* script;
    const char* out;
  } cases[] = {
      {"0 RIGHT\n", "not cleared frames="},  // never jumps: stuck at the step
      {"0 LEFT\n", "not cleared frames="},
  };
  for (const Case& c : cases) {
    test::WriteText("s.txt", c.script);
    const auto run =
        RunProgram(VEK_REPLAY_BIN, {"--dir", "game", "--set", "1", "--stage", "3", "s.txt"});
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
  }
}

// Stage 4: a floor switch of channel 1 at column 3, an open gate of channel 1
// at column 4 where the player starts, a closed gate of channel 2 at column 5,
// and the enemy far to the right.
std::string GateSqueezeStage() {
  using Grid = test::StageText;
  test::StageText text("start 4 1\ntarget 0:30:00 1\n");
  text.Put(Grid::LAYER1, 14, 0, std::string(40, '1'))
      .Put(Grid::ITEMS, 13, 3, "s1g1G2")
      .Put(Grid::ENEMIES, 13, 15, "10");
  return text.Text();
}

TEST_F(ReplayToolTest, AGateClosedOnThePlayerHoldsItBetweenTheGates) {
  // The thrown block presses the switch, the gate closes on the player: the
  // left stop pushes it out to the right, where the closed gate beside it
  // must stop it again instead of letting it through.
  test::WriteText("stages/1/4.stage", GateSqueezeStage());
  ASSERT_EQ(RunProgram(VEK_MAP_BIN, {"build", "stages", "game"}).status, 0);
  test::WriteText("s.txt", "0 LEFT Y\n1 LEFT\n100 RIGHT\n");
  const auto run =
      RunProgram(VEK_REPLAY_BIN, {"--dir", "game", "--set", "1", "--stage", "4", "s.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("not cleared", 0), 0u) << run.out;
}

TEST_F(ReplayToolTest, AnExitToAStageTheSetDoesNotHaveIsRejected) {
  std::string text = StepStage();
  text.insert(0, "name steps\nexit right 4\n");
  test::WriteText("stages/1/3.stage", text);
  const auto lint = RunProgram(VEK_MAP_BIN, {"lint", "stages/1/3.stage"});
  EXPECT_EQ(lint.status, 1);
  EXPECT_NE(lint.err.find("stages/1/3.stage:2: the right exit leads to stage 4"),
            std::string::npos)
      << lint.err;
  EXPECT_EQ(RunProgram(VEK_MAP_BIN, {"build", "stages", "game"}).status, 1);
  // With stage 4 in the set both pass.
  test::WriteText("stages/1/4.stage", StepStage());
  EXPECT_EQ(RunProgram(VEK_MAP_BIN, {"lint", "stages/1/3.stage"}).status, 0);
  EXPECT_EQ(RunProgram(VEK_MAP_BIN, {"build", "stages", "game"}).status, 0);
}

TEST_F(ReplayToolTest, BadArgumentsAreRefused) {
  test::WriteText("bad.txt", "0 JUMP\n");
  test::WriteText("ok.txt", "0 RIGHT\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--dir", "game", "--set", "1", "--stage", "3", "bad.txt"},
      {"--dir", "game", "--set", "1", "--stage", "3", "missing.txt"},
      {"--dir", "game", "--set", "2", "--stage", "3", "ok.txt"},
      {"--dir", "game", "--set", "1", "--stage", "51", "ok.txt"},
      {"--dir", "game", "--set", "1", "ok.txt"},
  };
  for (const auto& args : cases) {
    const auto run = RunProgram(VEK_REPLAY_BIN, args);
    EXPECT_EQ(run.status, 2) << args.back() << args[3];
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::vector<unsigned char>& png) {
  if (png.size() < 24 || png[1] != 'P' || png[2] != 'N' || png[3] != 'G') {
    return {0, 0};
  }
  auto be32 = [&](size_t at) {
    return (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
           (uint32_t{png[at + 2]} << 8) | png[at + 3];
  };
  return {be32(16), be32(20)};
}

TEST_F(ReplayToolTest, RendersAStageAsPlayBegins) {
  // The build's generated pictures.
  if (!std::filesystem::is_directory(std::string(VEK_GAME_DIR) + "/image/map")) {
    GTEST_SKIP() << "the build has no generated pictures (VEK_CONTENT=OFF)";
  }
  std::filesystem::create_directory_symlink(std::string(VEK_GAME_DIR) + "/image", "game/image");
  const auto run = test::RunProgram(VEK_MAP_BIN, {"render", "stages/1/3.stage", "game", "a.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto picture = test::ReadBytes("a.png");
  EXPECT_EQ(PngSize(picture), std::make_pair(640u, 480u));
  // The picture shows the stage: moving the start changes it.
  std::string moved = test::ReadText("stages/1/3.stage");
  moved.replace(moved.find("start 1 1"), 9, "start 5 1");
  test::WriteText("moved.stage", moved);
  ASSERT_EQ(test::RunProgram(VEK_MAP_BIN, {"render", "moved.stage", "game", "b.png", "1", "3"})
                .status,
            0);
  EXPECT_NE(test::ReadBytes("b.png"), picture);
  EXPECT_EQ(test::RunProgram(VEK_MAP_BIN, {"render", "missing.stage", "game", "c.png"}).status, 1);
}

}  // namespace
}  // namespace vek
