// The title scene, end to end through the runner (sounds, scene changes,
// timing) and in process (the words handed to the stage scene).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/files.h"
#include "core/input.h"
#include "core/runtime.h"
#include "menu_test_support.h"
#include "scenes/scenes.h"
#include "stage/replay_files.h"
#include "test_support.h"

namespace vek {
namespace {

using test::Press;
using test::TitleFrame;

// A game folder "g" with every sound, so that the trace shows them.
class TitleRun : public ::testing::Test {
 protected:
  // The dir member is constructed before SetUp runs, so g is created inside the temporary folder.
  void SetUp() override {
    test::MakeDirs("g/save");
    test::WriteAudioFiles("g");
  }
  // Presses at every second title frame from frame 2 on.
  static std::vector<Press> Steps(const std::vector<std::string>& buttons) {
    std::vector<Press> presses = test::SkipLogo();
    for (const Press& p : test::EverySecondFrame(TitleFrame(2), buttons)) {
      presses.push_back(p);
    }
    return presses;
  }
  // The frame on which Steps presses the button at index n, counted from 0: frame 7 for the first
  // button, 9 for the second.
  static int AfterSteps(size_t n) { return TitleFrame(2) + 2 * static_cast<int>(n); }
  test::TempDir dir;
};

TEST_F(TitleRun, CursorWrapsAndDecideLeavesForTheItemsScene) {
  struct Case {
    std::vector<std::string> moves;
    int scene;  // -1: the program ends
  };
  // The menu is a ring of seven items. One UP from item 0 reaches item 6, which ends the program;
  // UP and four DOWN go 6, 0, 1, 2, 3 to the stage select; seven DOWN come back to item 0, the
  // start.
  const Case cases[] = {
      {{"UP"}, -1},
      {{"UP", "UP"}, SCENE_OPTION},
      {{"UP", "DOWN", "DOWN", "DOWN", "DOWN"}, SCENE_STAGE_SELECT},
      {{"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN"}, SCENE_DEMO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves.size());
    std::vector<std::string> buttons = c.moves;
    buttons.push_back("B");
    const int decide = AfterSteps(c.moves.size());
    const test::TraceLog log = test::RunGame(Steps(buttons), decide + 1);
    EXPECT_EQ(log.Count("se 5"), static_cast<int>(c.moves.size()));
    // Ending the program starts no further scene, so this row looks for the settings file, written
    // at the point where a scene change would be traced.
    if (c.scene < 0) {
      EXPECT_EQ(log.Scenes(), (std::vector<int>{SCENE_LOGO, SCENE_TITLE}));
      EXPECT_EQ(log.FrameOf("write save/config"), decide);
    } else {
      EXPECT_EQ(log.FrameOf("scene " + std::to_string(c.scene)), decide);
    }
  }
}

// Left and Right on the menu, then the quit combination: the stored settings
// show the stage offered and the replay length.
TEST_F(TitleRun, LeftAndRightStepTheStageOrToggleTheReplayLength) {
  struct Case {
    const char* name;
    int startStage;
    int resumeStage;
    std::vector<Press> presses;  // frames counted from the title's first
    int stage;
    int replaySingle;
  };
  // A held button repeats: 12 frames give two steps (5, 4, 3), 23 frames still two (1, 2, 3) and
  // 24 frames a third (4). Steps wrap between 50 and 1, but a resume stage of 60 is cut to 50. On
  // the stage select item RIGHT changes neither word.
  const Case cases[] = {
      {"press and hold 24 frames", 1, -1, {{2, "RIGHT", 24}}, 4, 0},
      {"hold 23 frames", 1, -1, {{2, "RIGHT", 23}}, 3, 0},
      {"viewer item, hold left", 5, -1, {{2, "DOWN"}, {4, "LEFT", 12}}, 3, 0},
      {"wrap up at 50", 50, -1, {{2, "RIGHT"}}, 1, 0},
      {"wrap down at 1", 1, -1, {{2, "LEFT"}}, 50, 0},
      {"replay item toggles", 7, -1, {{2, "DOWN"}, {4, "DOWN"}, {6, "RIGHT", 30}}, 7, 1},
      {"toggle twice", 7, -1, {{2, "DOWN"}, {4, "DOWN"}, {6, "LEFT"}, {8, "LEFT"}}, 7, 0},
      {"stage select item", 7, -1, {{2, "UP"}, {4, "UP"}, {6, "UP"}, {8, "UP"}, {10, "RIGHT"}},
       7, 0},
      {"resume stage replaces it", 3, 17, {}, 17, 0},
      {"resume stage above 50", 3, 60, {}, 50, 0},
  };
  // WriteSettings takes a plain function pointer, so its lambda cannot capture anything; static
  // variables can be used without a capture.
  static int startStage = 0;
  static int resumeStage = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startStage = c.startStage;
    resumeStage = c.resumeStage;
    test::WriteSettings("g", [] {
      ConfigBlock[cfg::menuStage] = startStage;
      ConfigBlock[cfg::resumeStage] = resumeStage;
    });
    std::vector<Press> presses = test::SkipLogo();
    for (Press p : c.presses) {
      p.frame = TitleFrame(p.frame);
      presses.push_back(p);
    }
    // Later than the longest hold, which lasts from title frame 6 to 35. The run has no frame cut,
    // so this press is what ends it.
    presses.push_back({TitleFrame(40), "START L R"});
    test::RunGame(presses);
    EXPECT_EQ(test::StoredWord("g/save/config", cfg::menuStage), c.stage);
    EXPECT_EQ(test::StoredWord("g/save/config", cfg::replaySingle), c.replaySingle);
  }
}

TEST_F(TitleRun, StartWritesTheStartFilesAndGoesThroughTheDemoBeforeEachGroup) {
  struct Case {
    int stage;
    int altSet;
    bool demo;
  };
  // With altSet 0 the first stage of each group of ten (1, 11, 21, 31, 41) goes through the demo,
  // while 22 and 50 lie inside a group and go without it.
  const Case cases[] = {{1, 0, true},   {11, 0, true}, {21, 0, true}, {31, 0, true},
                        {41, 0, true},  {22, 0, false}, {50, 0, false}, {10, 1, false}};
  static Case current;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    current = c;
    test::WriteSettings("g", [] {
      ConfigBlock[cfg::menuStage] = current.stage;
      ConfigBlock[cfg::altSet] = current.altSet;
    });
    const int decide = TitleFrame(2);
    // Cut at the deciding frame, so the files are read back as the title wrote them, before
    // another scene gets a frame.
    const test::TraceLog log = test::RunGame(Steps({"B"}), decide);
    EXPECT_EQ(log.FrameOf("write save/work.sav"), decide - 1);
    EXPECT_EQ(log.FrameOf("write save/item_wk.sav"), decide - 1);

    // The whole block is compared, so every word not set here must be stored as 0. Word 2 follows
    // altSet and word 3 is the stage.
    int32_t expected[CONFIG_WORDS] = {};
    expected[0] = 256;
    expected[1] = 48;
    expected[2] = c.altSet == 1 ? 2 : 1;
    expected[3] = c.stage;
    expected[5] = 3;
    expected[6] = 3;
    int32_t work[CONFIG_WORDS];
    ASSERT_EQ(ReadFileWords("g/save/work.sav", work, CONFIG_WORDS), 0);
    EXPECT_TRUE(std::equal(work, work + CONFIG_WORDS, expected));
    EXPECT_EQ(test::ReadBytes("g/save/item_wk.sav"), std::vector<unsigned char>(4096, 0));

    // One frame more: the demo scene starts, and before the later groups it
    // hands over after its single frame (its exit stops the music).
    const test::TraceLog more = test::RunGame(Steps({"B"}), decide + 1);
    // Checks both ways: without a demo FrameOf gives -1, which cannot equal decide, so the
    // comparison must be false in just those rows.
    EXPECT_EQ(more.FrameOf("scene 7") == decide, c.demo);
    if (c.demo && c.stage != 1) {
      EXPECT_EQ(test::RunGame(Steps({"B"}), decide + 2).FrameOf("stopmusic", decide),
                decide + 1);
    }
  }
}

