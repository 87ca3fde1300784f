// Fuzzes the stage scene: the input becomes a stage (a set and stage number,
// a floor, a start cell, and cells of real tile, object and enemy codes), a
// replay, and a choice of playback or viewer; the scene then runs for up to
// 600 frames with every mechanic live. Crashes and sanitizer reports are bugs.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/files.h"
#include "fuzz_support.h"
#include "stage/replay_files.h"
#include "stage/stage.h"
#include "stagerun.h"

namespace {

constexpr uint32_t FRAMES = 600;

const int32_t ITEM_CODES[] = {101, 102,  201,  205,  209,  301,  305,  309,  401, 405, 501,
                              505, 601,  701,  801,  901,  1001, 1002, 1003, 1004, 1006, 1007,
                              1008, 1012, 210, 306, 407, 512, 604, 702, 802, 902};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
  if (n < 4) {
    return 0;
  }
  vek::fuzz::EnterScratchGame({false});
  const int set = d[0] % 3;
  const int stage = static_cast<int>(d[1] % 60) - 4;  // -4..55: outside 1..50 too
  std::vector<int32_t> layers[4];
  for (auto& layer : layers) {
    layer.assign(vek::LAYER_WORDS, 0);
  }
  if ((d[2] & 1) != 0) {
    for (int c = 0; c < 20; ++c) {
      layers[0][7400 + c] = 101;
    }
  }
  layers[0][vek::MAP_CELLS + vek::hdr::startColumn] = d[3] % 20;
  layers[0][vek::MAP_CELLS + vek::hdr::startRow] = (d[3] / 20) % 14 + 1;
  std::vector<int32_t> replay(vek::REPLAY_WORDS, 0);
  int word = 0;
  for (size_t i = 4; i + 4 <= n; i += 4) {
    const int layer = d[i] % 4;
    const int cell = (60 + d[i + 1] % 15) * 100 + (d[i + 1] / 15) % 20;
    int32_t value = (d[i + 2] % 8) * 100 + d[i + 3] % 20;  // tiles
    if (layer == 2) {
      value = ITEM_CODES[d[i + 2] % 32];
    } else if (layer == 3) {
      value = (d[i + 2] % 7) * 100 + d[i + 3] % 10;
    }
    layers[layer][cell] = value;
    // Twenty frames of keys per cell: left/right, throw, jump.
    for (int k = 0; k < 20 && word + 1 < vek::REPLAY_WORDS; ++k) {
      replay[++word] = ((d[i + 3] >> (k % 8)) & 1) + ((d[i + 2] >> (k % 7)) & 1) * 10 +
                       ((d[i] >> 3) & 1) * 10000 + ((d[i + 1] >> (k % 5)) & 1) * 1100000;
    }
  }
  const char* const formats[4] = {"data/%d/1_%d.map", "data/%d/2_%d.map", "data/%d/i1_%d.map",
                                  "data/%d/e1_%d.map"};
  char path[128];
  for (int l = 0; l < 4; ++l) {
    std::snprintf(path, sizeof path, formats[l], set, stage);
    vek::WriteFileWords(path, layers[l].data(), vek::LAYER_WORDS);
  }
  vek::WriteFileWords(vek::ReplayFileName(vek::REPLAY_TIME_RECORD, set, stage).c_str(),
                      replay.data(), vek::REPLAY_WORDS);
  vek::fuzz::RemoveFile("save/config");
  vek::stages::PrepareAttempt(set, stage, (d[2] & 2) != 0);
  vek::ConfigBlock[vek::cfg::viewerMode] = (d[2] & 4) != 0 ? 1 : 0;
  vek::fuzz::CappedButtons buttons({}, FRAMES);
  vek::fuzz::RunStage(buttons);
  return 0;
}
