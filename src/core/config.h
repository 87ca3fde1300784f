// The settings block that outlives every scene (key map, volume, play clock,
// hand-over words between scenes, records), the transfer block for progress
// files, and the debug switches read from "debug.txt".
#pragma once

#include <cstdint>

namespace vek {

constexpr int CONFIG_WORDS = 1024;

extern int32_t ConfigBlock[CONFIG_WORDS];
extern int32_t WorkBlock[CONFIG_WORDS];

extern int DebugDisp;
extern int DebugStageProduction;

// Key-map roles: ConfigBlock words 0..6 hold the button that plays each role.
enum KeyRole : int {
  KEY_UP = 0,
  KEY_DOWN = 1,
  KEY_LEFT = 2,
  KEY_RIGHT = 3,
  KEY_ATTACK = 4,
  KEY_JUMP = 5,
  KEY_PAUSE = 6,
};

// Named ConfigBlock words.
namespace cfg {
constexpr int returnMode = 40;
constexpr int masterVolume = 60;
constexpr int displayScale = 61;
constexpr int musicFromMenu = 70;
constexpr int keepMusic = 71;
constexpr int endingSeen = 100;
constexpr int playFrames = 107;
constexpr int playSeconds = 108;
constexpr int playMinutes = 109;
constexpr int playHours = 110;
constexpr int menuStage = 120;
constexpr int highestStage = 121;
constexpr int playerLook = 122;
constexpr int resumeStage = 123;
constexpr int replaySingle = 124;
constexpr int replayKind = 125;
constexpr int altSet = 126;
constexpr int seriesMode = 127;
constexpr int viewerMode = 128;
constexpr int fromStageSelect = 129;
constexpr int pictureSet = 131;
constexpr int replayPlayback = 132;
constexpr int upJumps = 133;
constexpr int skipIntro = 134;
constexpr int seriesMisses = 136;
constexpr int bestTimeBase = 200;     // + recordSet * 50 + stage
constexpr int bestThrowsBase = 300;   // + recordSet * 50 + stage
constexpr int bonusRecordBase = 400;  // + recordSet * 50 + stage
}  // namespace cfg

constexpr int32_t DEFAULT_BEST_TIME = 1105959;  // 10:59:59 packed
constexpr int32_t DEFAULT_BEST_THROWS = 99;

// Bounds-checked word access for indices computed from file data.
int32_t ConfigWord(long long index);
void SetConfigWord(long long index, int32_t value);

// Record word of stage (1..50) in record set (0 or 1): the table base plus
// set * 50 + stage. Out-of-range stages or sets give -1 (no word), which
// ConfigWord reads as 0 and SetConfigWord ignores.
long long RecordWord(int base, long long recordSet, long long stage);

void ClearConfig();
int ReadConfig(const char* path);
int WriteConfig(const char* path);
void ClearWorkBlock();
int ReadWorkBlock(const char* path);
int WriteWorkBlock(const char* path);
// Reads "save/target", the stages' target table (1024 words), into words;
// a missing table is reported, and leaves words as they were.
int ReadTargetTable(int32_t* words);

int ReadDebugSwitch(const char* path, const char* key);
void LoadSettings();

}  // namespace vek
