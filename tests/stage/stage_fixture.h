// Helpers for the stage tests: tiny map files built by the test, a button
// source the test holds buttons on frame by frame, and a stage fixture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/input.h"
#include "test_support.h"

namespace vek::test {

// One cell of a layer: column, file row (0 = top), value.
struct Cell {
  int column;
  int row;
  int32_t value;
};

// A 40800-byte layer file with the given cells and header words (index, value).
void WriteLayerFile(const std::string& path, const std::vector<Cell>& cells,
                    const std::vector<std::pair<int, int32_t>>& header = {});

// A row of equal cells, columns from..to.
std::vector<Cell> CellRow(int row, int from, int to, int32_t value);

struct StageMap {
  int world = 1;
  int stage = 1;
  std::vector<Cell> tiles;    // layer 1
  std::vector<Cell> items;    // item layer
  std::vector<Cell> enemies;  // enemy layer
  int startColumn = 2;
  int startRow = 1;
  std::vector<std::pair<int, int32_t>> header;  // further header words
};

// Writes the stage's layer 1, item and enemy layers (layer 2 stays missing).
void WriteStageMap(const StageMap& map);
// save/work.sav with the set and stage to play.
void WriteWork(int32_t world, int32_t stage);
std::vector<int32_t> ReadWords(const std::string& path);

constexpr uint32_t Bit(int button) { return 1u << button; }

// The buttons that play the stage's roles in the default key map.
namespace keys {
constexpr uint32_t UP = Bit(BUTTON_UP);
constexpr uint32_t DOWN = Bit(BUTTON_DOWN);
constexpr uint32_t LEFT = Bit(BUTTON_LEFT);
constexpr uint32_t RIGHT = Bit(BUTTON_RIGHT);
constexpr uint32_t JUMP = Bit(BUTTON_B);
constexpr uint32_t THROW = Bit(BUTTON_Y);
constexpr uint32_t PAUSE = Bit(BUTTON_X);
constexpr uint32_t CONFIRM = Bit(BUTTON_B);
constexpr uint32_t CANCEL = Bit(BUTTON_Y);
}  // namespace keys

// Buttons that the test sets; they take effect at the next pump, as on the console.
// BACK stands for the desktop's back key.
constexpr uint32_t BACK = 1u << 31;
class LiveButtons : public ButtonSource {
 public:
  void Pump() override { held_ = next; }
  bool Held(int button) override { return button < 31 && ((held_ >> button) & 1u) != 0; }
  bool BackHeld() override { return (held_ & BACK) != 0; }
  uint32_t next = 0;

 private:
  uint32_t held_ = 0;
};

// A stage test: its own game folder with save/ and replay/ folders, default
// settings, and live buttons.
class StageTest : public GameFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Holds exactly these buttons from the next pump on.
  void Hold(uint32_t buttons) { live.next = buttons; }
  // Pumps and samples the buttons outside a frame (for routine-level tests).
  void Sample(uint32_t buttons);
  // One StageFrame and the system keys, as the scene loop runs them.
  void Step(int frames = 1);
  // Steps until done() or the scene ends; false when limit frames passed first.
  bool StepUntil(const std::function<bool()>& done, int limit);
  // Runs the rest of the scene loop and StageExit.
  void FinishScene(int limit = 100000);
  // A cleared stage with nothing loaded, for routine-level tests.
  void EmptyStage();
  // The same in play, with the player standing on the ground at (0, 0).
  void EmptyPlay();

  LiveButtons live;
};

}  // namespace vek::test
