// The stage scene's lifecycle: building the attempt, the per-state frame lists,
// the miss sequence, and leaving the scene.
#include <cstring>

#include "core/audio.h"
#include "core/config.h"
#include "core/frame.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "stage/stage.h"

namespace vek {

int32_t StageState = STAGE_END;
int32_t stageRunning = 0;
int32_t worldNo = 0;
int32_t stageWork[STAGE_WORK_WORDS];
int32_t& stageNo = stageWork[work::stageNo];
int32_t cameraX = 0;
int32_t cameraY = 0;
int32_t throwCount = 0;
int32_t enemyCount = 0;
int32_t bonusTaken = 0;
int32_t countedEnemyPlaced = 0;
int32_t requestedState = -1;
StageSeq stageSeq;
StageClock stageClock;
int32_t itemWork[ITEM_WORK_WORDS];
int32_t targets[TARGET_WORDS];
PlayerRecord player;

int32_t ClampToInt32(long long v) {
  if (v > INT32_MAX) {
    return INT32_MAX;
  }
  if (v < INT32_MIN) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(v);
}

int32_t StageGroup() { return ClampToInt32((static_cast<long long>(stageNo) + 9) / 10); }

int32_t RecordSet() { return worldNo == 2 ? 1 : 0; }

long long StageRecordWord(int base) { return RecordWord(base, RecordSet(), stageNo); }

int32_t PackTime(int32_t minutes, int32_t seconds, int32_t frames) {
  return ClampToInt32(1000000LL + minutes * 10000LL + seconds * 100LL + frames);
}

namespace {

// A start cell far outside the map is pulled in to a range in which the
// player's arithmetic cannot overflow; every real map is far inside it.
constexpr long long START_LIMIT = 1 << 20;

int32_t StartCoordinate(int32_t cell) {
  long long v = static_cast<long long>(cell) * CELL_SIZE;
  if (v > START_LIMIT) {
    v = START_LIMIT;
  }
  if (v < -START_LIMIT) {
    v = -START_LIMIT;
  }
  return static_cast<int32_t>(v);
}

void ClearStageVariables() {
  replayFrame = 1;
  replayLimit = 36000;
  stageRunning = 1;
  StageState = STAGE_INTRO;
  worldNo = 0;
  cameraX = 0;
  cameraY = 0;
  throwCount = 0;
  enemyCount = 0;
  bonusTaken = 0;
  countedEnemyPlaced = 0;
  requestedState = -1;
  std::memset(&player, 0, sizeof player);
  std::memset(&stageSeq, 0, sizeof stageSeq);
  std::memset(layer1, 0, sizeof layer1);
  std::memset(layer2, 0, sizeof layer2);
  std::memset(spawnLayer, 0, sizeof spawnLayer);
  std::memset(mapHeader, 0, sizeof mapHeader);
  std::memset(ObjectPool, 0, sizeof ObjectPool);
  std::memset(EnemyPool, 0, sizeof EnemyPool);
  for (ActorRecord& r : ShotPool) {
    r.fill(0);
  }
  for (ActorRecord& r : DustPool) {
    r.fill(0);
  }
  for (ActorRecord& r : SparkPool) {
    r.fill(0);
  }
  std::memset(itemWork, 0, sizeof itemWork);
  std::memset(stageWork, 0, sizeof stageWork);
  std::memset(&stageClock, 0, sizeof stageClock);
  std::memset(ReplayLog, 0, sizeof ReplayLog);
  std::memset(replayButtons, 0, sizeof replayButtons);
  std::memset(targets, 0, sizeof targets);
}

bool IsGroupStart(int32_t stage) {
  return stage == 1 || stage == 11 || stage == 21 || stage == 31 || stage == 41;
}

void PlaceStartPosition() {
  player.x = StartCoordinate(mapHeader[hdr::startColumn]);
  player.y = StartCoordinate(mapHeader[hdr::startRow]);
}

// The call list of each state, in order: earlier calls draw underneath later
// ones. Every list is followed by the frame's wait, present and input sample.
using FrameCall = void (*)();

constexpr FrameCall INTRO_CALLS[] = {
    DrawBackdrop, DrawTileLayer1, DrawTileLayer2, UpdateMapObjects, DrawLinkLines,   UpdateEnemies,
    DrawPlayer,   DrawEnemyCount, DrawHud,        DrawStageIntro,   DrawDebugValues,
};
constexpr FrameCall PLAY_CALLS[] = {
    UpdatePlayer,  DrawBackdrop,   DrawTileLayer1, DrawTileLayer2,  UpdateMapObjects,
    DrawLinkLines, UpdateEnemies,  DrawPlayer,     DrawDust,        UpdateShots,
    DrawSparks,    DrawEnemyCount, DrawHud,        DrawDebugValues, CheckPlayerDown,
    TakeRequestedState,
};
constexpr FrameCall VIEWER_CALLS[] = {
    UpdateMapViewer, DrawBackdrop,   DrawTileLayer1, DrawTileLayer2,  UpdateMapObjects,
    DrawLinkLines,   UpdateEnemies,  DrawPlayer,     DrawDust,        UpdateShots,
    DrawSparks,      DrawEnemyCount, DrawHud,        DrawDebugValues, CheckPlayerDown,
};
constexpr FrameCall CLEAR_CALLS[] = {
    DrawBackdrop, DrawTileLayer1, DrawTileLayer2, UpdateMapObjects,  DrawLinkLines, UpdateShots,
    DrawSparks,   DrawEnemyCount, DrawHud,        UpdateStageResult, DrawPlayer,    DrawDebugValues,
};
constexpr FrameCall MISS_CALLS[] = {
    DrawBackdrop,   DrawTileLayer1,   DrawTileLayer2,     UpdateMapObjects, DrawLinkLines,
    UpdateEnemies,  UpdatePlayerFall, DrawPlayer,         UpdateShots,      DrawSparks,
    DrawEnemyCount, DrawHud,          UpdateMissSequence, DrawDebugValues,
};
constexpr FrameCall PAUSE_CALLS[] = {
    UpdatePauseMenu, DrawBackdrop,   DrawTileLayer1, DrawTileLayer2, UpdateMapObjects,
    DrawLinkLines,   UpdateEnemies,  DrawPlayer,     DrawDust,       UpdateShots,
    DrawSparks,      DrawEnemyCount, DrawHud,        DrawPauseMenu,  DrawDebugValues,
    TakeRequestedState,
};

// Runs a whole list even when a call changes StageState on the way: the list
// was chosen when the frame began.
template <size_t N>
void RunFrame(const FrameCall (&calls)[N]) {
  for (FrameCall call : calls) {
    call();
  }
  WaitFrame();
  PresentFrame();
  ReadInput();
}

// Empties the pools an area change replaces and loads stage `stage` in place
// of the current one; the attempt (clock, throws, log, records) goes on.
void LoadArea(int32_t stage) {
  std::memset(ObjectPool, 0, sizeof ObjectPool);
  std::memset(EnemyPool, 0, sizeof EnemyPool);
  for (ActorRecord& r : ShotPool) {
    r.fill(0);
  }
  stageNo = stage;
  LoadLayer1(stage);
  LoadSpawnLayers(stage);
}

}  // namespace

void StageInit() {
  ClearStageVariables();
  LoadStageProgress();
  worldNo = stageWork[work::worldNo];
  ConfigBlock[cfg::menuStage] = stageNo;
  player.life = 1;

  // No layer 1: past the last stage of the set, so the ending (or the title
  // in playback) runs once the first frame ends the scene.
  if (LoadLayer1(stageNo) != 0) {
    SceneId = ConfigBlock[cfg::replayPlayback] == 1 ? SCENE_TITLE : SCENE_ENDING;
    StageState = STAGE_END;
  }
  PlaceStartPosition();
  if (ConfigBlock[cfg::viewerMode] != 0) {
    SpawnMapObject(1, player.x, player.y);
  }
  LoadSpawnLayers(stageNo);

  player.throwAngle = 90;
  player.safeX = player.x;
  player.safeY = player.y;
  player.state = PLAYER_STAND;
  player.vLevel = VLEVEL_GROUNDED;

  if (ConfigBlock[cfg::replayPlayback] == 1 && LoadReplay() == 0) {
    StageState = STAGE_END;
    SceneId = SCENE_TITLE;
    return;
  }
  SetMusicVolume(100);
  const int32_t group = StageGroup();
  if (ConfigBlock[cfg::musicFromMenu] == 1) {
    if (stageNo >= 1 && stageNo <= STAGE_COUNT) {
      PlayMusic(group);
    }
  } else if (ConfigBlock[cfg::viewerMode] == 0 && ConfigBlock[cfg::keepMusic] == 0 &&
             IsGroupStart(stageNo)) {
    PlayMusic(group);
  }
  ConfigBlock[cfg::musicFromMenu] = 0;
  ConfigBlock[cfg::keepMusic] = 0;
  LoadStageImages();
  if (ConfigBlock[cfg::viewerMode] != 0) {
    StageState = STAGE_VIEWER;
  }
}

void StageFrame() {
  switch (StageState) {
    case STAGE_INTRO:
      RunFrame(INTRO_CALLS);
      break;
    case STAGE_PLAY:
      RunFrame(PLAY_CALLS);
      break;
    case STAGE_VIEWER:
      RunFrame(VIEWER_CALLS);
      break;
    case STAGE_CLEAR:
      RunFrame(CLEAR_CALLS);
      break;
    case STAGE_MISS:
      RunFrame(MISS_CALLS);
      break;
    case STAGE_PAUSE:
      RunFrame(PAUSE_CALLS);
      break;
    default:
      // Leaving: no wait, present or input; the last frame shown stays the one before.
      ClearScreen();
      player.x = 0;
      player.y = 0;
      stageRunning = 0;
      break;
  }
}

void StageExit() {
  SaveStageProgress();
  FreeStageComposition();
  for (int slot = 0; slot < IMAGE_SLOTS; ++slot) {
    FreeImage(slot);
  }
}

void StageSceneLoop() {
  StageInit();
  while (stageRunning == 1) {
    StageFrame();
    if (CheckSystemKeys() == 0) {
      stageRunning = 0;
    }
  }
  StageExit();
}

void CheckPlayerDown() {
  if (player.life > 0) {
    return;
  }
  StageState = STAGE_MISS;
  stageSeq.timer = 0;
  player.state = PLAYER_DEAD;
  player.animTick = 0;
  player.animFrame = 0;
}

void TakeRequestedState() {
  // A clear or a miss in the same frame wins over the request.
  if (requestedState != -1 && (StageState == STAGE_PLAY || StageState == STAGE_PAUSE)) {
    StageState = requestedState;
    if (StageState == STAGE_PAUSE) {
      stageSeq.timer = 0;
      stageSeq.blink = 0;
    }
  }
  requestedState = -1;
}

void UpdateMissSequence() {
  ++stageSeq.timer;
  if (stageSeq.timer <= 60) {
    return;
  }
  if (player.life <= 0) {
    int32_t& misses = ConfigBlock[cfg::seriesMisses];
    misses = misses >= 999 ? 999 : misses + 1;
  }
  ConfigBlock[cfg::keepMusic] = 1;
  StageState = STAGE_END;
}

void EnterNeighbourArea(int32_t side, int32_t stage) {
  LoadArea(stage);
  switch (side) {
    case 0:
      player.y = 0;
      break;
    case 1:
      player.y = 432;
      break;
    case 2:
      player.x = 608;
      break;
    default:
      player.x = 0;
      break;
  }
  player.safeX = player.x;
  player.safeY = player.y;
}

void EnterArea(int32_t stage, int32_t x, int32_t y) {
  LoadArea(stage);
  player.x = x;
  player.y = y;
  player.safeX = x;
  player.safeY = y;
}

}  // namespace vek
