// Routes: a stage's solution written as moves ("right until x>=300", "jump",
// "left throw", "wait ground") and played against the stage itself, which
// turns it into a frame-exact input script for vek-replay. Writing the frame
// numbers of a solution by hand is slow; a route says what the player does
// and lets the stage decide when each move ends.
//
// One move per line; `#` starts a comment:
//   [right|left] [jump] [throw] [until CONDITION | for N]
// The direction is held for the whole move, jump and throw are pressed on its
// first frame (after a frame of release when the button is still down). A
// move without `until` or `for` lasts one frame. Conditions: x>=N, x<=N,
// y>=N, y<=N (the player's pixel position, y upward from the bottom edge),
// ground (standing), air, enemies<=N (counted enemies left), bonus (the bonus
// target caught). `wait ...` is a move without buttons. After the last move
// its direction stays held until the stage clears.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/headless.h"
#include "stagerun.h"

namespace vek::stages {

struct RouteMove {
  int line = 0;
  uint32_t direction = 0;  // button bits of RIGHT or LEFT, or 0
  bool jump = false;
  bool throwing = false;
  enum Until { ONE_FRAME, FRAMES, X_AT_LEAST, X_AT_MOST, Y_AT_LEAST, Y_AT_MOST, GROUND, AIR,
               ENEMIES_AT_MOST, BONUS } until = ONE_FRAME;
  int32_t value = 0;
  std::string text;
};

// Parses a route; false with a message naming the line on a bad one.
bool ParseRoute(const std::string& text, std::vector<RouteMove>& moves, std::string& error);

// What playing a route gave: the script it became, the outcome, and a note
// per move (the frames it took and where it left the player), or the error
// that stopped it (a condition not met within `patience` frames).
struct RouteResult {
  std::vector<ScriptStep> script;
  PlayOutcome outcome;
  std::vector<std::string> notes;
  std::string error;
};
RouteResult PlayRoute(int set, int stage, const std::vector<RouteMove>& moves,
                      uint32_t patience = 3000);

}  // namespace vek::stages
