/*
 * Runs the headless program in a temporary folder and judges it from outside: exit status, printed
 * frame count, trace lines, screenshots and the saved config file. Scripts count input samples
 * from 0 while frames count from 1, so a button given at 99 is seen in frame 100. The last test
 * needs no program run and drives the script parser and its button state directly.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/headless.h"
#include "test_support.h"

namespace vek {
namespace {

using test::RunHeadlessProgram;

// Builds the word from its lowest byte up, so the result does not depend on the host's byte order:
// word 5 comes from bytes 20 to 23, and four 0xFF bytes give -1. There is no bounds check, so the
// caller must know the buffer is long enough.
int32_t WordAt(const std::vector<unsigned char>& bytes, int word) {
  uint32_t w = 0;
  for (int b = 0; b < 4; ++b) {
    w |= static_cast<uint32_t>(bytes[word * 4 + b]) << (8 * b);
  }
  return static_cast<int32_t>(w);
}

// The colour at (x, y) of a screenshot.
uint32_t ShotPixel(const std::string& path, int x, int y) {
  SDL_Surface* shot = SDL_LoadBMP(path.c_str());
  if (shot == nullptr) {
    ADD_FAILURE() << "no screenshot " << path;
    // No real pixel can equal this value, because the normal return keeps only 24 bits.
    return 0xFFFFFFFF;
  }
  // Copying to a fixed 32-bit layout lets the pixel be read the same way whatever depth the file
  // has.
  SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, shot->w, shot->h, 32, 0xFF0000,
                                          0x00FF00, 0x0000FF, 0);
  SDL_BlitSurface(shot, nullptr, rgb, nullptr);
  // The pitch is in bytes, hence the division by 4 to step in pixels.
  const uint32_t p = static_cast<const uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x];
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(shot);
  return p & 0xFFFFFF;
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { test::MakeDirs("save"); }
  test::TempDir dir;
};

TEST_F(HeadlessTest, QuitCombinationFromStartUpSavesDefaults) {
  test::WriteText("quit.txt", "# quit at once\n0 START L R\n");
  const auto run = RunHeadlessProgram({"--input", "quit.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "frames 1\n");
  // An assertion that stops the test, since the word reads below would run past the end of a
  // shorter file.
  ASSERT_EQ(test::FileSize("save/config"), 4096);
  const auto config = test::ReadBytes("save/config");
  EXPECT_EQ(WordAt(config, 5), 13);      // key map
  EXPECT_EQ(WordAt(config, 60), 128);    // volume
  EXPECT_EQ(WordAt(config, 61), 1);      // display scale
  EXPECT_EQ(WordAt(config, 107), 1);     // one frame of play clock
  EXPECT_EQ(WordAt(config, 121), 50);    // highest stage
  EXPECT_EQ(WordAt(config, 123), -1);    // resume stage
  EXPECT_EQ(WordAt(config, 250), 1105959);
  EXPECT_EQ(WordAt(config, 400), 99);
}

TEST_F(HeadlessTest, LogoShowsEachPictureFor180Frames) {
  test::MakeDirs("image");
  test::WriteBmp("image/zl_256.bmp", 640, 480, [](int, int) -> uint32_t { return 0xFF0000; });
  // The second picture is keyed: its green half shows the black screen.
  test::WriteBmp("image/z_logo.bmp", 640, 480,
                 [](int x, int) -> uint32_t { return x < 320 ? 0x00FF00 : 0x0000FF; });
  // The shots sit on both sides of each change: frames 1 and 180 for the first picture, 181 and
  // 360 for the second, 361 for the black screen after it. The limit of 362 leaves one frame more,
  // so a change to the title at 361 still reaches the trace.
  const auto run = RunHeadlessProgram({"--trace", "trace.txt", "--frames", "362", "--shot",
                                       "1:a.bmp", "--shot", "180:b.bmp", "--shot", "181:c.bmp",
                                       "--shot", "360:d.bmp", "--shot", "361:e.bmp"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ShotPixel("a.bmp", 10, 10), 0xFF0000u);
  EXPECT_EQ(ShotPixel("b.bmp", 10, 10), 0xFF0000u);
  EXPECT_EQ(ShotPixel("c.bmp", 10, 10), 0x000000u);
  EXPECT_EQ(ShotPixel("c.bmp", 400, 10), 0x0000FFu);
  EXPECT_EQ(ShotPixel("d.bmp", 400, 10), 0x0000FFu);
  EXPECT_EQ(ShotPixel("e.bmp", 400, 10), 0x000000u);
  // The logo hands over after frame 361: to the title, or the run ends there.
  const std::string trace = test::ReadText("trace.txt");
  // Searching backwards from position 0 can only match at the start, so this tests the trace's
  // first line.
  EXPECT_EQ(trace.rfind("0 scene 5\n", 0), 0u) << trace;
  const bool ended = run.out == "frames 361\n";
  const bool toTitle = trace.find("\n361 scene 1\n") != std::string::npos;
  EXPECT_TRUE(ended || toTitle) << run.out << trace;
}

TEST_F(HeadlessTest, PressesCutThePicturesShort) {
  // Jump seen at the end of frame 100: the second picture from frame 101 until
  // the first picture's timer runs out at 180; then the logo ends at 181.
  test::WriteText("in.txt", "99 B\n100\n");
  const auto run = RunHeadlessProgram({"--input", "in.txt", "--trace", "t.txt", "--frames", "190"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string trace = test::ReadText("t.txt");
  const bool ended = run.out == "frames 181\n";
  EXPECT_TRUE(ended || trace.find("\n181 scene 1\n") != std::string::npos) << run.out << trace;

  // Two presses: the second one finishes the logo within the next frame.
  test::WriteText("in2.txt", "9 Y\n10\n19 B\n20\n");
  const auto run2 = RunHeadlessProgram({"--input", "in2.txt", "--trace", "t2.txt", "--frames", "40"});
  const std::string trace2 = test::ReadText("t2.txt");
  EXPECT_TRUE(run2.out == "frames 22\n" || trace2.find("\n22 scene 1\n") != std::string::npos)
      << run2.out << trace2;
}

// A run ended by the frame limit does not save the config, unlike one ended by the quit
// combination.
TEST_F(HeadlessTest, FrameCutWritesNothing) {
  const auto run = RunHeadlessProgram({"--frames", "5", "--trace", "t.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "frames 5\n");
  EXPECT_EQ(test::FileSize("save/config"), -1);
  EXPECT_EQ(test::ReadText("t.txt"), "0 scene 5\n");
}

TEST_F(HeadlessTest, TraceRecordsFileWrites) {
  // Sample 3 belongs to the fourth frame, so both the frame count and the stamp on the write are
  // 4.
  test::WriteText("quit.txt", "3 START L R\n");
  const auto run = RunHeadlessProgram({"--input", "quit.txt", "--trace", "t.txt"});
  EXPECT_EQ(run.out, "frames 4\n");
  EXPECT_EQ(test::ReadText("t.txt"), "0 scene 5\n4 write save/config\n");
}

TEST_F(HeadlessTest, RunsInTheNamedFolder) {
  test::MakeDirs("game/save");
  // The script lies beside the game folder, not in it, so its path must be resolved from the
  // starting folder despite the --dir option.
  test::WriteText("quit.txt", "0 START L R\n");
  const auto run = RunHeadlessProgram({"--dir", "game", "--input", "quit.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::FileSize("game/save/config"), 4096);
  EXPECT_EQ(test::FileSize("save/config"), -1);
}

TEST_F(HeadlessTest, BadCommandLinesAndScriptsStopBeforeAnythingRuns) {
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::string message;
  } cases[] = {
      {{"--input", "s.txt"}, "0 B\nfive A\n", "line 2"},
      {{"--input", "s.txt"}, "0 B\n\n# c\n7 JUMP\n", "line 4"},
      {{"--input", "s.txt"}, "5 B\n5 A\n", "line 2"},
      {{"--input", "s.txt"}, "5 B\n4 A\n", "line 2"},
      {{"--input", "s.txt"}, "-1 B\n", "line 1"},
      {{"--input", "s.txt"}, "0 b\n", "line 1"},
      {{"--input", "missing.txt"}, "", "missing.txt"},
      {{"--frames", "x"}, "", "--frames"},
      {{"--shot", "12"}, "", "--shot"},
      {{"--frames"}, "", "needs a value"},
      {{"--fast", "1"}, "", "unknown option"},
      {{"--dir", "nowhere"}, "", "nowhere"},
  };
  for (const Case& c : cases) {
    test::WriteText("s.txt", c.script);
    const auto run = RunHeadlessProgram(c.args);
    EXPECT_EQ(run.status, 2) << c.script << c.args[0];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "nothing ran";
    EXPECT_EQ(test::FileSize("save/config"), -1);
  }
}

// Each step replaces the whole set of held buttons: UPLEFT at 2 drops both UP and B, and the empty
// step at 4 releases everything.
TEST(InputScript, HoldsExactlyTheListedButtonsFromEachPump) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseInputScript("0 UP B # jump\n\n2 UPLEFT\n4\n", steps, error)) << error;
  ScriptButtons buttons(steps);
  // Writes one digit per button, so a button held by mistake shows up as well as a missing one.
  const auto held = [&] {
    std::string s;
    for (int b = 0; b < 19; ++b) {
      s += buttons.Held(b) ? '1' : '0';
    }
    return s;
  };
  // The step for sample 0 is in force before the first pump, so the second pump is the one that
  // reaches step 2.
  EXPECT_EQ(held(), "1000000000000100000");
  buttons.Pump();
  EXPECT_EQ(held(), "1000000000000100000");
  buttons.Pump();
  EXPECT_EQ(held(), "0100000000000000000");
  buttons.Pump();
  buttons.Pump();
  EXPECT_EQ(held(), "0000000000000000000");
  // Numbers outside 0 to 18 read as not held.
  EXPECT_FALSE(buttons.Held(19));
  EXPECT_FALSE(buttons.Held(-1));
}

}  // namespace
}  // namespace vek
