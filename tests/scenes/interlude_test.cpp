// The ending and demo scenes: which picture shows on which frame, what the
// buttons do, and where each leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/frame.h"
#include "core/input.h"
#include "core/runtime.h"
#include "menu_test_support.h"
#include "scenes/scenes.h"
#include "test_support.h"

namespace vek {
namespace {

using test::Press;

constexpr uint32_t BACKDROP = 0x202060;
constexpr uint32_t PICTURE_A = 0xC00000;
constexpr uint32_t PICTURE_B = 0x00C0C0;
constexpr uint32_t PICTURE_C = 0xC0C000;

// Runs one interlude in process and records, for every frame, the colour at
// (10, 10), where each fixture picture shows, and at (100, 100), where only
// the backdrop does.
class Interlude : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    current = this;
    SetFrameHook(Record);
  }
  void Reset() {
    LoadSettings();
    InitInput();
    frameCount = 0;
    picture.clear();
    backdrop.clear();
  }
  void Run(std::vector<Press> presses, void (*loop)(), int quitAt = 2000) {
    presses.push_back({quitAt, "START L R"});
    SetScript(test::PressScript(presses));
    ReadInput();  // buttons held on entry count as pressed, as after the previous scene
    picture.assign(1, 0);
    backdrop.assign(1, 0);
    loop();
  }
  static void Record(uint32_t) {
    current->picture.push_back(current->PixelAt(10, 10));
    current->backdrop.push_back(current->PixelAt(100, 100));
  }
  // The first frame from `from` on that shows colour, or -1.
  int FirstFrame(uint32_t colour, int from = 1) const {
    for (size_t f = static_cast<size_t>(from); f < picture.size(); ++f) {
      if (picture[f] == colour) {
        return static_cast<int>(f);
      }
    }
    return -1;
  }
  static Interlude* current;
  std::vector<uint32_t> picture;   // index = frame
  std::vector<uint32_t> backdrop;
};
Interlude* Interlude::current = nullptr;

class Ending : public Interlude {
 protected:
  void SetUp() override {
    Interlude::SetUp();
    test::MakeDirs("image/end0");
    test::WriteSolidBmp("image/end0/end1.bmp", 640, 480, BACKDROP);
    test::WriteSolidBmp("image/end0/1.bmp", 20, 20, PICTURE_A);
    test::WriteSolidBmp("image/end0/4.bmp", 20, 20, PICTURE_B);
    test::WriteSolidBmp("image/end0/5.bmp", 20, 20, PICTURE_C);
  }
};

TEST_F(Ending, PagesTurnByTimeAndTheTitleNeedsAButton) {
  Reset();
  Run({}, EndingSceneLoop, 2001);
  EXPECT_EQ(SceneId, SCENE_QUIT);
  EXPECT_EQ(FirstFrame(PICTURE_A), 1);
  EXPECT_EQ(FirstFrame(PICTURE_B), 762);
  EXPECT_EQ(picture[761], PICTURE_A);
  EXPECT_EQ(FirstFrame(PICTURE_C), 762 + 751);
  EXPECT_EQ(picture[1512], PICTURE_B);
  EXPECT_EQ(picture[1999], PICTURE_C);
  EXPECT_EQ(backdrop[1], BACKDROP);
  EXPECT_EQ(backdrop[1999], BACKDROP);
  EXPECT_EQ(ConfigBlock[cfg::endingSeen], 1);
}

