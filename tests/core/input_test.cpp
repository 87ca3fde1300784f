/*
 * Feeds scripted buttons to the input module and checks which ones it reports as held and as newly
 * pressed. SetScript supplies the buttons frame by frame, NextFrame moves the script on, and
 * ReadInput takes a sample that the queries then answer from. A press is judged against the sample
 * before it, so each test depends on the order of these calls.
 */
#include <gtest/gtest.h>

#include "core/config.h"
#include "core/input.h"
#include "test_support.h"

namespace vek {
namespace {

class InputTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    InitInput();
  }
  void NextFrame() { buttons->Pump(); }
};

TEST_F(InputTest, NothingBeforeTheFirstSample) {
  SetScript("0 UP B START");
  for (int b = 0; b < BUTTON_SLOTS; ++b) {
    EXPECT_EQ(IsHeld(b), 0);
    EXPECT_EQ(IsPressed(b), 0);
  }
}

TEST_F(InputTest, DiagonalsReportTheirTwoDirections) {
  struct Case {
    const char* held;
    int up, down, left, right;
  } cases[] = {
      {"UPLEFT", 1, 0, 1, 0},   {"UPRIGHT", 1, 0, 0, 1},   {"DOWNLEFT", 0, 1, 1, 0},
      {"DOWNRIGHT", 0, 1, 0, 1}, {"UP DOWN", 1, 1, 0, 0},  {"LEFT RIGHT", 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    InitInput();
    SetScript(std::string("0 ") + c.held);
    ReadInput();
    EXPECT_EQ(IsHeld(BUTTON_UP), c.up) << c.held;
    EXPECT_EQ(IsHeld(BUTTON_DOWN), c.down) << c.held;
    EXPECT_EQ(IsHeld(BUTTON_LEFT), c.left) << c.held;
    EXPECT_EQ(IsHeld(BUTTON_RIGHT), c.right) << c.held;
    // A diagonal is split when sampled: UPLEFT sets the up and left slots to 1 while its own slot
    // stays 0.
    for (int diagonal : {BUTTON_UPLEFT, BUTTON_DOWNLEFT, BUTTON_DOWNRIGHT, BUTTON_UPRIGHT}) {
      EXPECT_EQ(IsHeld(diagonal), 0) << c.held;
    }
  }
}

TEST_F(InputTest, PressedOnlyOnTheSampleThatWentDown) {
  // Frame 2 has no line of its own and keeps frame 1's buttons, so LEFT is still held there but no
  // longer pressed; frame 3 releases everything.
  SetScript("0 UP B\n1 UPLEFT B\n3");
  ReadInput();
  EXPECT_EQ(IsPressed(BUTTON_UP), 1);
  EXPECT_EQ(IsPressed(BUTTON_B), 1);
  // Without a pump the state has not changed: still held, nothing pressed.
  ReadInput();
  EXPECT_EQ(IsHeld(BUTTON_B), 1);
  EXPECT_EQ(IsPressed(BUTTON_B), 0);
  // Rolling the stick from UP to UPLEFT presses LEFT only.
  NextFrame();
  ReadInput();
  EXPECT_EQ(IsHeld(BUTTON_UP), 1);
  EXPECT_EQ(IsPressed(BUTTON_UP), 0);
  EXPECT_EQ(IsPressed(BUTTON_LEFT), 1);
  EXPECT_EQ(DecidePressed(), 0);
  NextFrame();
  ReadInput();
  EXPECT_EQ(IsPressed(BUTTON_LEFT), 0);
  NextFrame();
  ReadInput();
  EXPECT_EQ(IsHeld(BUTTON_B), 0);
}

TEST_F(InputTest, KeyMapWordsOutsideTheButtonsAreNeverHeld) {
  SetScript("0 UP UPLEFT LEFT DOWNLEFT DOWN DOWNRIGHT RIGHT UPRIGHT START SELECT L R A B X Y "
            "VOLUP VOLDOWN CLICK");
  ReadInput();
  struct Case {
    int32_t word;
    int held;
  } cases[] = {{13, 1}, {12, 1}, {19, 0}, {20, 0}, {-1, 0}, {1000000, 0}, {-2147483647 - 1, 0}};
  for (const Case& c : cases) {
    ConfigBlock[KEY_JUMP] = c.word;
    EXPECT_EQ(KeyHeld(KEY_JUMP), c.held) << c.word;
    // This is the first sample, so every button held in it also counts as pressed.
    EXPECT_EQ(KeyPressed(KEY_JUMP), c.held) << c.word;
  }
  EXPECT_EQ(IsHeld(19), 0);
  EXPECT_EQ(KeyHeld(12), 0);  // not a key-map word
}

TEST_F(InputTest, MenusConfirmWithBAndGoBackWithY) {
  ConfigBlock[KEY_JUMP] = BUTTON_A;  // remapped jump does not move the menus' buttons
  SetScript("0 A");
  ReadInput();
  EXPECT_EQ(KeyPressed(KEY_JUMP), 1);
  EXPECT_EQ(DecidePressed(), 0);
  // The new script's frame 0 counts at once, without a pump; B and Y were up in the previous
  // sample, so both are presses.
  SetScript("0 B Y");
  ReadInput();
  EXPECT_EQ(DecidePressed(), 1);
  EXPECT_EQ(CancelPressed(), 1);
}

}  // namespace
}  // namespace vek
