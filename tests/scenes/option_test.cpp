// The option scene: cursor jumps, value limits, the switches that reach the
// settings block, the gallery, the record sums, and the sounds and files it
// produces end to end.
#include <gtest/gtest.h>

#include <climits>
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

class Options : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Reset();
  }
  // Cases share the global settings and input state, so each case calls this first and changes
  // ConfigBlock afterwards; the other way round LoadSettings would undo the changes.
  void Reset() {
    LoadSettings();
    InitInput();
  }
  // Presses at every second frame, then the quit combination in case the
  // scene does not leave by itself.
  void Run(const std::vector<std::string>& buttons) {
    std::vector<Press> presses = test::EverySecondFrame(2, buttons);
    // One slot stays empty after the last button: two buttons fall on frames 2 and 4 and the quit
    // on frame 8, so the last press takes effect before the scene is made to leave.
    presses.push_back({2 * static_cast<int>(buttons.size()) + 4, "START L R"});
    SetScript(test::PressScript(presses));
    SceneId = SCENE_OPTION;
    OptionSceneLoop();
  }
  static std::vector<std::string> Repeat(const char* button, int n,
                                         std::vector<std::string> then = {}) {
    std::vector<std::string> b(static_cast<size_t>(n), button);
    b.insert(b.end(), then.begin(), then.end());
    return b;
  }
};

TEST_F(Options, CursorJumpsBetweenTheEndingAndTheSaveItem) {
  struct Case {
    std::vector<std::string> buttons;
    int endingSeen;
    int scene;  // SCENE_QUIT: the scene stayed until the quit combination
  };
  // The cursor steps through items 0 to 6 and then 15, so an eighth DOWN is back at 0. In the last
  // row five DOWN reach the gallery and B opens it; the DOWN and UP after that must not move the
  // cursor, and the scene runs on to the quit.
  const Case cases[] = {
      {Repeat("DOWN", 7, {"B"}), 0, SCENE_TITLE},           // 6 -> 15
      {Repeat("UP", 1, {"B"}), 0, SCENE_TITLE},             // 0 -> 15
      {Repeat("DOWN", 8, {"B"}), 0, SCENE_QUIT},            // 15 -> 0, the music test
      {Repeat("UP", 2, {"B"}), 1, SCENE_ENDING},            // 15 -> 6
      {Repeat("DOWN", 6, {"B"}), 1, SCENE_ENDING},
      {Repeat("UP", 2, {"B"}), 0, SCENE_QUIT},              // not seen yet
      {Repeat("DOWN", 5, {"B", "DOWN", "UP", "B"}), 0, SCENE_QUIT},  // gallery holds the cursor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.buttons.size() << " seen " << c.endingSeen);
    Reset();
    ConfigBlock[cfg::endingSeen] = c.endingSeen;
    Run(c.buttons);
    EXPECT_EQ(SceneId, c.scene);
    if (c.scene != SCENE_QUIT) {
      EXPECT_EQ(ConfigBlock[cfg::returnMode], c.scene == SCENE_TITLE ? 1 : 5);
    }
  }
}

