/*
 * Builds the map and save files a stage is played from, then drives the scene one frame at a time.
 * Every word is written low byte first into a zero-filled buffer of fixed size, so a cell or
 * header word that isn't given reads as 0. Buttons take two steps: Hold sets what the next pump
 * will deliver, and the pump makes it the held state. The tests write their files before StageInit
 * and end a played scene with StageExit, which FinishScene calls.
 */
#include "stage_fixture.h"

#include <cstdio>

#include "core/config.h"
#include "core/frame.h"
#include "core/runtime.h"
#include "stage/stage.h"

namespace vek::test {

namespace {

// The string must already reach past byte index * 4 + 3, as nothing here grows it. Value 258 is
// stored as the bytes 2, 1, 0, 0.
void PutWord(std::string& bytes, size_t index, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int b = 0; b < 4; ++b) {
    bytes[index * 4 + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
  }
}

}  // namespace

void WriteLayerFile(const std::string& path, const std::vector<Cell>& cells,
                    const std::vector<std::pair<int, int32_t>>& header) {
  std::string bytes(LAYER_BYTES, '\0');
  for (const Cell& c : cells) {
    PutWord(bytes, static_cast<size_t>(c.row * MAP_WIDTH + c.column), c.value);
  }
  for (const auto& h : header) {
    // Header words follow the cells, so header index 0 is word MAP_CELLS of the file.
    PutWord(bytes, static_cast<size_t>(MAP_CELLS + h.first), h.second);
  }
  WriteText(path, bytes);
}

std::vector<Cell> CellRow(int row, int from, int to, int32_t value) {
  std::vector<Cell> cells;
  for (int k = from; k <= to; ++k) {
    cells.push_back({k, row, value});
  }
  return cells;
}

void WriteStageMap(const StageMap& map) {
  const std::string dir = "data/" + std::to_string(map.world) + "/";
  MakeDirs(dir);
  const std::string s = std::to_string(map.stage);
  auto header = map.header;
  // The start cell is added last, so it wins over an entry of map.header with the same index.
  header.push_back({hdr::startColumn, map.startColumn});
  header.push_back({hdr::startRow, map.startRow});
  WriteLayerFile(dir + "1_" + s + ".map", map.tiles, header);
  WriteLayerFile(dir + "i1_" + s + ".map", map.items);
  WriteLayerFile(dir + "e1_" + s + ".map", map.enemies);
}

void WriteWork(int32_t world, int32_t stage) {
  std::string bytes(4096, '\0');
  PutWord(bytes, work::worldNo, world);
  PutWord(bytes, work::stageNo, stage);
  MakeDirs("save");
  WriteText("save/work.sav", bytes);
}

std::vector<int32_t> ReadWords(const std::string& path) {
  const std::vector<unsigned char> bytes = ReadBytes(path);
  std::vector<int32_t> words(bytes.size() / 4);
  for (size_t i = 0; i < words.size(); ++i) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) {
      v |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
    }
    words[i] = static_cast<int32_t>(v);
  }
  return words;
}

void StageTest::SetUp() {
  GameFixture::SetUp();
  // Takes the place of the scripted source that GameFixture::SetUp has just installed.
  SetButtonSource(&live);
  MakeDirs("save");
  MakeDirs("replay/0");
  MakeDirs("replay/1");
  MakeDirs("replay/2");
  LoadSettings();
  SceneId = SCENE_STAGE;
}

void StageTest::TearDown() {
  SetButtonSource(nullptr);
  GameFixture::TearDown();
}

void StageTest::Sample(uint32_t buttons) {
  Hold(buttons);
  PumpButtons();
  ReadInput();
}

void StageTest::Step(int frames) {
  for (int i = 0; i < frames && stageRunning == 1; ++i) {
    StageFrame();
    if (CheckSystemKeys() == 0) {
      stageRunning = 0;
    }
  }
}

bool StageTest::StepUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    // Checked before the step, so a condition that already holds uses up no frame. The check after
    // the loop covers the last step.
    if (done()) {
      return true;
    }
    if (stageRunning != 1) {
      return false;
    }
    Step();
  }
  return done();
}

void StageTest::FinishScene(int limit) {
  for (int i = 0; i < limit && stageRunning == 1; ++i) {
    Step();
  }
  StageExit();
}

void StageTest::EmptyStage() {
  // No map files here: StageInit clears everything and marks the scene ended.
  StageInit();
  Sample(0);
}

void StageTest::EmptyPlay() {
  EmptyStage();
  StageState = STAGE_PLAY;
  player.life = 1;
  player.state = PLAYER_STAND;
  player.vLevel = VLEVEL_GROUNDED;
}

}  // namespace vek::test
