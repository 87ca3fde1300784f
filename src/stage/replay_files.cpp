/*
 * Builds replay file paths from kind, set and stage, and tests whether a record replay can be read
 * by reading its first byte through that same path builder.
 */
#include "stage/replay_files.h"

#include <cstdint>
#include <cstdio>

#include "core/config.h"
#include "core/files.h"

namespace vek {

std::string ReplayFileName(int kind, long long set, long long stage) {
  static const char* const FORMATS[] = {
      "replay/%lld/replay_data_%lld.dat",
      "replay/%lld/replay_data_j%lld.dat",
      "replay/%lld/replay_data_w_%lld.dat",
  };
  // A kind outside 0..2 falls back to the time-record name, so the table index stays in range.
  const char* format = FORMATS[(kind >= 0 && kind <= 2) ? kind : 0];
  char name[96];
  std::snprintf(name, sizeof name, format, set, stage);
  return name;
}

namespace {

int ReplayExists(int kind) {
  // An altSet of 1 picks folder 2, any other value folder 1.
  const int set = ConfigBlock[cfg::altSet] == 1 ? 2 : 1;
  uint8_t scratch[4] = {};
  return ReadFileBytes(ReplayFileName(kind, set, ConfigBlock[cfg::menuStage]).c_str(), scratch,
                       1) == 0
             ? 1
             : 0;
}

}  // namespace

int TimeReplayExists() { return ReplayExists(REPLAY_TIME_RECORD); }

int ThrowReplayExists() { return ReplayExists(REPLAY_THROW_RECORD); }

}  // namespace vek
