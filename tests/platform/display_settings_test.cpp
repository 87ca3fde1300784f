/*
 * Checks how the display choice is worked out and kept: the whole-number scale for a window or a
 * full screen, the command line, and the settings file. The parser and the file reader both fill a
 * DisplayChoice owned by the caller and write their messages to streams passed in, so the tests
 * can capture the text and check it beside the values.
 */
#include "platform/display_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captured.h"
#include "test_support.h"

namespace vek {
namespace {

// The numbers fit a 640x480 picture: 2560x1440 holds exactly three heights (3 x 480 = 1440), so
// full screen gets 3, while a window also needs its title bar and gets 2. A wanted scale of 0 asks
// for the largest that fits; 5 on 1920x1080 is cut to 2. A 0x0 screen sets no limit: it gives 1,
// or the wanted 3 as it stands.
TEST(DisplaySettings, WindowIsTheLargestWholeScaleBesideATitleBar) {
  struct Case {
    int w, h, wanted, window, fullscreen;
  } cases[] = {
      {1920, 1080, 0, 2, 2}, {1280, 1024, 0, 2, 2}, {1366, 768, 0, 1, 1},
      {2560, 1440, 0, 2, 3}, {3840, 2160, 0, 4, 4}, {800, 600, 0, 1, 1},
      {1920, 1080, 1, 1, 2}, {1920, 1080, 5, 2, 2}, {0, 0, 0, 1, 1},
      {0, 0, 3, 3, 1},       {640, 480, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " wanted " << c.wanted);
    EXPECT_EQ(WindowScale(c.w, c.h, c.wanted), c.window);
    EXPECT_EQ(FullscreenScale(c.w, c.h), c.fullscreen);
  }
}

TEST(DisplaySettings, CommandLine) {
  struct Case {
    std::vector<const char*> args;
    int status;
    bool fullscreen;
    int scale;
    const char* printed;  // on stdout for 0, on stderr for 2
  } cases[] = {
      {{}, -1, false, 7, nullptr},
      {{"--fullscreen"}, -1, true, 7, nullptr},
      {{"--fullscreen", "--window", "--scale", "3"}, -1, false, 3, nullptr},
      {{"--scale", "0"}, -1, false, 0, nullptr},
      {{"--help"}, 0, false, 7, "usage: vek"},
      {{"--scale", "9"}, 2, false, 7, "--scale needs a number 0..8, not '9'"},
      {{"--scale"}, 2, false, 7, "--scale needs a number"},
      {{"--scale", "-1"}, 2, false, 7, "not '-1'"},
      {{"--big"}, 2, false, 7, "unknown option '--big'"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>("vek")};
    for (const char* a : c.args) {
      argv.push_back(const_cast<char*>(a));
    }
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    DisplayChoice choice;
    // No row passes 7, so finding it afterwards shows that parsing left the scale alone.
    choice.scale = 7;
    bool changed = false;
    test::Captured out, errors;
    EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), choice, changed,
                               out.file(), errors.file()),
              c.status);
    if (c.status < 0) {
      // Naming an option counts as a change even when it ends at the default, as --window does
      // after --fullscreen.
      EXPECT_EQ(changed, !c.args.empty());
      EXPECT_EQ(choice.fullscreen, c.fullscreen);
      EXPECT_EQ(choice.scale, c.scale);
      EXPECT_EQ(out.Text() + errors.Text(), "");
    } else {
      const std::string printed = c.status == 0 ? out.Text() : errors.Text();
      EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
      EXPECT_NE(printed.find("usage: vek"), std::string::npos);
    }
  }
}

TEST(DisplaySettings, FileRoundTripAndBadLines) {
  test::TempDir dir;
  test::MakeDirs("config");
  for (const bool fullscreen : {false, true}) {
    DisplayChoice written;
    written.fullscreen = fullscreen;
    written.scale = fullscreen ? 0 : 3;
    ASSERT_EQ(WriteDisplayFile(DISPLAY_FILE, written), 0);
    DisplayChoice read;
    test::Captured errors;
    ASSERT_TRUE(ReadDisplayFile(DISPLAY_FILE, read, errors.file()));
    EXPECT_EQ(read.fullscreen, written.fullscreen);
    EXPECT_EQ(read.scale, written.scale);
    EXPECT_EQ(errors.Text(), "");
  }

  test::WriteText(DISPLAY_FILE,
                  "mode = fullscreen\nmode = big\n\n# a comment\nscale=2 # two\nscale = 12\n"
                  "colour = 3\n");
  DisplayChoice read;
  test::Captured errors;
  ASSERT_TRUE(ReadDisplayFile(DISPLAY_FILE, read, errors.file()));
  EXPECT_TRUE(read.fullscreen);
  EXPECT_EQ(read.scale, 2);
  const std::string text = errors.Text();
  for (const char* line : {"display.txt:2:", "display.txt:6:", "display.txt:7:"}) {
    EXPECT_NE(text.find(line), std::string::npos) << text;
  }
  EXPECT_EQ(text.find("display.txt:5:"), std::string::npos) << text;

  EXPECT_FALSE(ReadDisplayFile("config/none.txt", read, errors.file()));
}

}  // namespace
}  // namespace vek
