// A stage in play with nothing loaded, for the tests of thrown blocks, map
// objects, groups, the crate and effects: cells and objects are placed by
// the test, and the sound effects can be listened to through the trace.
#pragma once

#include <string>
#include <vector>

#include "stage/stage.h"
#include "stage_fixture.h"

namespace vek::test {

class MechanicsTest : public StageTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An empty stage in play again, the player out of everyone's way.
  void Reset();
  static void SetCell(int column, int row, int32_t value) {
    layer1[row * MAP_WIDTH + column] = value;
  }
  // Spawns a map object and returns its record.
  static int Object(int32_t kind, int32_t x, int32_t y);
  static void Place(int32_t x, int32_t y) {
    player.x = x;
    player.y = y;
  }
  // A stuck block (or any shot kind) written straight into record r.
  static void PutShot(int r, int32_t x, int32_t y, int32_t kind);
  // The object and shot passes of one play frame, in the frame's order.
  static void Frame(int frames = 1);
  // One whole play frame for the player too, with these buttons newly sampled.
  void PlayFrame(uint32_t buttons = 0);

  // Loads every sound effect (silent WAVs) and starts listening.
  void ListenToSounds();
  // The sound slots started since the last call, in order.
  std::vector<int> Sounds();
};

}  // namespace vek::test
