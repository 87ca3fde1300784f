// The screens that run on top of the drawn stage: the stage-start wipe, the
// pause menu, the map viewer and the result screen with records and replays.
#include "core/audio.h"
#include "core/bounds.h"
#include "core/config.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "stage/stage.h"

namespace vek {

namespace {

constexpr int INTRO_FRAMES = 180;
constexpr int RESULT_CONFIRM_FRAME = 180;
constexpr int GLIDE_FRAMES = 100;
constexpr int GLIDE_TO_X = 300;
constexpr int GLIDE_TO_Y = 220;
constexpr int MEDAL_SRC_Y = 328;

enum PauseItem : int32_t { PAUSE_RESUME = 0, PAUSE_RETRY = 1, PAUSE_QUIT = 2 };

// Every square of the 20 x 15 grid, centred in its 32-pixel cell.
void DrawWipeGrid(int off, int size) {
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 15; ++j) {
      DrawImagePart(72, off + 32 * i, off + 32 * j, 0, 0, size, size);
    }
  }
}

void DrawTimeFields(int32_t t, int y, int minutesY) {
  DrawDigitsPadded(DigitPair(t, 1), 2, 500, y, 18, 0, 0, 20, 16);
  DrawDigitsPadded(DigitPair(t, 100), 2, 440, y, 18, 0, 0, 20, 16);
  DrawDigitsPadded(DigitPair(t, 10000), 2, 380, minutesY, 18, 0, 0, 20, 16);
}

// One coordinate of the glide: the offset shrinks to 0 over the frames left.
// A start too far away for the step divisor is treated like one at the goal.
int32_t GlideCoordinate(int32_t goal, int32_t from, int32_t left) {
  const long long distance = static_cast<long long>(goal) - from;
  const long long divisor = distance == 0 ? 0 : 10000 / distance;
  if (divisor == 0) {
    return goal;
  }
  return ClampToInt32(goal - (static_cast<long long>(left) * 100) / divisor);
}

int32_t StageTarget(int base) { return ReadAt(targets, StageRecordWord(base)); }

void DrawBottomLine(int32_t best) {
  DrawImagePart(18, 100, 460, 0, 16, 200, 16);
  DrawImagePart(18, 10, 460, 0, 32, 200, 16);
  DrawImagePart(18, 400, 460, 0, 16, 200, 16);
  DrawImagePart(18, 310, 460, 0, 48, 200, 16);
  DrawDigitsPadded(stageClock.frames, 2, 220, 460, 18, 0, 0, 20, 16);
  DrawDigitsPadded(stageClock.seconds, 2, 160, 460, 18, 0, 0, 20, 16);
  DrawDigitsPadded(stageClock.minutes, 2, 100, 460, 18, 0, 0, 20, 16);
  DrawDigitsPadded(DigitPair(best, 1), 2, 520, 460, 18, 0, 0, 20, 16);
  DrawDigitsPadded(DigitPair(best, 100), 2, 460, 460, 18, 0, 0, 20, 16);
  DrawDigitsPadded(DigitPair(best, 10000), 2, 400, 460, 18, 0, 0, 20, 16);
}

void DrawResultPanel(int32_t packedTime) {
  const int32_t targetTime = StageTarget(200);
  const int32_t targetThrows = StageTarget(300);
  DrawImage(74, 0, 0);
  // A target is met by an equal or smaller value.
  if (targetTime >= packedTime) {
    DrawImagePart(61, 40, 276, 0, MEDAL_SRC_Y, 40, 40);
  }
  if (targetThrows >= throwCount) {
    DrawImagePart(61, 40, 308, 0, MEDAL_SRC_Y, 40, 40);
  }
  DrawTimeFields(targetTime, 292, 290);
  DrawDigits(targetThrows, 2, 380, 324, 18, 0, 0, 20, 16);
  DrawTimeFields(packedTime, 276, 276);
  DrawDigits(throwCount, 2, 380, 308, 18, 0, 0, 20, 16);
  if (bonusTaken == 1) {
    DrawImagePart(18, 380, 340, 0, 352, 400, 16);
    DrawImagePart(61, 40, 340, 0, MEDAL_SRC_Y, 40, 40);
  } else {
    DrawImagePart(18, 380, 340, 0, 336, 400, 16);
  }
  DrawBottomLine(ConfigWord(StageRecordWord(cfg::bestTimeBase)));
}

