// Shared test helpers: a temporary game folder, a headless SDL screen, the
// virtual clock and a scripted button source, and running vek-headless.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/headless.h"

namespace vek::test {

// Makes a fresh temporary folder, enters it, and leaves and removes it after.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string oldDir_;
};

// A test in its own game folder with SDL's dummy video at 640x480x32 as the
// screen, the virtual clock and a scripted button source installed.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the script of held buttons (runner input format).
  void SetScript(const std::string& script);
  uint32_t PixelAt(int x, int y);  // 0xRRGGBB of the screen

  TempDir dir;
  VirtualClock clock;
  ScriptButtons* buttons = nullptr;
};

// A 64-bit hash of every pixel of the screen, to compare whole frames.
uint64_t ScreenHash();

// Files.
void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);
std::vector<unsigned char> ReadBytes(const std::string& path);
void MakeDirs(const std::string& path);
long FileSize(const std::string& path);
// A BMP of w x h pixels filled by fill(x, y) -> 0xRRGGBB (24-bit).
void WriteBmp(const std::string& path, int w, int h, uint32_t (*fill)(int, int));
// A short silent WAV (a valid sound for the mixer).
void WriteWav(const std::string& path);

// A one-screen stage in the stage text format, built cell by cell: header
// lines, then four grids of 15 rows of 20 two-character cells, all ".." at
// first. Rows count from the top (row 14 is the bottom row), as in the text.
class StageText {
 public:
  enum Grid { LAYER1 = 0, LAYER2 = 1, ITEMS = 2, ENEMIES = 3 };
  explicit StageText(std::string header = "start 1 1\n");
  // Puts tokens (two characters each) from column on in a row of a grid.
  StageText& Put(Grid grid, int row, int column, const std::string& tokens);
  std::string Text() const;

 private:
  std::string header_;
  std::vector<std::string> rows_[4];
};
// Compiles stage text into the four map files of a game folder's
// data/<set>/ (which must exist); a parse or write error fails the test.
void WriteStageMaps(const std::string& text, const std::string& gameDir, int set, int stage);

// Runs vek-headless with the arguments; returns its exit status and output.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};
RunResult RunHeadlessProgram(const std::vector<std::string>& args);
// The runner's path: the build's, unless VEK_HEADLESS_BIN names another one.
std::string HeadlessProgram();
// Runs any program of the build the same way.
RunResult RunProgram(const std::string& bin, const std::vector<std::string>& args);
// Starts a program in the background, its output going to the given files,
// and with extra environment settings ("NAME=value"); its process id.
int StartProgram(const std::string& bin, const std::vector<std::string>& args,
                 const std::string& outFile, const std::string& errFile,
                 const std::vector<std::string>& env = {});
// Waits at most `seconds` for a started program: its wait status, or -1 when
// it had not ended by then (it is then killed).
int WaitProgram(int pid, double seconds);

}  // namespace vek::test
