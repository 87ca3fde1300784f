/*
 * Checks the replay log, which keeps one decimal word per frame with a digit for each key flag,
 * from recording through saved files to playback. Recorder and player share the index replayFrame:
 * both use the word it points at, so the tests set it by hand to pick a word. Input has to be
 * sampled before a recording step, because the word is built from the current frame and the one
 * before it.
 */
#include <gtest/gtest.h>

#include "core/config.h"
#include "stage/replay_files.h"
#include "stage/stage.h"
#include "stage_fixture.h"

namespace vek {
namespace {

using test::Bit;

class ReplayTest : public test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    EmptyStage();
  }
};

TEST_F(ReplayTest, RecordedWordsPackTheHeldKeys) {
  struct Case {
    uint32_t first;  // held on the frame before
    uint32_t held;   // held on the recorded frame
    int upJumps;
    int32_t word;
  };
  const uint32_t L = Bit(BUTTON_LEFT), R = Bit(BUTTON_RIGHT), U = Bit(BUTTON_UP),
                 D = Bit(BUTTON_DOWN), T = Bit(BUTTON_Y), J = Bit(BUTTON_B);
  const Case cases[] = {
      {0, 0, 0, 0},       {0, L | R, 0, 1},                        // left wins over right
      {0, R, 0, 10},      {0, U | D, 0, 100},                      // up wins over down
      {0, D, 0, 1000},    {0, T, 0, 10000},   {0, J, 0, 1100000},  // held and pressed
      {J, J, 0, 100000},                                           // held only
      {0, U, 1, 1000100},                                          // up also jumps
      {U, U, 1, 100},     {0, U, 0, 100},     {0, L | D | T | J, 0, 1111001},
  };
  for (const Case& c : cases) {
    ConfigBlock[cfg::upJumps] = c.upJumps;
    // Two samples give the recorder a previous and a current frame. With 0 then B the word is
    // 100000 for held plus 1000000 for newly pressed; with B then B it is only 100000.
    Sample(c.first);
    Sample(c.held);
    replayFrame = 5;
    RecordInputs();
    EXPECT_EQ(ReplayLog[5], c.word) << c.held;
  }
}

TEST_F(ReplayTest, PlaybackDecodesEveryFlag) {
  struct Case {
    int32_t word;
    std::array<int32_t, 10> buttons;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},        {1100000, {0, 0, 0, 0, 0, 1, 1, 0, 0, 0}},
      {10011010, {0, 1, 0, 1, 1, 0, 0, 1, 0, 0}}, {1111111, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
      {-5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ReplayLog[7] = c.word;
    replayFrame = 7;
    // A stale flag that decoding must clear. In 10011010 the digits, read from the right, set
    // buttons 1, 3, 4 and 7.
    replayButtons[9] = 1;
    PlaybackInputs();
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(replayButtons[i], c.buttons[i]) << c.word << " button " << i;
    }
  }
}

TEST_F(ReplayTest, TheLogStartsAtWordOneAndKeepsRewritingTheLastWord) {
  ConfigBlock[cfg::replayPlayback] = 0;
  Sample(Bit(BUTTON_RIGHT));
  StepReplay();
  EXPECT_EQ(ReplayLog[0], 0);
  EXPECT_EQ(ReplayLog[1], 10);
  EXPECT_EQ(replayFrame, 2);
  replayFrame = REPLAY_LAST_WORD;
  // This step writes 10 into the last word without moving on, and the next one replaces it with 1
  // for left.
  StepReplay();
  EXPECT_EQ(replayFrame, REPLAY_LAST_WORD);
  Sample(Bit(BUTTON_LEFT));
  StepReplay();
  EXPECT_EQ(ReplayLog[REPLAY_LAST_WORD], 1);
}

TEST_F(ReplayTest, SavedAndLoadedReplaysAreWholeLogsAndShortFilesPlayZeros) {
  worldNo = 1;
  stageNo = 4;
  ReplayLog[1] = 10;
  ReplayLog[REPLAY_LAST_WORD] = 1;
  SaveLastReplay();
  SaveRecordReplay(0);
  SaveRecordReplay(1);
  for (const char* name : {"replay/1/replay_data_w_4.dat", "replay/1/replay_data_4.dat",
                           "replay/1/replay_data_j4.dat"}) {
    EXPECT_EQ(test::FileSize(name), REPLAY_BYTES) << name;
  }
  // A short time-record file: its words, then no keys.
  test::WriteText("replay/1/replay_data_4.dat", std::string("\0\0\0\0\x0a\0\0\0", 8));
  ConfigBlock[cfg::replayKind] = 0;
  EXPECT_EQ(LoadReplay(), 1);
  EXPECT_EQ(ReplayLog[1], 10);
  ConfigBlock[cfg::replayKind] = 1;
  // This test writes no replay for stage 5, so the load reports 0.
  stageNo = 5;
  EXPECT_EQ(LoadReplay(), 0);
}

}  // namespace
}  // namespace vek
