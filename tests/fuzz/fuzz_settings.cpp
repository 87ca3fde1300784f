// Fuzzes the settings block and the scenes that read its words: the input
// is a scene to start in, up to 16 steps of buttons, and then the bytes of
// save/config (any length; the game reads at most 4096). Start-up reads the
// file as the game does, the dispatcher runs from the chosen scene (title,
// stage, options, ending, logo, stage select, demo) with the key map the
// file holds, for at most 400 frames, and the block is written back as at
// shutdown. Crashes, sanitizer reports and hangs are faults.
#include <cstdint>
#include <vector>

#include "core/config.h"
#include "fuzz_support.h"

namespace {
constexpr uint32_t FRAMES = 400;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vek;
  fuzz::EnterScratchGame({});
  fuzz::Bytes bytes(data, size);
  const int32_t scene = bytes.Byte() % 7 + 1;
  std::vector<ScriptStep> steps = fuzz::ButtonSteps(bytes, bytes.Byte() % 17);
  const std::vector<uint8_t> config = bytes.Rest();
  fuzz::PutFile("save/config", config.data(), config.size());
  fuzz::RemoveFile("save/work.sav");
  LoadSettings();
  ConfigBlock[cfg::displayScale] = 1;
  fuzz::CappedButtons buttons(std::move(steps), FRAMES);
  fuzz::RunGame(scene, buttons);
  return 0;
}