TEST_F(TitleRun, AMissingReplayPlaysTheMessageSound) {
  struct Case {
    const char* file;  // replay present, or nullptr
    const char* button;
    bool starts;
  };
  // The replay item looks for replay_data_7 with B and for replay_data_j7 with Y. A file of the
  // other kind does not help, so those rows must fail like the ones without a file.
  const Case cases[] = {
      {nullptr, "B", false},
      {nullptr, "Y", false},
      {"g/replay/1/replay_data_7.dat", "B", true},
      {"g/replay/1/replay_data_7.dat", "Y", false},
      {"g/replay/1/replay_data_j7.dat", "Y", true},
      {"g/replay/1/replay_data_j7.dat", "B", false},
  };
  test::WriteSettings("g", [] { ConfigBlock[cfg::menuStage] = 7; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file ? c.file : "none") + " " + c.button);
    // Both files go first, or the one written for the row before would still be found.
    std::remove("g/replay/1/replay_data_7.dat");
    std::remove("g/replay/1/replay_data_j7.dat");
    if (c.file != nullptr) {
      test::MakeDirs("g/replay/1");
      test::WriteText(c.file, std::string(REPLAY_BYTES, '\0'));
    }
    const int decide = AfterSteps(2);
    const test::TraceLog log = test::RunGame(Steps({"DOWN", "DOWN", c.button}), decide + 1);
    // The deciding frame must show one of two things: the message sound when nothing starts, or
    // the start file when the replay does.
    EXPECT_EQ(log.FrameOf("se 4") == decide - 1, !c.starts);
    EXPECT_EQ(log.FrameOf("write save/work.sav") == decide - 1, c.starts);
  }
}

