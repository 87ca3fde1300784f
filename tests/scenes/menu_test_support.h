// Helpers for the menu scene tests: input scripts built from presses, the
// runner's trace, game folders with sounds and pictures, stored words.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vek::test {

// Buttons held for `hold` frames so that the scene update of frame `frame`
// (the frame ending with the frame-th WaitFrame) is the first to see them.
struct Press {
  int frame;
  std::string buttons;
  int hold = 1;
};
std::string PressScript(const std::vector<Press>& presses);
// One press of each button in turn, on every second frame from `first`.
std::vector<Press> EverySecondFrame(int first, const std::vector<std::string>& buttons);

// The logo is skipped by two presses of B; the title's first frame is then
// frame TITLE_FIRST + 1 of the run.
constexpr int TITLE_FIRST = 5;
constexpr int TitleFrame(int n) { return TITLE_FIRST + n; }
std::vector<Press> SkipLogo();

// The events of a trace file as (frame, text).
struct TraceLog {
  std::vector<std::pair<int, std::string>> events;
  int FrameOf(const std::string& text, int from = 0) const;  // -1 when absent
  int Count(const std::string& text) const;
  std::vector<int> Scenes() const;
};
TraceLog ReadTrace(const std::string& path);

// Runs vek-headless in folder "g" with the presses, a trace and an optional
// frame cut; returns the trace.
TraceLog RunGame(const std::vector<Press>& presses, long long frames = -1,
                 const std::vector<std::string>& shots = {});

// Every music track and sound effect, so that the trace shows sounds.
void WriteAudioFiles(const std::string& dir);
// A solid picture of one colour.
void WriteSolidBmp(const std::string& path, int w, int h, uint32_t rgb);
// Default settings changed by `edit`, stored as dir/save/config.
void WriteSettings(const std::string& dir, void (*edit)());
// Word `index` of a stored block file (0 when missing).
int32_t StoredWord(const std::string& path, int index);
// The pixel (0xRRGGBB) of a BMP file.
uint32_t BmpPixel(const std::string& path, int x, int y);

}  // namespace vek::test
