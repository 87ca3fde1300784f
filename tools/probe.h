// Cheap play for stage authors: a family of input scripts that anyone could
// mash out without looking at the stage (hold a direction, tap at a rhythm,
// alternate, throw then walk, random button mashing), and a solution script
// with each one of its throws left out. A stage that one of these clears does
// not ask for the idea it was built around.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/headless.h"
#include "stagerun.h"

namespace vek::stages {

struct ProbeOptions {
  uint32_t frames = 1875;  // frames of play per script: 30 s at 62.5 frames a second
  int rhythmStep = 8;      // tapping rhythms 8, 8 + step, ... up to 128 frames
  int seeds = 32;          // random mashing scripts, seeds firstSeed, firstSeed + 1, ...
  uint32_t firstSeed = 1;
};

struct ProbeScript {
  std::string name;
  std::vector<ScriptStep> steps;  // frame numbers count frames of play
  // From frame periodStart on the buttons repeat every `period` frames
  // (0: they never settle into a cycle).
  uint32_t periodStart = 0;
  uint32_t period = 0;
};

// The family, in a fixed order; the same options give the same scripts.
std::vector<ProbeScript> ProbeFamily(const ProbeOptions& options);

// A script as play input that gives up early once play is caught in a loop:
// when the buttons repeat every `period` frames and the world after a period
// is exactly the world a period before, nothing new can happen any more.
class ProbeInput : public ScriptInput {
 public:
  explicit ProbeInput(const ProbeScript& script) : ScriptInput(script.steps), script_(script) {}
  uint32_t Buttons(uint32_t frame) override;
  bool Over() const override { return looped_; }

 private:
  const ProbeScript& script_;
  uint64_t lastHash_ = 0;
  bool looped_ = false;
};

// What decides the rest of an attempt: the player (but not what only its
// drawing keeps), the map objects, the shots, the enemies, the stage state.
// The clock and the throw count only count; the dust and sparks only show.
uint64_t PlayStateHash();

// One press of the throw button in a script: the steps from `first` to
// `last` hold it, the step before does not.
struct ThrowPress {
  uint32_t frame;  // the frame of play the press starts from
  size_t first;
  size_t last;
};
std::vector<ThrowPress> ThrowPresses(const std::vector<ScriptStep>& steps);
// The script with one press of the throw button left out.
std::vector<ScriptStep> WithoutPress(std::vector<ScriptStep> steps, const ThrowPress& press);

}  // namespace vek::stages
