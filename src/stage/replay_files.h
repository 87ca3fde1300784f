// Names of the replay files of a stage, and the title's tests for them.
#pragma once

#include <string>

namespace vek {

enum ReplayFileKind : int {
  REPLAY_TIME_RECORD = 0,   // "replay/%d/replay_data_%d.dat"
  REPLAY_THROW_RECORD = 1,  // "replay/%d/replay_data_j%d.dat"
  REPLAY_LAST_CLEAR = 2,    // "replay/%d/replay_data_w_%d.dat"
};

constexpr int REPLAY_WORDS = 36000;
constexpr int REPLAY_BYTES = REPLAY_WORDS * 4;

std::string ReplayFileName(int kind, long long set, long long stage);

// 1 when the time-record (throw-record) replay of menuStage in the set that
// altSet chooses can be read, else 0.
int TimeReplayExists();
int ThrowReplayExists();

}  // namespace vek
