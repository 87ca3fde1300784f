// The shipped stages: every stage passes the linter, survives maps -> text ->
// maps unchanged, and is cleared by its shipped solution within its targets,
// played by vek-replay against the build's game folder. Stages redesigned as
// puzzles (marked by a line "# redesigned" in their file) are held to more:
// a bonus target taken by a shipped solution, tight targets with every throw
// of the solution needed, scenery that stands on something, and from stage 4
// on no cheap input script of vek-probe's family clears them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "stagefile.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace vek::stages {
namespace {

using test::RunProgram;

struct ShippedStage {
  int set;
  int stage;
  std::string file;      // content/stages/<set>/<stage>.stage
  std::string solution;  // content/solutions/<set>/<stage>.txt or .dat, or empty
  std::string bonusSolution;  // <stage>-bonus.txt where the bonus needs another route
  bool redesigned;
};

bool MarkedRedesigned(const std::string& file) {
  std::istringstream in(test::ReadText(file));
  for (std::string line; std::getline(in, line);) {
    if (line == "# redesigned") {
      return true;
    }
  }
  return false;
}

std::vector<ShippedStage> ListShippedStages() {
  std::vector<ShippedStage> list;
  const fs::path stages = fs::path(VEK_CONTENT_DIR) / "stages";
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(stages, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() != ".stage") {
      continue;
    }
    ShippedStage s;
    s.set = std::stoi(p.parent_path().filename().string());
    s.stage = std::stoi(p.stem().string());
    s.file = p.string();
    const fs::path solutions = fs::path(VEK_CONTENT_DIR) / "solutions" /
                               std::to_string(s.set);
    for (const char* ext : {".txt", ".dat"}) {
      const fs::path candidate = solutions / (std::to_string(s.stage) + ext);
      if (fs::exists(candidate)) {
        s.solution = candidate.string();
      }
    }
    const fs::path bonus = solutions / (std::to_string(s.stage) + "-bonus.txt");
    s.bonusSolution = fs::exists(bonus) ? bonus.string() : "";
    s.redesigned = MarkedRedesigned(s.file);
    list.push_back(s);
  }
  std::sort(list.begin(), list.end(), [](const ShippedStage& a, const ShippedStage& b) {
    return a.set != b.set ? a.set < b.set : a.stage < b.stage;
  });
  return list;
}

void PrintTo(const ShippedStage& s, std::ostream* os) {
  *os << s.set << "/" << s.stage;
}

std::string StageName(const ::testing::TestParamInfo<ShippedStage>& info) {
  return "set" + std::to_string(info.param.set) + "_stage" + std::to_string(info.param.stage);
}

// The build compiles the stages together with the generated content.
bool GameFolderHasStages() {
  return fs::exists(LayerPath(VEK_GAME_DIR, 0, 1, LAYER_TILES1));
}

class ShippedStageTest : public ::testing::TestWithParam<ShippedStage> {
 protected:
  void SetUp() override {
    if (!GameFolderHasStages()) {
      GTEST_SKIP() << "the build compiled no stages (VEK_CONTENT=OFF)";
    }
  }
  StageMap Load() {
    const ShippedStage& s = GetParam();
    StageMap map;
    std::vector<Diagnostic> errors;
    EXPECT_TRUE(ParseStage(test::ReadText(s.file), s.file, map, errors))
        << (errors.empty() ? "" : errors[0].Text());
    return map;
  }
  test::TempDir dir;  // the tools' output is captured in the current folder
};

struct Cleared {
  int time = 0, throws = 0, bonus = 0, frames = 0;
};

// Plays a solution with vek-replay; fails the test unless it clears.
Cleared Play(const ShippedStage& s, const std::string& solution) {
  Cleared c;
  const auto run =
      RunProgram(VEK_REPLAY_BIN, {"--dir", VEK_GAME_DIR, "--set", std::to_string(s.set),
                                  "--stage", std::to_string(s.stage), solution});
  EXPECT_EQ(run.status, 0) << solution << ": " << run.out << run.err;
  EXPECT_EQ(std::sscanf(run.out.c_str(), "cleared time=%d throws=%d bonus=%d frames=%d", &c.time,
                        &c.throws, &c.bonus, &c.frames),
            4)
      << solution << ": " << run.out;
  return c;
}

// A second of the packed time, carried into the minutes.
int32_t PlusOneSecond(int32_t packed) {
  const int32_t seconds = (packed / 100) % 100 + 1;
  return seconds < 60 ? packed + 100 : packed - 5900 + 10000;
}

