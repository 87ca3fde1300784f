// Fuzzes the runner's input scripts: the input is the script's text. A
// script is either refused with a message naming its line, or its steps
// come in increasing frames, write back to a script that reads the same,
// and hold exactly their buttons when played.
#include <cstdint>
#include <string>
#include <vector>

#include "core/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vek;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptStep> steps;
  std::string error;
  if (!ParseInputScript(text, steps, error)) {
    if (error.rfind("line ", 0) != 0) {
      __builtin_trap();
    }
    return 0;
  }
  std::vector<ScriptStep> again;
  if (!ParseInputScript(FormatInputScript(steps), again, error) || again.size() != steps.size()) {
    __builtin_trap();
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    if (again[i].frame != steps[i].frame || again[i].buttons != steps[i].buttons ||
        (i > 0 && steps[i].frame <= steps[i - 1].frame)) {
      __builtin_trap();
    }
  }
  // Played: from the pump of each step's frame on exactly its buttons are held.
  ScriptButtons buttons(steps);
  uint32_t pumped = 0;
  for (size_t i = 0; i < steps.size() && steps[i].frame < 5000; ++i) {
    while (pumped < steps[i].frame) {
      buttons.Pump();
      ++pumped;
    }
    if (buttons.held() != steps[i].buttons) {
      __builtin_trap();
    }
  }
  return 0;
}
