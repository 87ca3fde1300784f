// Fuzzes "debug.txt": the input is the file. Start-up reads both switches
// from it as the game does; each is a number of zero or more, and a stage
// frame with them set (the debug overlay, the short intro) must not fault.
#include <cstdint>

#include "core/config.h"
#include "fuzz_support.h"
#include "stage/stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vek;
  fuzz::EnterScratchGame({});
  fuzz::PutFile("debug.txt", data, size);
  LoadSettings();
  if (DebugDisp < 0 || DebugStageProduction < 0) {
    __builtin_trap();
  }
  DrawDebugValues();
  DrawStageIntro();
  DebugDisp = 0;
  DebugStageProduction = 0;
  return 0;
}
