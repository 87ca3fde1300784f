// Fuzzes `vek-map text` and `lint` on map files of any bytes. The input is
// a byte whose low four bits leave map files out, then for each of layer 1,
// layer 2 and the item layer a place and a length (two bytes each, in words
// and in bytes), the enemy layer's place, and then the bytes of those three
// files and the enemy layer's (the rest). A file is zeros up to its place, then its bytes: any
// file of up to 40800 bytes can be written, and a short input can still
// reach the visible cells (words 6000 on). The files are read as the tool
// reads them; the text it prints must compile back to exactly the same maps,
// and lint must take the stage whatever it holds.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "stagefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vek;
  fuzz::EnterScratchGame({false});
  static const bool made = std::filesystem::create_directories("own/data/3");
  (void)made;
  fuzz::Bytes bytes(data, size);
  const uint8_t leaveOut = bytes.Byte();
  uint32_t place[4] = {};
  uint32_t length[4] = {};
  for (int l = 0; l < 3; ++l) {
    place[l] = bytes.Word16() % (LAYER_WORDS + 1) * 4;
    length[l] = bytes.Word16() % (LAYER_BYTES - place[l] + 1);
  }
  place[3] = static_cast<uint32_t>(bytes.Word16() % (LAYER_WORDS + 1) * 4);
  length[3] = LAYER_BYTES - place[3];
  for (int l = 0; l < stages::LAYER_COUNT; ++l) {
    const std::string path = stages::LayerPath("own", 3, 1, l);
    std::vector<uint8_t> file(place[l], 0);
    const std::vector<uint8_t> tail = bytes.Take(length[l]);
    file.insert(file.end(), tail.begin(), tail.end());
    if ((leaveOut >> l & 1) != 0) {
      fuzz::RemoveFile(path);
    } else {
      fuzz::PutFile(path, file.data(), file.size());
    }
  }
  stages::StageMap map;
  if (!stages::ReadStageMaps("own", 3, 1, map)) {
    return 0;
  }
  const std::string text = stages::FormatStage(map);
  stages::StageMap again;
  std::vector<stages::Diagnostic> errors;
  if (!stages::ParseStage(text, "own.stage", again, errors) || again.layers != map.layers) {
    __builtin_trap();
  }
  stages::LintStage(again, "own.stage");
  stages::LintExits(again, "own.stage", {1, 2, 3});
  return 0;
}