TEST_F(Ending, AttackAndJumpSkipPagesThenReturnToTheTitle) {
  struct Case {
    const char* name;
    int seenBefore;
    std::vector<Press> presses;
    int scene;
    int seenAfter;
    int lastFrame;
  };
  const Case cases[] = {
      {"three jumps", 0, {{2, "B"}, {4, "B"}, {6, "B"}}, SCENE_TITLE, 1, 6},
      {"attack works too", 0, {{2, "Y"}, {4, "Y"}, {6, "Y"}}, SCENE_TITLE, 1, 6},
      {"seen before: the first press still skips", 1, {{2, "B"}}, SCENE_QUIT, 0, 99},
      {"other buttons do nothing", 0, {{2, "A"}, {4, "X"}, {6, "START"}}, SCENE_QUIT, 0, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ConfigBlock[cfg::endingSeen] = c.seenBefore;
    ConfigBlock[cfg::returnMode] = 9;
    Run(c.presses, EndingSceneLoop, 100);  // the quit combination ends frame 99
    EXPECT_EQ(SceneId, c.scene);
    EXPECT_EQ(ConfigBlock[cfg::endingSeen], c.seenAfter);
    EXPECT_EQ(static_cast<int>(frameCount), c.lastFrame);
    if (c.scene == SCENE_TITLE) {
      EXPECT_EQ(ConfigBlock[cfg::returnMode], 0);
      EXPECT_EQ(picture[2], PICTURE_B);
      EXPECT_EQ(picture[4], PICTURE_C);
    }
  }
}

class Demo : public Interlude {
 protected:
  void SetUp() override {
    Interlude::SetUp();
    test::MakeDirs("image/demo0");
    test::MakeDirs("image/bak");
    test::WriteSolidBmp("image/bak/1_256.bmp", 640, 480, BACKDROP);
    test::WriteSolidBmp("image/demo0/demo1_1.bmp", 20, 20, PICTURE_A);
    test::WriteSolidBmp("image/demo0/demo1_2.bmp", 20, 20, PICTURE_B);
  }
};

TEST_F(Demo, StoryPicturesBeforeTheFirstStage) {
  Reset();
  ConfigBlock[cfg::menuStage] = 1;
  Run({}, DemoSceneLoop, 702);
  EXPECT_EQ(SceneId, SCENE_QUIT);  // it waits for a button
  EXPECT_EQ(FirstFrame(PICTURE_A), 1);
  EXPECT_EQ(picture[299], PICTURE_A);
  EXPECT_EQ(FirstFrame(PICTURE_B), 300);
  EXPECT_EQ(picture[599], PICTURE_B);
  EXPECT_EQ(picture[600], BACKDROP);
  EXPECT_EQ(picture[700], BACKDROP);
}

TEST_F(Demo, ButtonsLeadToTheStage) {
  struct Case {
    const char* name;
    int stage;
    std::vector<Press> presses;  // frame 1: held on entry
    int lastFrame;               // the frame after which the stage starts
  };
  const Case cases[] = {
      {"decide jumps to the second picture, again leaves", 1, {{50, "B"}, {60, "B"}}, 60},
      {"cancel leaves", 3, {{40, "Y"}}, 40},
      {"cancel on the first frame", 1, {{1, "Y"}}, 1},
      {"later groups: one frame", 21, {}, 1},
      {"stage 41", 41, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ConfigBlock[cfg::menuStage] = c.stage;
    Run(c.presses, DemoSceneLoop, 500);
    EXPECT_EQ(SceneId, SCENE_STAGE);
    EXPECT_EQ(static_cast<int>(frameCount), c.lastFrame);
    if (c.stage > 10) {
      EXPECT_EQ(picture[1], 0u);  // drawn black
    }
  }
  Reset();
  ConfigBlock[cfg::menuStage] = 1;
  Run({{50, "B"}}, DemoSceneLoop, 80);
  EXPECT_EQ(picture[49], PICTURE_A);
  EXPECT_EQ(picture[50], PICTURE_B);
}

// End to end: the title's start on stage 1 goes through the story pictures,
// under the title's music, and on to the stage.
TEST(DemoRun, StartOnStageOneShowsTheStoryFirst) {
  test::TempDir dir;
  test::MakeDirs("g/save");
  test::WriteAudioFiles("g");
  const int demo = test::TitleFrame(2);
  std::vector<Press> presses = test::SkipLogo();
  presses.push_back({demo, "B"});
  presses.push_back({demo + 2, "B"});
  presses.push_back({demo + 4, "B"});
  const test::TraceLog log = test::RunGame(presses, demo + 5);
  EXPECT_EQ(log.FrameOf("scene 7"), demo);
  EXPECT_EQ(log.Count("music 0"), 1);  // the title's track plays on
  EXPECT_EQ(log.FrameOf("stopmusic", demo), demo + 4);
}

// End to end: the ending from the option scene once it has been seen, its
// music, its three pages skipped, and back to the title.
TEST(EndingRun, FromTheOptionsBackToTheTitle) {
  test::TempDir dir;
  test::WriteAudioFiles("g");
  test::WriteSettings("g", [] { ConfigBlock[cfg::endingSeen] = 1; });
  std::vector<Press> presses = test::SkipLogo();
  const int option = test::TitleFrame(6);
  const int ending = option + 6;
  presses.push_back({test::TitleFrame(2), "UP"});
  presses.push_back({test::TitleFrame(4), "UP"});
  presses.push_back({option, "B"});
  presses.push_back({option + 2, "UP"});
  presses.push_back({option + 4, "UP"});
  presses.push_back({ending, "B"});
  for (int k = 1; k <= 3; ++k) {
    presses.push_back({ending + 2 * k, "B"});
  }
  const test::TraceLog log = test::RunGame(presses, ending + 7);
  EXPECT_EQ(log.FrameOf("scene 4"), ending);
  EXPECT_EQ(log.FrameOf("music 6"), ending);
  EXPECT_EQ(log.FrameOf("scene 1", ending), ending + 6);
  EXPECT_EQ(log.FrameOf("music 0", ending), ending + 6);
}

}  // namespace
}  // namespace vek
