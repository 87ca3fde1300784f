// The headless runner: the game's own start-up, dispatcher and scenes with
// SDL's dummy drivers, the virtual clock and a scripted button source.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"

namespace vek {

// One line of an input script: from the moment the frame-th WaitFrame has
// pumped events (0: from start-up), exactly these buttons are held.
struct ScriptStep {
  uint32_t frame;
  uint32_t buttons;  // bit b set: console button b held
};

// The words of each line of a text with `#` comments dropped, numbered from
// 1; blank and comment-only lines are left out.
struct TextLine {
  int number;
  std::vector<std::string> words;
};
std::vector<TextLine> WordsByLine(const std::string& text);

// Parses the runner's input format. On a bad line returns false with a
// message naming the line number.
bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& steps,
                      std::string& error);
// The console button number of a name such as "UPLEFT", or -1.
int ButtonByName(const std::string& name);
// Steps written back in the input format, one line each.
std::string FormatInputScript(const std::vector<ScriptStep>& steps);

class ScriptButtons : public ButtonSource {
 public:
  explicit ScriptButtons(std::vector<ScriptStep> steps);
  void Pump() override;
  bool Held(int button) override;
  // Buttons held before the first pump (the script's frame 0 line).
  uint32_t held() const { return held_; }

 private:
  void Apply();
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  uint32_t pumps_ = 0;
  uint32_t held_ = 0;
};

struct HeadlessOptions {
  std::string dir;
  std::string input;
  std::string trace;
  long long frames = -1;
  std::vector<std::pair<uint32_t, std::string>> shots;
};

// Parses the command line; false with a message on a bad one.
bool ParseHeadlessArgs(int argc, char** argv, HeadlessOptions& options, std::string& error);

// The whole runner; the process exit status.
int RunHeadless(int argc, char** argv);

}  // namespace vek
