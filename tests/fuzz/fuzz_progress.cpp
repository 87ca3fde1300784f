// Fuzzes the progress files: the input is a length L (two bytes), L bytes of
// save/work.sav and then the bytes of save/target. The stage scene starts
// from them as the game does (the set, the stage and the exit lock come
// from the work file; a stage of set 2 clears at once, so the result screen
// reads the targets), plays with Right held and B pressed now and then, and
// writes the three progress files at its exit; the dispatcher goes on to
// whatever scene the stage chose, then the stage select reads the targets.
// 300 frames in all.
#include <cstdint>
#include <vector>

#include "core/config.h"
#include "core/runtime.h"
#include "fuzz_support.h"

namespace {
constexpr uint32_t FRAMES = 300;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vek;
  fuzz::EnterScratchGame({});
  fuzz::Bytes bytes(data, size);
  const std::vector<uint8_t> work = bytes.Take(bytes.Word16() % 4097);
  const std::vector<uint8_t> target = bytes.Rest();
  fuzz::PutFile("save/work.sav", work.data(), work.size());
  fuzz::PutFile("save/target", target.data(), target.size());
  fuzz::RemoveFile("save/config");
  LoadSettings();
  ConfigBlock[cfg::skipIntro] = 1;
  std::vector<ScriptStep> steps;
  const uint32_t RIGHT = 1u << BUTTON_RIGHT;
  for (uint32_t f = 0; f < FRAMES; f += 40) {
    steps.push_back({f, RIGHT});
    steps.push_back({f + 30, RIGHT | 1u << BUTTON_B});
  }
  fuzz::CappedButtons play(steps, FRAMES);
  fuzz::RunGame(SCENE_STAGE, play);
  fuzz::CappedButtons select({}, 20);
  fuzz::RunGame(SCENE_STAGE_SELECT, select);
  return 0;
}
