// Fuzzes replay files played back: the input is a stage (first byte: 0 the
// demonstration stage, 1..50 the stage of the game's set, 51..52 the two
// stages of set 2, others wrap) and then the bytes of the replay file (any
// length; the game reads at most 144000). The stage plays the replay as
// vek-replay and the title's Replay item play it, for at most 600 frames.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "stage/replay_files.h"
#include "stagerun.h"

namespace {
constexpr uint32_t FRAMES = 600;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vek;
  fuzz::EnterScratchGame({});
  fuzz::Bytes bytes(data, size);
  const int pick = bytes.Byte() % 53;
  const int set = pick == 0 ? 0 : (pick <= 50 ? 1 : 2);
  const int stage = pick == 0 ? 1 : (pick <= 50 ? pick : pick - 50);
  const std::vector<uint8_t> replay = bytes.Rest();
  fuzz::PutFile(ReplayFileName(REPLAY_TIME_RECORD, set, stage), replay.data(), replay.size());
  fuzz::RemoveFile("save/config");
  stages::PlayAttempt(set, stage, static_cast<stages::PlayInput*>(nullptr), FRAMES);
  return 0;
}
