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
};

// The family, in a fixed order; the same options give the same scripts.
std::vector<ProbeScript> ProbeFamily(const ProbeOptions& options);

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
