// The shipped stages: every stage passes the linter, survives maps -> text ->
// maps unchanged, and is cleared by its shipped solution within its targets,
// played by vek-replay against the build's game folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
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
};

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

TEST_P(ShippedStageTest, SolutionClearsWithinTheTargets) {
  const ShippedStage& s = GetParam();
  ASSERT_FALSE(s.solution.empty()) << s.file << " has no solution";
  const StageMap map = Load();
  ASSERT_TRUE(map.hasTarget) << s.file << " has no target line";

  const auto run =
      RunProgram(VEK_REPLAY_BIN, {"--dir", VEK_GAME_DIR, "--set", std::to_string(s.set),
                                  "--stage", std::to_string(s.stage), s.solution});
  ASSERT_EQ(run.status, 0) << s.solution << ": " << run.out << run.err;
  int time = 0, throws = 0, bonus = 0, frames = 0;
  ASSERT_EQ(std::sscanf(run.out.c_str(), "cleared time=%d throws=%d bonus=%d frames=%d", &time,
                        &throws, &bonus, &frames),
            4)
      << run.out;
  EXPECT_LE(time, map.targetTime) << FormatTime(time) << " over the target "
                                  << FormatTime(map.targetTime);
  EXPECT_LE(throws, map.targetThrows);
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