// The logo is drawn from the rectangle (0, 64, 300, 96) of its picture at
// screen y 144 - height; the shots show where its top edge is.
TEST_F(TitleRun, TheLogoDropsBouncesAndRestsFromFrame74) {
  test::MakeDirs("g/image/title");
  // The height of 160 is 64 + 96, so the drawn rectangle ends exactly at the bottom of the picture
  // and is red throughout.
  test::WriteSolidBmp("g/image/title/title5.bmp", 300, 160, 0xFF0000);
  // Hangs still for 9 frames (out of sight), falls, touches the landing line
  // in frame 33, bounces ever lower and lies at y 5 from then on.
  const std::vector<std::pair<int, int>> expected = {
      {9, -1}, {20, -1}, {33, 0}, {34, 14}, {41, 0}, {55, 7}, {62, 0}, {70, 4}, {74, 5}, {200, 5}};
  std::vector<std::string> shots;
  for (const auto& [n, y] : expected) {
    // Title frame 9 becomes "14:shot9.bmp"; the file name is relative to g, where top looks for
    // it.
    shots.push_back(std::to_string(TitleFrame(n)) + ":shot" + std::to_string(n) + ".bmp");
  }
  test::RunGame(test::SkipLogo(), TitleFrame(200), shots);
  // Scans column 10 downwards for the first red pixel. -1 means the logo is nowhere in that
  // column, and 0 also covers a logo whose upper part is cut off by the screen edge.
  auto top = [](int n) {
    const std::string shot = "g/shot" + std::to_string(n) + ".bmp";
    for (int y = 0; y < 480; ++y) {
      if (test::BmpPixel(shot, 10, y) == 0xFF0000) {
        return y;
      }
    }
    return -1;
  };
  for (const auto& [n, y] : expected) {
    EXPECT_EQ(top(n), y) << "title frame " << n;
  }
}

// ---- In process: what each start item tells the stage scene ----

