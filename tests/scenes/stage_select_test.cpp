// The stage select scene: where it opens, how the cursor wraps, what a chosen
// stage hands to the stage scene, and how the goals of each stage are counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/files.h"
#include "core/input.h"
#include "core/runtime.h"
#include "menu_test_support.h"
#include "scenes/scenes.h"
#include "test_support.h"

namespace vek {
namespace {

using test::Press;

class StageSelect : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    test::MakeDirs("save");
    Reset(1);
  }
  void Reset(int menuStage) {
    std::remove("save/work.sav");
    LoadSettings();
    InitInput();
    ConfigBlock[cfg::menuStage] = menuStage;
  }
  // Presses at every second frame, then a safety quit.
  void Run(const std::vector<std::string>& buttons) {
    std::vector<Press> presses = test::EverySecondFrame(2, buttons);
    presses.push_back({200, "START L R"});
    SetScript(test::PressScript(presses));
    SceneId = SCENE_STAGE_SELECT;
    StageSelectSceneLoop();
  }
  // The goal count a grid label shows (see LabelRows), or -1.
  int GoalsShown(int stage);
};

TEST_F(StageSelect, OpensOnMenuStageWrapsAndStartsTheHighlightedStage) {
  struct Case {
    int menuStage;
    std::vector<std::string> buttons;
    int started;  // stage started, or 0 for back to the title
  };
  const Case cases[] = {
      {10, {"B"}, 10},
      {50, {"B"}, 50},
      {1, {"B"}, 1},
      {20, {"B"}, 20},
      {21, {"B"}, 21},
      {10, {"DOWN", "B"}, 0},          // row 9 -> back row
      {10, {"DOWN", "DOWN", "B"}, 1},  // back row -> row 0
      {1, {"UP", "B"}, 0},             // row 0 -> back row
      {1, {"UP", "UP", "B"}, 10},
      {1, {"LEFT", "B"}, 41},
      {41, {"RIGHT", "B"}, 1},
      {10, {"DOWN", "LEFT", "DOWN", "B"}, 41},  // the group moves on the back row too
      {21, {"DOWN", "DOWN", "DOWN", "DOWN", "B"}, 25},
      {7, {"Y"}, 0},
      {7, {"DOWN", "Y"}, 0},
      {60, {"B"}, 50},  // a stored stage outside the grid opens on the nearest
      {-3, {"B"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.menuStage << " +" << c.buttons.size());
    Reset(c.menuStage);
    ConfigBlock[cfg::resumeStage] = 9;
    ConfigBlock[cfg::viewerMode] = 1;
    ConfigBlock[cfg::replayPlayback] = 1;
    Run(c.buttons);
    if (c.started == 0) {
      EXPECT_EQ(SceneId, SCENE_TITLE);
      EXPECT_EQ(ConfigBlock[cfg::musicFromMenu], 0);
      EXPECT_EQ(ConfigBlock[cfg::menuStage], c.menuStage);  // not written back
      EXPECT_EQ(test::FileSize("save/work.sav"), -1);
      continue;
    }
    EXPECT_EQ(SceneId, SCENE_STAGE);
    EXPECT_EQ(ConfigBlock[cfg::menuStage], c.started);
    EXPECT_EQ(ConfigBlock[cfg::resumeStage], -1);
    EXPECT_EQ(ConfigBlock[cfg::fromStageSelect], 1);
    EXPECT_EQ(ConfigBlock[cfg::musicFromMenu], 1);
    EXPECT_EQ(ConfigBlock[cfg::viewerMode], 0);
    EXPECT_EQ(ConfigBlock[cfg::replayPlayback], 0);
    EXPECT_EQ(ConfigBlock[cfg::returnMode], 4);
    EXPECT_EQ(test::StoredWord("save/work.sav", 0), 256);
    EXPECT_EQ(test::StoredWord("save/work.sav", 2), 1);
    EXPECT_EQ(test::StoredWord("save/work.sav", 3), c.started);
    EXPECT_EQ(test::ReadBytes("save/item_wk.sav"), std::vector<unsigned char>(4096, 0));
  }
}

// Goal labels: scl.bmp rows 144 + 14k hold the label for k goals met; each
// row of the fixture has its own colour, read back from the grid.
constexpr uint32_t LABEL_COLOURS[4] = {0x400000, 0x800000, 0xC00000, 0xFF0000};
uint32_t LabelRows(int, int y) {
  return (y >= 144 && y < 200) ? LABEL_COLOURS[(y - 144) / 14] : 0x404040;
}

int StageSelect::GoalsShown(int stage) {
  const int g = (stage - 1) / 10;
  const int r = (stage - 1) % 10;
  const uint32_t p = PixelAt(31 + 128 * g, 65 + 16 * r);
  for (int k = 0; k < 4; ++k) {
    if (p == LABEL_COLOURS[k]) {
      return k;
    }
  }
  return -1;
}

TEST_F(StageSelect, CountsEachGoalMetAgainstTheTargets) {
  test::MakeDirs("image/title");
  test::WriteBmp("image/title/scl.bmp", 200, 400, LabelRows);
  // Nothing stored and no targets: every stage shows no goal met.
  Run({"Y"});
  for (int stage = 1; stage <= 50; ++stage) {
    EXPECT_EQ(GoalsShown(stage), 0) << "stage " << stage;
  }

  for (int set = 0; set <= 1; ++set) {
    SCOPED_TRACE(set);
    Reset(1);
    ConfigBlock[cfg::altSet] = set;
    const int base = 50 * set;
    int32_t targets[CONFIG_WORDS] = {};
    struct Stage {
      int stage;
      int32_t time, targetTime, throws, targetThrows, bonus;
      int goals;
    };
    const Stage stages[] = {
        {1, 1003000, 1003000, 5, 6, 1, 3},   // equal time counts as met
        {2, 1003001, 1003000, 6, 6, 0, 1},   // only the throws
        {12, 1002000, 1003000, 9, 6, 2, 2},  // time and bonus
        {50, 1005959, 0, 99, 0, 0, 0},
    };
    for (const Stage& s : stages) {
      ConfigBlock[cfg::bestTimeBase + base + s.stage] = s.time;
      ConfigBlock[cfg::bestThrowsBase + base + s.stage] = s.throws;
      ConfigBlock[cfg::bonusRecordBase + base + s.stage] = s.bonus;
      targets[200 + base + s.stage] = s.targetTime;
      targets[300 + base + s.stage] = s.targetThrows;
    }
    ASSERT_EQ(WriteFileWords("save/target", targets, CONFIG_WORDS), 0);
    Run({"Y"});
    for (const Stage& s : stages) {
      EXPECT_EQ(GoalsShown(s.stage), s.goals) << "stage " << s.stage;
    }
  }
}

// End to end: the title's stage select item, then back by Cancel and by the
// back row; the title's music goes on throughout.
TEST(StageSelectRun, LeadsBackToTheTitle) {
  test::TempDir dir;
  test::MakeDirs("g/save");
  test::WriteAudioFiles("g");
  const int leave = test::TitleFrame(10);
  std::vector<Press> presses = test::SkipLogo();
  for (int f : {2, 4, 6, 8, 10}) {
    presses.push_back({test::TitleFrame(f), f < 10 ? "UP" : "B"});
  }
  presses.push_back({leave + 4, "Y"});
  const test::TraceLog log = test::RunGame(presses, leave + 5);
  EXPECT_EQ(log.Scenes(), (std::vector<int>{SCENE_LOGO, SCENE_TITLE, SCENE_STAGE_SELECT,
                                           SCENE_TITLE}));
  EXPECT_EQ(log.FrameOf("scene 6"), leave);
  EXPECT_EQ(log.FrameOf("scene 1", leave), leave + 4);
  // The select's exit stops the title's track; the title starts it again.
  EXPECT_EQ(log.Count("music 0"), 2);
  EXPECT_EQ(log.FrameOf("stopmusic", leave), leave + 4);
}

}  // namespace
}  // namespace vek
