/*
 * Holds the settings block and the transfer block and moves each to and from files as whole arrays
 * of words. LoadSettings builds the settings in layers, where later ones win: defaults, the words
 * the save file holds, one fixed value, and then the debug switches, which live outside the block.
 * For indices computed from file data, RecordWord gives a word number or -1, and ConfigWord and
 * SetConfigWord accept either.
 */
#include "core/config.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/bounds.h"
#include "core/files.h"

namespace vek {

int32_t ConfigBlock[CONFIG_WORDS];
int32_t WorkBlock[CONFIG_WORDS];
int DebugDisp = 0;
int DebugStageProduction = 0;

namespace {

constexpr int32_t DEFAULT_KEY_MAP[12] = {0, 4, 2, 6, 15, 13, 14, 12, 10, 11, 8, 9};

void FillDefaults() {
  ClearConfig();
  for (int i = 0; i < 12; ++i) {
    ConfigBlock[i] = DEFAULT_KEY_MAP[i];
  }
  ConfigBlock[cfg::masterVolume] = 128;
  ConfigBlock[cfg::musicFromMenu] = 1;
  ConfigBlock[cfg::keepMusic] = 1;
  ConfigBlock[111] = 59;
  ConfigBlock[112] = 59;
  ConfigBlock[113] = 99;
  ConfigBlock[cfg::menuStage] = 1;
  ConfigBlock[cfg::highestStage] = 1;
  ConfigBlock[cfg::resumeStage] = -1;
  ConfigBlock[137] = 1595959;
  ConfigBlock[138] = 999;
  // Covers both record sets: bestTimeBase 200 plus set * 50 plus stage runs from 201 (set 0, stage
  // 1) to 300 (set 1, stage 50).
  for (int w = 201; w <= 300; ++w) {
    ConfigBlock[w] = DEFAULT_BEST_TIME;
  }
  for (int w = 301; w <= 400; ++w) {
    ConfigBlock[w] = DEFAULT_BEST_THROWS;
  }
}

}  // namespace

int32_t ConfigWord(long long index) { return ReadAt(ConfigBlock, index); }

void SetConfigWord(long long index, int32_t value) { WriteAt(ConfigBlock, index, value); }

// The range check keeps one table from reaching into the next: base 200, set 1, stage 50 gives
// 300, and a stage 51 would land on 301, the first best-throws word.
long long RecordWord(int base, long long recordSet, long long stage) {
  if (recordSet < 0 || recordSet > 1 || stage < 1 || stage > 50) {
    return -1;
  }
  return base + recordSet * 50 + stage;
}

void ClearConfig() { std::memset(ConfigBlock, 0, sizeof ConfigBlock); }

int ReadConfig(const char* path) { return ReadFileWords(path, ConfigBlock, CONFIG_WORDS); }

int WriteConfig(const char* path) { return WriteFileWords(path, ConfigBlock, CONFIG_WORDS); }

void ClearWorkBlock() { std::memset(WorkBlock, 0, sizeof WorkBlock); }

int ReadWorkBlock(const char* path) { return ReadFileWords(path, WorkBlock, CONFIG_WORDS); }

int WriteWorkBlock(const char* path) { return WriteFileWords(path, WorkBlock, CONFIG_WORDS); }

int ReadTargetTable(int32_t* words) {
  const int result = ReadFileWords("save/target", words, CONFIG_WORDS);
  if (result != 0) {
    ReportFileProblem("save/target", "target table missing: no target can be met");
  }
  return result;
}

// The first line containing key anywhere decides, even if it has no '='. Digits must follow the
// '=' directly: "DebugDisp=12x" gives 12, "DebugDisp= 1" gives 0. A missing file or key also gives
// 0.
int ReadDebugSwitch(const char* path, const char* key) {
  FILE* f = std::fopen(path, "r");
  if (f == nullptr) {
    return 0;
  }
  char line[256];
  int result = 0;
  // A line longer than the buffer arrives in pieces, each handled as a line.
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strstr(line, key) == nullptr) {
      continue;
    }
    const char* eq = std::strchr(line, '=');
    if (eq != nullptr) {
      // Digits up to the first non-digit; a value too large saturates.
      long long value = 0;
      for (const char* p = eq + 1; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Capping after each digit also keeps the next multiplication by ten within long long,
        // however many digits follow.
        if (value > INT_MAX) {
          value = INT_MAX;
        }
      }
      result = static_cast<int>(value);
    }
    break;
  }
  std::fclose(f);
  return result;
}

void LoadSettings() {
  // Words that the file does not hold whole (a short or empty file) keep
  // their defaults: zeros there would leave no control and no sound.
  FillDefaults();
  static int32_t stored[CONFIG_WORDS];
  int held = 0;
  // Read into a spare block because a file ending inside a word would change that word in part. A
  // 10-byte file holds 2 whole words, so only those two replace defaults.
  if (ReadFileWords("save/config", stored, CONFIG_WORDS, &held) == 0) {
    std::memcpy(ConfigBlock, stored, static_cast<size_t>(held) * sizeof stored[0]);
  }
  // Set after the copy, so it overrides whatever the file stored.
  ConfigBlock[cfg::highestStage] = 50;
  DebugDisp = ReadDebugSwitch("debug.txt", "DebugDisp");
  DebugStageProduction = ReadDebugSwitch("debug.txt", "DebugStageProduction");
}

}  // namespace vek