TEST_P(ShippedStageTest, SolutionClearsWithinTheTargets) {
  const ShippedStage& s = GetParam();
  ASSERT_FALSE(s.solution.empty()) << s.file << " has no solution";
  const StageMap map = Load();
  ASSERT_TRUE(map.hasTarget) << s.file << " has no target line";

  const Cleared c = Play(s, s.solution);
  ASSERT_FALSE(HasFailure());
  EXPECT_LE(c.time, map.targetTime) << FormatTime(c.time) << " over the target "
                                    << FormatTime(map.targetTime);
  EXPECT_LE(c.throws, map.targetThrows);
  if (!s.redesigned) {
    return;
  }
  // The targets are the solution's own: its throws, its time and at most a second more.
  EXPECT_EQ(c.throws, map.targetThrows) << "the throw target is the solution's throw count";
  EXPECT_LE(map.targetTime, PlusOneSecond(c.time))
      << "target " << FormatTime(map.targetTime) << " is more than a second over the solution's "
      << FormatTime(c.time);
  // The bonus target: taken by the solution, or else by the bonus solution.
  if (c.bonus == 1) {
    EXPECT_TRUE(s.bonusSolution.empty()) << "the solution takes the bonus; "
                                         << s.bonusSolution << " is not needed";
    return;
  }
  ASSERT_FALSE(s.bonusSolution.empty()) << s.solution << " misses the bonus target and there is "
                                        << "no bonus solution";
  EXPECT_EQ(Play(s, s.bonusSolution).bonus, 1) << s.bonusSolution << " misses the bonus target";
}