// Advances stageNo by one; a stored number at the top of the range stays put.
void NextStage() {
  if (stageNo < INT32_MAX) {
    stageNo += 1;
  }
}

// The last-clear replay, and the records this attempt beat with their replays.
void StoreResult(int32_t packedTime) {
  const long long timeWord = StageRecordWord(cfg::bestTimeBase);
  const long long throwsWord = StageRecordWord(cfg::bestThrowsBase);
  SaveLastReplay();
  if (ConfigWord(timeWord) > packedTime) {
    SetConfigWord(timeWord, packedTime);
    SaveRecordReplay(0);
  }
  if (ConfigWord(throwsWord) > throwCount) {
    SetConfigWord(throwsWord, throwCount);
    SaveRecordReplay(1);
  }
  if (bonusTaken == 1) {
    SetConfigWord(StageRecordWord(cfg::bonusRecordBase), 1);
  }
}

void FinishResult(int32_t packedTime) {
  int32_t* c = ConfigBlock;
  if (c[cfg::replayPlayback] == 1) {
    if (c[cfg::fromStageSelect] != 0) {
      c[cfg::returnMode] = 1;
      SceneId = SCENE_STAGE_SELECT;
    } else {
      NextStage();
    }
    if (c[cfg::replaySingle] == 1 || worldNo == 0) {
      SceneId = SCENE_TITLE;
      c[cfg::returnMode] = 1;
    }
  } else {
    // A stage without a counted enemy clears in its first frame: that is no
    // result to keep (it would stand as an unbeatable record).
    if (countedEnemyPlaced == 1) {
      StoreResult(packedTime);
    }
    if (c[cfg::fromStageSelect] != 0) {
      SceneId = SCENE_STAGE_SELECT;
      c[cfg::returnMode] = 1;
    } else {
      NextStage();
      c[cfg::menuStage] = stageNo;
    }
    if (c[cfg::highestStage] < stageNo) {
      c[cfg::highestStage] = stageNo;
    }
  }
  StageState = STAGE_END;
}

}  // namespace

void DrawStageIntro() {
  stageSeq.timer += 1;
  const int32_t t = stageSeq.timer;
  DrawWipeGrid(t < 16 ? t : 16, 32 - 2 * t > 0 ? 32 - 2 * t : 0);
  DrawImagePart(71, 180, 160, 0, 0, 400, 60);
  if (t >= 120) {
    DrawImagePart(71, 300, 280, 0, 128, 400, 60);
    if (t >= INTRO_FRAMES) {
      stageSeq.timer = 0;
      StageState = STAGE_PLAY;
      return;
    }
  } else if (t >= 60) {
    DrawImagePart(71, 260, 280, 0, 64, 400, 60);
  }
  if (t >= 2 && (DebugStageProduction != 0 || ConfigBlock[cfg::skipIntro] != 0)) {
    stageSeq.timer = 0;
    StageState = STAGE_PLAY;
  }
}

void UpdatePauseMenu() {
  int32_t& cursor = stageSeq.timer;
  if (KeyPressed(KEY_UP)) {
    PlaySe(SE_SELECT);
    cursor = cursor <= PAUSE_RESUME ? PAUSE_QUIT : cursor - 1;
  } else if (KeyPressed(KEY_DOWN)) {
    PlaySe(SE_SELECT);
    cursor = cursor >= PAUSE_QUIT ? PAUSE_RESUME : cursor + 1;
  }
  if (DecidePressed()) {
    if (cursor == PAUSE_RESUME) {
      requestedState = STAGE_PLAY;
      ConsumePress(BUTTON_B);
    } else if (cursor == PAUSE_RETRY) {
      ConfigBlock[cfg::keepMusic] = 1;
      requestedState = STAGE_END;
    } else {
      SceneId = ConfigBlock[cfg::fromStageSelect] != 0 ? SCENE_STAGE_SELECT : SCENE_TITLE;
      requestedState = STAGE_END;
    }
  }
  // Cancel closes the menu even over a choice made this frame; what that
  // choice set stays set. The press that closed the menu is used up: with Y
  // still down the first frame of play must not throw.
  if (CancelPressed()) {
    requestedState = STAGE_PLAY;
    ConsumePress(BUTTON_Y);
  }
}

void DrawPauseMenu() {
  DrawImagePart(61, 260, 192 + 32 * stageSeq.timer, 16 * (stageSeq.blink / 10), 0, 16, 16);
  DrawImage(60, 160, 120);
  stageSeq.blink = stageSeq.blink >= 39 ? 0 : stageSeq.blink + 1;
}

