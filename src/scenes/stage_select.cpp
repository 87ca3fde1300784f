// The stage select scene: all fifty stages of the current map set as five
// groups of ten, each marked with how many of its three goals are met, and
// the records and targets of the highlighted stage. Every stage is open.
#include <cstdint>

#include "core/audio.h"
#include "core/bounds.h"
#include "core/config.h"
#include "core/files.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "scenes/menu_common.h"
#include "scenes/scenes.h"

namespace vek {

// Set to 1 by StageSelectInit and cleared by Leave. RunSceneLoop gets its address, so leaving only
// marks the scene as finished and the rest of the current update still runs.
int stageSelectRunning = 0;
// 0..9 are the stages of the group, 10 is BACK_ROW.
int selRow = 0;
int selGroup = 0;
// Shares its word layout with the records in ConfigBlock, so one RecordWord index finds both a
// record and its target.
int32_t targetTable[CONFIG_WORDS];

namespace {

constexpr int BACK_ROW = 10;
constexpr int LAST_GROUP = 4;

// Group 2, row 4 gives stage 25. On BACK_ROW the result would be the next group's first stage, or
// 51 in the last group, so callers rule that row out first.
int HighlightedStage() { return 10 * selGroup + selRow + 1; }

struct Goals {
  bool time;
  bool throws;
  bool bonus;
  int Count() const { return (time ? 1 : 0) + (throws ? 1 : 0) + (bonus ? 1 : 0); }
};

// A goal counts as met when the record is not worse than the target.
Goals GoalsOf(int stage) {
  const long long timeWord = RecordWord(cfg::bestTimeBase, MenuRecordSet(), stage);
  const long long throwWord = RecordWord(cfg::bestThrowsBase, MenuRecordSet(), stage);
  Goals goals;
  // Lower is better and a tie meets the goal.
  goals.time = ConfigWord(timeWord) <= ReadAt(targetTable, timeWord);
  goals.throws = ConfigWord(throwWord) <= ReadAt(targetTable, throwWord);
  // The bonus has no target; any nonzero record meets it.
  goals.bonus = CurrentRecord(cfg::bonusRecordBase, stage) != 0;
  return goals;
}

void Leave(int scene) {
  SceneId = scene;
  stageSelectRunning = 0;
}

void StartSelectedStage() {
  // Must come before BuildSelectWork, which fills the cleared block.
  ClearWorkBlock();
  BuildSelectWork();
  // With -1, TitleInit keeps menuStage, which BuildSelectWork has just set to the highlighted
  // stage.
  ConfigBlock[cfg::resumeStage] = -1;
  ConfigBlock[cfg::fromStageSelect] = 1;
  ConfigBlock[cfg::musicFromMenu] = 1;
  ConfigBlock[cfg::seriesMode] = 0;
  ConfigBlock[cfg::replayPlayback] = 0;
  ConfigBlock[cfg::viewerMode] = 0;
  WriteStartFiles();
  ConfigBlock[cfg::returnMode] = 4;
  Leave(SCENE_STAGE);
}

// Steps value by delta within 0..last, wrapping at both ends.
void Wrap(int& value, int delta, int last) {
  PlaySe(SE_SELECT);
  // An overshoot lands on the opposite end and is not carried over, which suits the single steps
  // used here: row 10 plus 1 gives 0.
  value += delta;
  if (value < 0) {
    value = last;
  } else if (value > last) {
    value = 0;
  }
}

void DrawSparkles(int medalY) {
  // Alternates between two pictures every 10 counts: bgScroll 25 gives 64, 35 gives 74.
  const int sx = 64 + 10 * ((bgScroll / 10) % 2);
  DrawImagePart(3, 10, medalY + 4, sx, 210, 10, 14);
  DrawImagePart(3, 40, medalY + 14, sx, 210, 10, 14);
}

// A goal's medal at (0, y) from source x medalX when met, else the empty one.
void DrawGoal(bool met, int y, int medalX) {
  if (met) {
    DrawImagePart(3, 0, y, medalX, 264, 64, 64);
    DrawSparkles(y);
  } else {
    DrawImagePart(3, 0, y, 0, 200, 64, 64);
  }
}

void DrawHighlightedStage() {
  const int stage = HighlightedStage();
  DrawDigitsPadded(selGroup + 1, 1, 348, 270, 18, 0, 0, 20, 16);
  DrawDigitsPadded(stage, 2, 384, 270, 18, 0, 0, 20, 16);
  DrawMenuCursor(3, 128 * selGroup, 64 + 16 * selRow);

  const long long timeWord = RecordWord(cfg::bestTimeBase, MenuRecordSet(), stage);
  const long long throwWord = RecordWord(cfg::bestThrowsBase, MenuRecordSet(), stage);
  DrawPackedTime(ConfigWord(timeWord), {380, 440, 500}, 296, 18, 20, 16);
  DrawDigits(ConfigWord(throwWord), 3, 360, 356, 18, 0, 0, 20, 16);
  DrawPackedTime(ReadAt(targetTable, timeWord), {380, 440, 500}, 312, 18, 20, 16);
  DrawDigits(ReadAt(targetTable, throwWord), 3, 360, 372, 18, 0, 0, 20, 16);

  const Goals goals = GoalsOf(stage);
  DrawGoal(goals.time, 276, 0);
  DrawGoal(goals.throws, 340, 64);
  DrawImagePart(18, 380, 428, 0, goals.bonus ? 352 : 336, 400, 16);
  DrawGoal(goals.bonus, 404, 128);
}

}  // namespace

void BuildSelectWork() {
  // Set first, because BuildStartWork is not passed a stage.
  ConfigBlock[cfg::menuStage] = HighlightedStage();
  BuildStartWork();
}

void StageSelectInit() {
  stageSelectRunning = 1;
  bgScroll = 0;
  cursorAnim = 0;
  for (int32_t& word : targetTable) {
    word = 0;
  }
  // A settings file may name a stage outside the grid; open on the nearest.
  int stage = ConfigBlock[cfg::menuStage];
  stage = stage < 1 ? 1 : (stage > STAGE_COUNT ? STAGE_COUNT : stage);
  // Stage 25 gives row 4 of group 2. Multiples of ten need the correction below: 30 would give row
  // -1 of group 3 and becomes row 9 of group 2.
  selRow = stage % 10 - 1;
  selGroup = stage / 10;
  if (stage % 10 == 0) {
    selRow = 9;
    selGroup = stage / 10 - 1;
  }
  const ImageFile images[] = {
      {1, "image/title/title_qirelo.bmp", 1}, {2, "image/title/stageselect.bmp", 1},
      {3, "image/title/scl.bmp", 1},          {5, "image/title/potion_bak.bmp", 0},
      {6, "image/player/cutin.bmp", 1},       {7, LogoPicture(), 1},
      {10, "image/title/title3.bmp", 1},      {18, "image/sys/fonts3.bmp", 1},
      {109, "image/sys/waku.bmp", 1},
  };
  LoadImages(images);
  ReadTargetTable(targetTable);
  // The title sets this flag before coming here, and its exit leaves the music playing, so the
  // track is not started again. Clearing the flag afterwards limits it to one entry.
  if (ConfigBlock[cfg::musicFromMenu] == 0) {
    PlayMusic(0);
  }
  ConfigBlock[cfg::musicFromMenu] = 0;
}

void StageSelectUpdate() {
  if (KeyPressed(KEY_UP)) {
    Wrap(selRow, -1, BACK_ROW);
  } else if (KeyPressed(KEY_DOWN)) {
    Wrap(selRow, +1, BACK_ROW);
  }
  // Tested apart from Up and Down, so both directions can step in one update. The group also
  // changes on BACK_ROW, where it shows only once the cursor is back on a stage.
  if (KeyPressed(KEY_LEFT)) {
    Wrap(selGroup, -1, LAST_GROUP);
  } else if (KeyPressed(KEY_RIGHT)) {
    Wrap(selGroup, +1, LAST_GROUP);
  }
  if (DecidePressed()) {
    if (selRow == BACK_ROW) {
      Leave(SCENE_TITLE);
    } else {
      StartSelectedStage();
      // Without this return, Cancel in the same update would replace SCENE_STAGE with the title
      // after the start files were written.
      return;
    }
  }
  if (CancelPressed()) {
    Leave(SCENE_TITLE);
  }
}

void StageSelectDraw() {
  ClearScreen();
  StepCounter(bgScroll, 100);
  StepCounter(cursorAnim, 39);
  DrawTiledBackground(5, 900, 700);
  for (int g = 0; g <= LAST_GROUP; ++g) {
    for (int r = 0; r < 10; ++r) {
      // Zero to three goals met select the strip at source y 144, 158, 172 or 186.
      const int k = GoalsOf(10 * g + r + 1).Count();
      DrawImagePart(3, 30 + 128 * g, 64 + 16 * r, 0, 144 + 14 * k, 82, 14);
    }
  }
  DrawImage(2, 0, 0);
  if (selRow == BACK_ROW) {
    DrawMenuCursor(3, 256, 232);
  } else {
    DrawHighlightedStage();
  }
  ReadInput();
}

void StageSelectExit() {
  FreeAllImages();
  // TitleInit starts the music itself, so going back there is not silent.
  StopMusic(0);
}

void StageSelectSceneLoop() {
  RunSceneLoop({StageSelectInit, StageSelectUpdate, StageSelectDraw, StageSelectExit,
                &stageSelectRunning, true});
}

}  // namespace vek