TEST_P(ShippedStageTest, EveryThrowOfTheSolutionIsNeeded) {
  const ShippedStage& s = GetParam();
  if (!s.redesigned || fs::path(s.solution).extension() != ".txt") {
    GTEST_SKIP() << "checked on redesigned stages with a script solution";
  }
  const auto run =
      RunProgram(VEK_PROBE_BIN, {"--dir", VEK_GAME_DIR, "--set", std::to_string(s.set), "--stage",
                                 std::to_string(s.stage), "--drop-throws", s.solution});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST_P(ShippedStageTest, NoCheapScriptClearsIt) {
  const ShippedStage& s = GetParam();
  if (!s.redesigned || s.set != 1 || s.stage < 4) {
    GTEST_SKIP() << "checked on redesigned stages from stage 4 on";
  }
  std::vector<std::string> args = {"--dir", VEK_GAME_DIR, "--set", std::to_string(s.set),
                                   "--stage", std::to_string(s.stage)};
  // The sanitizer build plays a smaller family: it looks for memory faults
  // on the prober's path, the other builds for scripts that clear.
  std::istringstream family(VEK_PROBE_FAMILY);
  for (std::string word; family >> word;) {
    args.push_back(word);
  }
  const auto run = RunProgram(VEK_PROBE_BIN, args);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST_P(ShippedStageTest, SceneryStandsOnSomething) {
  const ShippedStage& s = GetParam();
  if (!s.redesigned) {
    GTEST_SKIP() << "checked on redesigned stages";
  }
  std::string all;
  for (const Diagnostic& d : SceneryWarnings(Load(), s.file)) {
    all += d.Text() + "\n";
  }
  EXPECT_EQ(all, "");
}

TEST(ShippedStages, PassTheLinter) {
  test::TempDir dir;
  std::vector<std::string> args = {"lint"};
  for (const ShippedStage& s : ListShippedStages()) {
    args.push_back(s.file);
  }
  ASSERT_GT(args.size(), 1u);
  const auto lint = RunProgram(VEK_MAP_BIN, args);
  EXPECT_EQ(lint.status, 0) << lint.err;
}

TEST_P(ShippedStageTest, MapsTurnIntoTextThatCompilesToTheSameMaps) {
  const ShippedStage& s = GetParam();
  const std::string set = std::to_string(s.set), stage = std::to_string(s.stage);
  const auto text = RunProgram(VEK_MAP_BIN, {"text", VEK_GAME_DIR, set, stage});
  ASSERT_EQ(text.status, 0) << text.err;

  test::WriteText("again.stage", text.out);
  const auto compile = RunProgram(VEK_MAP_BIN, {"compile", "again.stage", "game", set, stage});
  ASSERT_EQ(compile.status, 0) << compile.err;
  for (int layer = 0; layer < LAYER_COUNT; ++layer) {
    const std::string built = LayerPath(VEK_GAME_DIR, s.set, s.stage, layer);
    const std::string again = LayerPath("game", s.set, s.stage, layer);
    EXPECT_EQ(test::ReadBytes(again), test::ReadBytes(built)) << again;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedStageTest, ::testing::ValuesIn(ListShippedStages()),
                         StageName);

TEST(ShippedStages, TheInstalledDemonstrationReplayClearsItsStage) {
  if (!GameFolderHasStages()) {
    GTEST_SKIP() << "the build compiled no stages (VEK_CONTENT=OFF)";
  }
  test::TempDir dir;
  const std::string replay = std::string(VEK_GAME_DIR) + "/replay/0/replay_data_1.dat";
  const auto run =
      RunProgram(VEK_REPLAY_BIN, {"--dir", VEK_GAME_DIR, "--set", "0", "--stage", "1", replay});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST(ShippedStages, TheDemonstrationAndAllFiftyStagesAreThere) {
  std::vector<std::string> missing;
  const auto list = ListShippedStages();
  auto has = [&](int set, int stage) {
    return std::any_of(list.begin(), list.end(), [&](const ShippedStage& s) {
      return s.set == set && s.stage == stage;
    });
  };
  if (!has(0, 1)) {
    missing.push_back("0/1");
  }
  for (int n = 1; n <= 50; ++n) {
    if (!has(1, n)) {
      missing.push_back("1/" + std::to_string(n));
    }
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " stages missing, first "
                               << (missing.empty() ? "" : missing[0]);
}

}  // namespace
}  // namespace vek::stages

namespace vek::stages {
namespace {

// The whole game in order: every solution becomes the time-record replay of
// its stage, and the title's Replay item then plays stage 1, 2, ... 50 back to
// back through the real program (intros, result screens and all); after the
// 50th there is no stage 51, and playback returns to the title.
TEST(ShippedStages, AllFiftyPlayInOrderThroughTheGame) {
  if (!fs::exists(fs::path(VEK_GAME_DIR) / "data" / "1" / "1_50.map")) {
    GTEST_SKIP() << "the build has no compiled stages (VEK_CONTENT=OFF)";
  }
  test::TempDir dir;
  test::MakeDirs("game/save");
  test::MakeDirs("game/replay/1");
  fs::create_directory_symlink(fs::path(VEK_GAME_DIR) / "data", "game/data");
  for (const ShippedStage& s : ListShippedStages()) {
    if (s.set != 1) {
      continue;
    }
    const std::string replay = "game/replay/1/replay_data_" + std::to_string(s.stage) + ".dat";
    if (fs::path(s.solution).extension() == ".dat") {
      fs::copy_file(s.solution, replay);
      continue;
    }
    const auto made = RunProgram(VEK_REPLAY_BIN, {"--dir", VEK_GAME_DIR, "--set", "1", "--stage",
                                                  std::to_string(s.stage), "--write-replay",
                                                  replay, s.solution});
    ASSERT_EQ(made.status, 0) << s.stage << ": " << made.out << made.err;
  }
  // Skip the logo, take the title's Replay item, and confirm every result.
  std::string script = "5 B\n6\n10 B\n11\n400 DOWN\n401\n410 DOWN\n411\n420 B\n421\n";
  for (int frame = 500; frame < 150000; frame += 60) {
    script += std::to_string(frame) + " B\n" + std::to_string(frame + 1) + "\n";
  }
  test::WriteText("in.txt", script);
  const auto run = test::RunHeadlessProgram(
      {"--dir", "game", "--input", "in.txt", "--trace", "t.txt", "--frames", "150000"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> scenes;
  std::ifstream trace("t.txt");
  for (std::string line; std::getline(trace, line);) {
    const size_t at = line.find(" scene ");
    if (at != std::string::npos) {
      scenes.push_back(line.substr(at + 7));
    }
  }
  // Logo, title, then the stage scene once per stage and once more for the
  // missing stage 51, then the title.
  std::vector<std::string> expected = {"5", "1"};
  expected.insert(expected.end(), 51, "2");
  expected.push_back("1");
  ASSERT_GE(scenes.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + expected.size()), expected);
}

}  // namespace
}  // namespace vek::stages

namespace vek::stages {
namespace {

// The title's Demo play item: the installed demonstration replay plays set 0's
// stage and, once it is cleared and the result confirmed, returns to the title.
TEST(ShippedStages, TheTitlesDemonstrationPlayClearsItsStage) {
  if (!fs::exists(fs::path(VEK_GAME_DIR) / "replay" / "0" / "replay_data_1.dat")) {
    GTEST_SKIP() << "the build has no demonstration replay (VEK_CONTENT=OFF)";
  }
  test::TempDir dir;
  test::MakeDirs("game/save");
  fs::create_directory_symlink(fs::path(VEK_GAME_DIR) / "data", "game/data");
  fs::create_directory_symlink(fs::path(VEK_GAME_DIR) / "replay", "game/replay");
  std::string script = "5 B\n6\n10 B\n11\n";
  for (int i = 0; i < 4; ++i) {  // down to Demo play
    script += std::to_string(400 + i * 10) + " DOWN\n" + std::to_string(401 + i * 10) + "\n";
  }
  script += "450 B\n451\n";
  for (int frame = 600; frame < 8000; frame += 60) {
    script += std::to_string(frame) + " B\n" + std::to_string(frame + 1) + "\n";
  }
  test::WriteText("in.txt", script);
  const auto run = test::RunHeadlessProgram(
      {"--dir", "game", "--input", "in.txt", "--trace", "t.txt", "--frames", "8000"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> scenes;
  std::vector<long> frames;
  std::ifstream trace("t.txt");
  for (std::string line; std::getline(trace, line);) {
    if (line.find(" scene ") != std::string::npos) {
      scenes.push_back(line.substr(line.find(" scene ") + 7));
      frames.push_back(std::stol(line));
    }
  }
  ASSERT_GE(scenes.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4),
            (std::vector<std::string>{"5", "1", "2", "1"}));
  // Intro, play and the result screen: a replay that failed to load would be
  // back at the title at once.
  EXPECT_GT(frames[3] - frames[2], 400) << "the demonstration stage was not played";
}

}  // namespace
}  // namespace vek::stages