void UpdateMapViewer() {
  if (KeyPressed(KEY_LEFT) && stageNo > 1) {
    PlaySe(SE_SELECT);
    StageState = STAGE_END;
    stageNo -= 1;
    if (stageNo == 10 || stageNo == 20 || stageNo == 30 || stageNo == 40) {
      PlayMusic(StageGroup());
    }
  }
  if (KeyPressed(KEY_RIGHT) && stageNo < STAGE_COUNT) {
    PlaySe(SE_SELECT);
    StageState = STAGE_END;
    stageNo += 1;
    if (stageNo == 1 || stageNo == 11 || stageNo == 21 || stageNo == 31 || stageNo == 41) {
      PlayMusic(StageGroup());
    }
  }
  if (player.x < 0) {
    player.x = 0;
  } else if (player.x > MAP_PIXEL_WIDTH - 32) {
    player.x = MAP_PIXEL_WIDTH - 32;
  }
  if (player.y < 0) {
    player.y = 0;
  } else if (player.y > MAP_PIXEL_HEIGHT - 32) {
    player.y = MAP_PIXEL_HEIGHT - 32;
  }
  if (DecidePressed() || CancelPressed()) {
    SceneId = SCENE_TITLE;
    StageState = STAGE_END;
  }
}

void UpdateStageResult() {
  if (stageSeq.timer == 0) {
    stageSeq.glideLeft = GLIDE_FRAMES;
    stageSeq.glideFromX = player.x;
    stageSeq.glideFromY = player.y;
  }
  const int32_t packedTime = PackTime(stageClock.minutes, stageClock.seconds, stageClock.frames);
  stageClock.packedTime = packedTime;
  const int32_t f = stageSeq.timer;
  stageSeq.timer = f + 1;

  // The wipe closes from the cell centres and covers the view from f = 155.
  const int32_t d = f - 139;
  if (d >= 0) {
    DrawWipeGrid(16 - d > 0 ? 16 - d : 0, 2 * d < 32 ? 2 * d : 32);
  }
  if (worldNo != 0) {
    DrawImagePart(18, 64, 260, 0, 80, 200, 16);
    DrawDigits(stageNo, 2, 184, 260, 18, 0, 0, 20, 16);
  }

  // Records are beaten only by a strictly smaller value.
  bool recordShown = false;
  if (ConfigBlock[cfg::replayPlayback] == 0) {
    if (ConfigWord(StageRecordWord(cfg::bestThrowsBase)) > throwCount) {
      DrawImage(69, 0, 0);
      recordShown = true;
    }
    if (ConfigWord(StageRecordWord(cfg::bestTimeBase)) > packedTime) {
      DrawImage(68, 0, 0);
      recordShown = true;
    }
  }
  if (!recordShown) {
    DrawImage(73, 0, 0);
    DrawImagePart(71, 180, 360, 0, 192, 400, 64);
  }
  if (f == 0) {
    SetMusicVolume(10);
    const long long group = (static_cast<long long>(stageNo) - 1) / 10;
    const long long jingle = (recordShown ? SE_RECORD_JINGLE : SE_CLEAR_JINGLE) + group;
    PlaySe(ClampToInt32(jingle));
  }
  if (worldNo != 0) {
    DrawResultPanel(packedTime);
  }

  if (stageSeq.glideLeft > 0) {
    stageSeq.glideLeft -= 1;
    const int32_t g = stageSeq.glideLeft;
    player.x = GlideCoordinate(GLIDE_TO_X, stageSeq.glideFromX, g);
    player.y = GlideCoordinate(GLIDE_TO_Y, stageSeq.glideFromY, g);
  }
  if (stageSeq.glideLeft == 0) {
    player.x = GLIDE_TO_X;
    player.y = GLIDE_TO_Y;
  }

  if (stageSeq.timer > RESULT_CONFIRM_FRAME - 1) {
    stageSeq.timer = RESULT_CONFIRM_FRAME;
    DrawImagePart(18, 360, 228, 0, 400, 200, 32);
    if (DecidePressed()) {
      FinishResult(packedTime);
    }
  }
  if (DebugStageProduction != 0 && stageSeq.timer > 1 && StageState != STAGE_END) {
    FinishResult(packedTime);
  }

  if (player.state != PLAYER_CLEAR) {
    player.state = PLAYER_CLEAR;
    player.animTick = 0;
    player.animFrame = 0;
  }
}

}  // namespace vek