TEST_F(Options, ValuesStayInTheirRanges) {
  struct Case {
    std::vector<std::string> buttons;
    int item;
    int value;
  };
  // Values stop at their ends instead of wrapping: seven RIGHT leave the music number at 6, and
  // RIGHT, LEFT, LEFT goes 1, 0, 0. Y puts the intro switch back to 0.
  const Case cases[] = {
      {Repeat("RIGHT", 7), OPT_MUSIC, 6},
      {{"RIGHT", "LEFT", "LEFT"}, OPT_MUSIC, 0},
      {Repeat("DOWN", 1, Repeat("RIGHT", 22)), OPT_SOUND, 20},
      {Repeat("DOWN", 2, Repeat("RIGHT", 3)), OPT_UP_JUMP, 1},
      {Repeat("DOWN", 3, {"RIGHT", "Y"}), OPT_SKIP_INTRO, 0},
      {Repeat("DOWN", 4, {"RIGHT"}), OPT_PICTURE_SET, 0},
      {Repeat("DOWN", 6, {"RIGHT", "LEFT", "RIGHT"}), OPT_ENDING, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Reset();
    Run(c.buttons);
    EXPECT_EQ(optValue[c.item], c.value);
  }
}

// The switches reach the settings block only when the scene is left through
// the save item (or the ending); the quit combination drops them.
TEST_F(Options, SwitchesAreStoredOnlyThroughTheSaveItem) {
  struct Case {
    const char* name;
    int stored;
    std::vector<std::string> buttons;
    int upJumps, skipIntro, pictureSet;
  };
  // In the skip intro row five UP go 15, 6, 5, 4, 3, RIGHT turns on item 3, and four DOWN go 4, 5,
  // 6, 15 to the save item. In the last row a stored 7 is saved as 1 for the jump and intro
  // switches but as 0 for the picture set.
  const Case cases[] = {
      {"up jump on, saved", 0, {"DOWN", "DOWN", "RIGHT", "UP", "UP", "UP", "B"}, 1, 0, 0},
      {"up jump on, quit", 0, {"DOWN", "DOWN", "RIGHT"}, 0, 0, 0},
      {"skip intro on, saved", 0, Repeat("UP", 5, {"RIGHT", "DOWN", "DOWN", "DOWN", "DOWN", "B"}),
       0, 1, 0},
      {"stored values outside the switches", 7, {"UP", "B"}, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ConfigBlock[cfg::upJumps] = c.stored;
    ConfigBlock[cfg::skipIntro] = c.stored;
    ConfigBlock[cfg::pictureSet] = c.stored;
    Run(c.buttons);
    EXPECT_EQ(ConfigBlock[cfg::upJumps], c.upJumps);
    EXPECT_EQ(ConfigBlock[cfg::skipIntro], c.skipIntro);
    EXPECT_EQ(ConfigBlock[cfg::pictureSet], c.pictureSet);
  }
}

TEST_F(Options, SaveItemWritesTheWholeBlockToConfigFig) {
  test::MakeDirs("config");
  Run({"DOWN", "DOWN", "RIGHT", "UP", "UP", "UP", "B"});
  ASSERT_EQ(SceneId, SCENE_TITLE);
  int32_t stored[CONFIG_WORDS];
  // The array has no initial values, so a failed read must stop the test before any word is
  // compared.
  ASSERT_EQ(ReadFileWords("config/config.fig", stored, CONFIG_WORDS), 0);
  EXPECT_EQ(stored[cfg::upJumps], 1);
  for (int i = 0; i < CONFIG_WORDS; ++i) {
    // The return word is set after the write; the play clock runs on.
    if (i != cfg::returnMode && (i < cfg::playFrames || i > cfg::playHours)) {
      EXPECT_EQ(stored[i], ConfigBlock[i]) << "word " << i;
    }
  }
}

// Gives 0x100000, 0x200000 and 0x300000 for pictures 0 to 2. None is 0, so a pixel of 0 in the
// gallery test means that no picture is on the screen.
uint32_t GalleryColour(int k) { return 0x100000u * static_cast<uint32_t>(k + 1); }
uint32_t Gallery0(int, int) { return GalleryColour(0); }
uint32_t Gallery1(int, int) { return GalleryColour(1); }
uint32_t Gallery2(int, int) { return GalleryColour(2); }

TEST_F(Options, GalleryStepsBackPastTheLastPicture) {
  test::MakeDirs("image/option");
  test::WriteBmp("image/option/0.bmp", 640, 480, Gallery0);
  test::WriteBmp("image/option/1.bmp", 640, 480, Gallery1);
  test::WriteBmp("image/option/2.bmp", 640, 480, Gallery2);
  struct Case {
    std::vector<std::string> buttons;  // after moving to the gallery item
    int number;
    int open;
    uint32_t pixel;
  };
  // An open gallery stops at the pictures that exist: five RIGHT go 1, 2, 2, 2, 2, and RIGHT,
  // RIGHT, LEFT, LEFT, LEFT go 1, 2, 1, 0, 0. Y closes it but keeps the number. A closed gallery
  // just counts on.
  const Case cases[] = {
      {{"B"}, 0, 1, GalleryColour(0)},
      {{"B", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "RIGHT"}, 2, 1, GalleryColour(2)},
      {{"B", "RIGHT", "RIGHT", "LEFT", "LEFT", "LEFT"}, 0, 1, GalleryColour(0)},
      {{"B", "RIGHT", "Y"}, 1, 0, 0},
      {{"RIGHT", "RIGHT", "RIGHT", "RIGHT", "B"}, 4, 1, 0},  // closed: no limit, no picture
      // Opened past 99, either step goes to the nearest picture below 99.
      {Repeat("RIGHT", 102, {"B", "RIGHT"}), 2, 1, GalleryColour(2)},
      {Repeat("RIGHT", 102, {"B", "LEFT"}), 2, 1, GalleryColour(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons.size());
    Reset();
    std::vector<std::string> buttons = Repeat("DOWN", 5);
    buttons.insert(buttons.end(), c.buttons.begin(), c.buttons.end());
    Run(buttons);
    EXPECT_EQ(optValue[OPT_GALLERY], c.number);
    EXPECT_EQ(galleryOpen, c.open);
    EXPECT_EQ(PixelAt(100, 100), c.pixel);
  }
}

TEST_F(Options, RecordSumsCarryAndCannotOverflow) {
  struct Case {
    const char* name;
    int32_t time;
    int32_t throws;
    TotalTime expected;
  };
  // Times read as 1mmssff with 60 frames to the second. The default sum fits fifty times 10:59:59:
  // 2950 frames are 49 s and 10 frames, 2999 s are 49 min 59 s, and 500 + 49 makes 549 minutes.
  // Fifty times 99:59:59 passes the cap and shows as 999:59:59.
  const Case cases[] = {
      {"defaults", DEFAULT_BEST_TIME, DEFAULT_BEST_THROWS, {549, 59, 10, 4950}},
      {"minutes cap", 1995959, 1, {999, 59, 59, 50}},
      {"throws saturate", 1000001, INT_MAX, {0, 0, 50, INT_MAX}},
      {"negative throws", 1000001, INT_MIN, {0, 0, 50, INT_MIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Records 1 to 50 and 51 to 100 belong to two sets with a total each; filling all 100 alike
    // lets one expected row serve both.
    for (int k = 1; k <= 100; ++k) {
      ConfigBlock[cfg::bestTimeBase + k] = c.time;
      ConfigBlock[cfg::bestThrowsBase + k] = c.throws;
    }
    OptionInit();
    for (const TotalTime& t : {totalTime0, totalTime1}) {
      EXPECT_EQ(t.minutes, c.expected.minutes);
      EXPECT_EQ(t.seconds, c.expected.seconds);
      EXPECT_EQ(t.frames, c.expected.frames);
      EXPECT_EQ(t.throws, c.expected.throws);
    }
  }
}

// End to end: the title's option item, the music and sound tests, the ending
// item before the ending was seen, and the save item.
TEST(OptionRun, TestsSoundsAndReturnsToTheTitle) {
  test::TempDir dir;
  test::MakeDirs("g/save");
  test::MakeDirs("g/config");
  test::WriteAudioFiles("g");
  const int option = test::TitleFrame(6);
  std::vector<Press> presses = test::SkipLogo();
  presses.push_back({test::TitleFrame(2), "UP"});
  presses.push_back({test::TitleFrame(4), "UP"});
  presses.push_back({option, "B"});
  const std::vector<std::string> buttons = {
      "RIGHT", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "RIGHT",  // music 6
      "B", "Y",                                                      // play, stop
      "DOWN", "RIGHT", "RIGHT", "RIGHT", "B", "Y",                   // sound 3
      "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "B",                   // ending: not seen
      "DOWN", "B"};                                                  // save
  for (const Press& p : test::EverySecondFrame(option + 2, buttons)) {
    presses.push_back(p);
  }
  const int leave = presses.back().frame;
  // One frame past the save press, so that the start of the title is still traced.
  const test::TraceLog log = test::RunGame(presses, leave + 1);
  // Button k of the list, counted from 1, is pressed on frame option + 2k. Sounds, music changes
  // and file writes carry a number one lower, as that frame's WaitFrame has not passed yet, while
  // a new scene carries the full number. The B for sound 3 is button 14, so its event is at option
  // + 27.
  EXPECT_EQ(log.FrameOf("scene 3"), option);
  EXPECT_EQ(log.FrameOf("music 6"), option + 2 * 8 - 1);
  // Searched from the expected frame on, because FrameOf returns the first match and the music may
  // have been stopped before, on leaving the title.
  EXPECT_EQ(log.FrameOf("stopmusic", option + 2 * 9 - 1), option + 2 * 9 - 1);
  EXPECT_EQ(log.FrameOf("se 3"), option + 2 * 14 - 1);
  EXPECT_EQ(log.FrameOf("se 4"), option + 2 * 21 - 1);
  EXPECT_EQ(log.FrameOf("write config/config.fig"), leave - 1);
  EXPECT_EQ(log.FrameOf("scene 1", option), leave);
}

}  // namespace
}  // namespace vek
