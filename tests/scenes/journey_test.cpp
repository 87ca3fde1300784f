// Whole journeys through the game, driven through vek-headless with input
// scripts: the scenes hand over to each other at the frames their timings
// give, and the files they leave hold the expected records.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace vek {
namespace {

using test::RunHeadlessProgram;

// A one-screen stage: a floor, the player at column 1 and one enemy on the
// floor at enemyColumn, reached by walking right.
void WriteWalkStage(int stage, int enemyColumn) {
  test::StageText text;
  text.Put(test::StageText::LAYER1, 14, 0, std::string(40, '1'));
  text.Put(test::StageText::ENEMIES, 13, enemyColumn, "10");
  test::WriteStageMaps(text.Text(), "game", 1, stage);
}

int32_t ConfigWordOnDisk(const std::string& path, int word) {
  const auto bytes = test::ReadBytes(path);
  if (bytes.size() < static_cast<size_t>(word * 4 + 4)) {
    return -12345;
  }
  uint32_t w = 0;
  for (int b = 0; b < 4; ++b) {
    w |= static_cast<uint32_t>(bytes[word * 4 + b]) << (8 * b);
  }
  return static_cast<int32_t>(w);
}

// Runs the game folder with a script; returns the "F scene S" lines and the
// names of the files written, in order.
struct Journey {
  std::string out;
  std::vector<std::string> scenes;
  std::vector<std::string> writes;
};

Journey RunJourney(const std::string& script) {
  test::WriteText("in.txt", script);
  const auto run = RunHeadlessProgram({"--dir", "game", "--input", "in.txt", "--trace", "t.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  Journey j{run.out, {}, {}};
  std::istringstream trace(test::ReadText("t.txt"));
  for (std::string line; std::getline(trace, line);) {
    if (line.find(" scene ") != std::string::npos) {
      j.scenes.push_back(line);
    } else if (line.find(" write ") != std::string::npos) {
      j.writes.push_back(line.substr(line.find(" write ") + 7));
    }
  }
  return j;
}

bool Wrote(const Journey& j, const std::string& path) {
  for (const std::string& w : j.writes) {
    if (w == path) {
      return true;
    }
  }
  return false;
}

class JourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MakeDirs("game/save");
    test::MakeDirs("game/replay/1");
    test::MakeDirs("game/data/1");
    WriteWalkStage(1, 4);
    WriteWalkStage(2, 6);
  }
  test::TempDir dir;
};

// Logo (two presses), title start, the story pictures (two presses), stage 1
// walked and confirmed, stage 2 walked and confirmed, no map for stage 3: the
// ending, its pages skipped, the title, quit.
const char* const START_TO_ENDING =
    "5 B\n6\n10 B\n11\n"       // logo
    "400 B\n401\n"             // title: start
    "450 B\n451\n500 B\n501\n" // the two story pictures
    "560 RIGHT\n"              // stage 1: walk to the enemy
    "1200 RIGHT B\n1201 RIGHT\n"  // confirm the result; stage 2: walk on
    "1700 B\n1701\n"           // confirm the result
    "1800 B\n1801\n1900 B\n1901\n2000 B\n2001\n"  // ending pages
    "2050 START L R\n";

TEST_F(JourneyTest, StartThroughTwoStagesToTheEndingAndBack) {
  const Journey j = RunJourney(START_TO_ENDING);
  EXPECT_EQ(j.out, "frames 2051\n");
  const std::vector<std::string> scenes = {"0 scene 5",    "13 scene 1",   "402 scene 7",
                                           "502 scene 2",  "1201 scene 2", "1701 scene 2",
                                           "1701 scene 4", "2002 scene 1"};
  EXPECT_EQ(j.scenes, scenes);
  for (const char* replay :
       {"replay/1/replay_data_w_1.dat", "replay/1/replay_data_1.dat", "replay/1/replay_data_j1.dat",
        "replay/1/replay_data_w_2.dat", "replay/1/replay_data_2.dat", "replay/1/replay_data_j2.dat"}) {
    EXPECT_TRUE(Wrote(j, replay)) << replay;
    EXPECT_EQ(test::FileSize(std::string("game/") + replay), 144000) << replay;
  }
  const std::string config = "game/save/config";
  EXPECT_EQ(ConfigWordOnDisk(config, 201), 1000042);  // 42 frames of walking
  EXPECT_EQ(ConfigWordOnDisk(config, 202), 1000114);
  EXPECT_EQ(ConfigWordOnDisk(config, 203), 1105959);  // never reached
  EXPECT_EQ(ConfigWordOnDisk(config, 301), 0);
  EXPECT_EQ(ConfigWordOnDisk(config, 302), 0);
  EXPECT_EQ(ConfigWordOnDisk(config, 303), 99);
  EXPECT_EQ(ConfigWordOnDisk(config, 100), 1);  // endingSeen
  EXPECT_EQ(ConfigWordOnDisk(config, 120), 3);  // menuStage
  EXPECT_EQ(ConfigWordOnDisk("game/save/work.sav", 3), 3);
}

TEST_F(JourneyTest, TimeRecordReplaysPlayBackWithoutWritingRecords) {
  RunJourney(START_TO_ENDING);
  const auto recordsBefore = test::ReadBytes("game/save/config");
  // Title offers stage 3: step back to 1, then Replay; confirm each result.
  const Journey j = RunJourney(
      "5 B\n6\n10 B\n11\n"
      "400 LEFT\n401\n410 LEFT\n411\n420 DOWN\n421\n430 DOWN\n431\n440 B\n441\n"
      "1000 B\n1001\n1600 B\n1601\n"
      "1800 START L R\n");
  ASSERT_GE(j.scenes.size(), 5u);
  EXPECT_EQ(j.scenes[2], "442 scene 2");  // stage 1's replay
  EXPECT_EQ(j.scenes[3], "1001 scene 2");  // cleared: stage 2's replay follows
  EXPECT_EQ(j.scenes[4], "1601 scene 2");  // cleared: stage 3 has no replay...
  EXPECT_EQ(j.scenes[5], "1601 scene 1");  // ...so back to the title
  for (const std::string& w : j.writes) {
    EXPECT_EQ(w.rfind("replay/", 0), std::string::npos) << "a replay was written: " << w;
  }
  const auto recordsAfter = test::ReadBytes("game/save/config");
  EXPECT_EQ(std::vector<unsigned char>(recordsBefore.begin() + 804, recordsBefore.begin() + 2004),
            std::vector<unsigned char>(recordsAfter.begin() + 804, recordsAfter.begin() + 2004))
      << "records 201..500 are unchanged by a playback";
}

TEST_F(JourneyTest, StageSelectLeadsToTheStageAndBack) {
  const Journey j = RunJourney(
      "5 B\n6\n10 B\n11\n"
      "400 DOWN\n401\n410 DOWN\n411\n420 DOWN\n421\n430 B\n431\n"  // title: stage select
      "480 B\n481\n"                                                // stage 1
      "560 RIGHT\n1000 RIGHT B\n1001\n"                             // walk, confirm
      "1100 Y\n1101\n"                                              // back to the title
      "1200 START L R\n");
  const std::vector<std::string> scenes = {"0 scene 5",   "13 scene 1",   "432 scene 6",
                                           "482 scene 2", "1001 scene 6", "1102 scene 1"};
  EXPECT_EQ(j.scenes, scenes);
  EXPECT_EQ(ConfigWordOnDisk("game/save/config", 201), 1000042);
  EXPECT_TRUE(Wrote(j, "replay/1/replay_data_1.dat"));
}

}  // namespace
}  // namespace vek
