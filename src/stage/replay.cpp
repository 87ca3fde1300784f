// The input log: one decimal-packed word of held keys per frame of play,
// recorded in every attempt, played back in replay mode, saved after a clear.
#include "core/config.h"
#include "core/files.h"
#include "core/input.h"
#include "stage/replay_files.h"
#include "stage/stage.h"

namespace vek {

int32_t ReplayLog[REPLAY_WORDS];
int32_t replayButtons[10];
int32_t replayFrame = 1;
int32_t replayLimit = REPLAY_WORDS;

namespace {

// Key flags of a log word, highest first, with the button they decode to.
struct ReplayFlag {
  int32_t value;
  int button;
};
constexpr ReplayFlag FLAGS[] = {
    {10000000, 7}, {1000000, 6}, {100000, 5}, {10000, 4}, {1000, 3}, {100, 2}, {10, 1}, {1, 0},
};

std::string CurrentReplayName(int kind) { return ReplayFileName(kind, worldNo, stageNo); }

void WriteLog(int kind) {
  // A failed write (no folder, full card) is ignored.
  WriteFileWords(CurrentReplayName(kind).c_str(), ReplayLog, REPLAY_WORDS);
}

}  // namespace

void RecordInputs() {
  int32_t v = 0;
  if (KeyHeld(KEY_LEFT)) {
    v += 1;
  } else if (KeyHeld(KEY_RIGHT)) {
    v += 10;
  }
  if (KeyHeld(KEY_UP)) {
    v += 100;
  } else if (KeyHeld(KEY_DOWN)) {
    v += 1000;
  }
  if (KeyHeld(KEY_ATTACK)) {
    v += 10000;
  }
  if (KeyHeld(KEY_JUMP)) {
    v += 100000;
  }
  if (KeyPressed(KEY_JUMP) || (KeyPressed(KEY_UP) && ConfigBlock[cfg::upJumps] == 1)) {
    v += 1000000;
  }
  ReplayLog[replayFrame] = v;
}

void PlaybackInputs() {
  for (int32_t& b : replayButtons) {
    b = 0;
  }
  int32_t w = ReplayLog[replayFrame];
  for (const ReplayFlag& f : FLAGS) {
    if (w >= f.value) {
      replayButtons[f.button] = 1;
      w -= f.value;
    }
  }
}

void StepReplay() {
  if (ConfigBlock[cfg::replayPlayback] == 0) {
    RecordInputs();
  } else {
    PlaybackInputs();
  }
  // A longer attempt keeps rewriting (or rereading) the last word.
  if (replayFrame < REPLAY_LAST_WORD) {
    ++replayFrame;
  }
}

int LoadReplay() {
  const int kind = ConfigBlock[cfg::replayKind] != 0 ? REPLAY_THROW_RECORD : REPLAY_TIME_RECORD;
  return ReadFileWords(CurrentReplayName(kind).c_str(), ReplayLog, REPLAY_WORDS) == 0 ? 1 : 0;
}

void SaveRecordReplay(int kind) { WriteLog(kind == 0 ? REPLAY_TIME_RECORD : REPLAY_THROW_RECORD); }

void SaveLastReplay() { WriteLog(REPLAY_LAST_CLEAR); }

}  // namespace vek
