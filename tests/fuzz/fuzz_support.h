// What the fuzz targets share: a scratch game folder that borrows the game
// folder's content, SDL's dummy drivers with the virtual clock, scripted
// buttons with a frame cap, and a little reader for the input's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/headless.h"
#include "core/input.h"

namespace vek::fuzz {

// The game folder whose maps, pictures and sounds the targets use:
// $VEK_FUZZ_GAME, else the game folder of the build that made the target.
std::string GameDir();

struct ScratchContent {
  // Map sets 0 and 1 from the game folder and set 2 of two small stages of
  // our own; else three empty sets for the target's own maps.
  bool gameMaps = true;
  bool pictures = false;  // link image/ (slower: every scene loads its pictures)
  bool sounds = false;    // link sound/ and open the mixer with the dummy driver
};

// Once per process: makes a scratch game folder (in /dev/shm where there is
// one, else in $TMPDIR or /tmp) with save/, config/, replay/0..2/, data/
// and the game folder's pictures and sounds when asked, enters it, and
// starts SDL's dummy video with the virtual clock and drawing off (play runs
// as drawn; no pixel is touched).
void EnterScratchGame(const ScratchContent& content);

// Replaces a file of the scratch folder with these bytes.
void PutFile(const std::string& path, const uint8_t* data, size_t size);
void RemoveFile(const std::string& path);

// The input script's buttons, then from frame `cap` on the quit combination,
// which ends every scene (and so the dispatcher) after the frame that sees it.
class CappedButtons : public ButtonSource {
 public:
  CappedButtons(std::vector<ScriptStep> steps, uint32_t cap);
  void Pump() override;
  bool Held(int button) override;
  uint32_t frames() const { return pumps_; }

 private:
  ScriptButtons script_;
  uint32_t cap_;
  uint32_t pumps_ = 0;
};

// Runs the dispatcher from `scene` as the game does after start-up, with the
// buttons, until the quit combination has ended it; then the settings are
// written as at shutdown and the pictures freed.
void RunGame(int32_t scene, CappedButtons& buttons);
// Runs one stage scene with the buttons (the stage's own loop, as vek-replay).
void RunStage(CappedButtons& buttons);

// Takes the input apart front to back; past the end everything reads 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte();
  uint32_t Word16();
  // The next n bytes (fewer at the end).
  std::vector<uint8_t> Take(size_t n);
  // Everything not taken yet.
  std::vector<uint8_t> Rest();
  size_t left() const { return size_ - pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Button steps from bytes: each step is two bytes, the frames it lasts
// (1..64) and a pick of eight of the console's buttons that play a role
// somewhere (directions, A, B, X, Y, START, SELECT).
std::vector<ScriptStep> ButtonSteps(Bytes& bytes, int count);

}  // namespace vek::fuzz