class TitleWords : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Reset();
  }
  void Reset() {
    std::remove("save/work.sav");
    LoadSettings();
    InitInput();
    ConfigBlock[cfg::menuStage] = 7;
    // These start values differ from what most rows expect, so a word that the title fails to set
    // shows up. Where a row expects 5 in seriesMode or 9 in replayKind, the title has to leave
    // that word alone.
    ConfigBlock[cfg::seriesMode] = 5;
    ConfigBlock[cfg::viewerMode] = 1;
    ConfigBlock[cfg::replayKind] = 9;
    ConfigBlock[cfg::fromStageSelect] = 1;
    ConfigBlock[cfg::musicFromMenu] = 0;
    test::MakeDirs("save");
    test::MakeDirs("replay/1");
    // One byte is enough, since only the title scene runs here and the replay rows just need the
    // files to exist.
    test::WriteText("replay/1/replay_data_7.dat", "x");
    test::WriteText("replay/1/replay_data_j7.dat", "x");
  }
  void Run(const std::vector<std::string>& buttons) {
    std::vector<Press> presses = test::EverySecondFrame(2, buttons);
    presses.push_back({200, "START L R"});  // in case the title never leaves
    SetScript(test::PressScript(presses));
    SceneId = SCENE_TITLE;
    TitleSceneLoop();
  }
};

TEST_F(TitleWords, EachStartItemSetsItsModeWords) {
  struct Case {
    const char* name;
    std::vector<std::string> buttons;
    int scene;
    int resumeStage, seriesMode, replayKind, replayPlayback, viewerMode, world, stage;
  };
  // Stage 7 begins no group, so the start goes straight to the stage scene. The replay rows and
  // the demonstration all put 7 into resumeStage, but the demonstration stores world 0 and stage 1
  // in work.sav although the menu stage is 7.
  const Case cases[] = {
      {"start", {"B"}, SCENE_STAGE, -1, 0, 9, 0, 0, 1, 7},
      {"viewer", {"DOWN", "B"}, SCENE_STAGE, -1, 0, 9, 0, 1, 1, 7},
      {"time replay", {"DOWN", "DOWN", "B"}, SCENE_STAGE, 7, 0, 0, 1, 0, 1, 7},
      {"throw replay", {"DOWN", "DOWN", "Y"}, SCENE_STAGE, 7, 0, 1, 1, 0, 1, 7},
      {"demonstration", {"UP", "UP", "UP", "B"}, SCENE_STAGE, 7, 5, 0, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Run(c.buttons);
    EXPECT_EQ(SceneId, c.scene);
    EXPECT_EQ(ConfigBlock[cfg::resumeStage], c.resumeStage);
    EXPECT_EQ(ConfigBlock[cfg::musicFromMenu], 1);
    EXPECT_EQ(ConfigBlock[cfg::seriesMode], c.seriesMode);
    EXPECT_EQ(ConfigBlock[cfg::replayKind], c.replayKind);
    EXPECT_EQ(ConfigBlock[cfg::replayPlayback], c.replayPlayback);
    EXPECT_EQ(ConfigBlock[cfg::viewerMode], c.viewerMode);
    EXPECT_EQ(ConfigBlock[cfg::fromStageSelect], 0);
    EXPECT_EQ(ConfigBlock[cfg::returnMode], 4);
    EXPECT_EQ(test::StoredWord("save/work.sav", 2), c.world);
    EXPECT_EQ(test::StoredWord("save/work.sav", 3), c.stage);
  }
}

TEST_F(TitleWords, MenuItemsThatLeaveWithoutStarting) {
  struct Case {
    std::vector<std::string> buttons;
    int scene, resumeStage, returnMode, musicFromMenu;
  };
  const Case cases[] = {
      {{"UP", "UP", "UP", "UP", "B"}, SCENE_STAGE_SELECT, 7, 0, 1},
      {{"UP", "UP", "B"}, SCENE_OPTION, -1, 3, 0},
      {{"UP", "B"}, SCENE_QUIT, -1, 10, 0},
  };
  for (const Case& c : cases) {
    Reset();
    // Set after Reset, which reloads the settings. The stage select row has to keep this 7, while
    // the option and quit rows must turn it into -1.
    ConfigBlock[cfg::resumeStage] = 7;
    Run(c.buttons);
    EXPECT_EQ(SceneId, c.scene);
    EXPECT_EQ(ConfigBlock[cfg::resumeStage], c.resumeStage);
    EXPECT_EQ(ConfigBlock[cfg::returnMode], c.returnMode);
    EXPECT_EQ(ConfigBlock[cfg::musicFromMenu], c.musicFromMenu);
    EXPECT_EQ(test::FileSize("save/work.sav"), -1);
  }
}

}  // namespace
}  // namespace vek
