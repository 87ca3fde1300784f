// The title scene: the main menu with its dropping logo. From here the player
// starts a stage (through the story pictures before each group's first
// stage), opens the map viewer, watches a record replay or the demonstration
// play, goes to the stage select or the options, or quits.
#include "core/audio.h"
#include "core/bounds.h"
#include "core/config.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "scenes/menu_common.h"
#include "scenes/scenes.h"
#include "stage/replay_files.h"

namespace vek {

int titleRunning = 0;
int titleCursor = 0;
int repeatTimer = 0;
int titleScroll = 0;
LogoDrop logoDrops[LOGO_DROPS];

namespace {

constexpr int TITLE_ITEMS = 7;
constexpr int TITLE_QUIT = 6;
constexpr int REPEAT_FRAMES = 12;  // a held Left/Right steps again on every 12th frame
constexpr int LANDING_Y = 139;
constexpr int LEVEL_RESTING = 10;

void LeaveFor(int scene) {
  SceneId = scene;
  titleRunning = 0;
}

// ---- Starting an attempt ----

// What a start item tells the stage scene through the ConfigBlock; -1 leaves
// a word as it is.
struct StartKind {
  bool resumeHere;     // resumeStage = menuStage, so the title comes back on it
  int seriesMode;
  int replayKind;
  int replayPlayback;
  int viewerMode;
  bool demonstration;  // stage 1 of map set 0 instead of menuStage
};

constexpr StartKind START_NORMAL = {false, 0, -1, 0, 0, false};
constexpr StartKind START_VIEWER = {false, 0, -1, 0, 1, false};
constexpr StartKind START_TIME_REPLAY = {true, 0, 0, 1, 0, false};
constexpr StartKind START_THROW_REPLAY = {true, 0, 1, 1, 0, false};
constexpr StartKind START_DEMONSTRATION = {true, -1, 0, 1, 0, true};

void StartStage(const StartKind& kind, int scene) {
  ClearWorkBlock();
  BuildStartWork();
  if (kind.demonstration) {
    WorkBlock[work::stageNo] = 1;
    WorkBlock[work::worldNo] = 0;
  }
  ConfigBlock[cfg::resumeStage] = kind.resumeHere ? ConfigBlock[cfg::menuStage] : -1;
  ConfigBlock[cfg::musicFromMenu] = 1;
  if (kind.seriesMode >= 0) {
    ConfigBlock[cfg::seriesMode] = kind.seriesMode;
  }
  if (kind.replayKind >= 0) {
    ConfigBlock[cfg::replayKind] = kind.replayKind;
  }
  ConfigBlock[cfg::replayPlayback] = kind.replayPlayback;
  ConfigBlock[cfg::viewerMode] = kind.viewerMode;
  ConfigBlock[cfg::fromStageSelect] = 0;
  WriteStartFiles();
  ConfigBlock[cfg::returnMode] = 4;
  LeaveFor(scene);
}

// The first stage of each group of ten is preceded by the story interlude.
bool OpensGroup(int stage) {
  return stage == 1 || stage == 11 || stage == 21 || stage == 31 || stage == 41;
}

void StartReplay(int (*exists)(), const StartKind& kind) {
  if (exists() != 1) {
    PlaySe(SE_MESSAGE);
    return;
  }
  StartStage(kind, SCENE_STAGE);
}

// ---- The menu items ----

void DecideStart() {
  StartStage(START_NORMAL, OpensGroup(ConfigBlock[cfg::menuStage]) ? SCENE_DEMO : SCENE_STAGE);
}
void DecideViewer() { StartStage(START_VIEWER, SCENE_STAGE); }
void DecideReplay() { StartReplay(TimeReplayExists, START_TIME_REPLAY); }
void CancelReplay() { StartReplay(ThrowReplayExists, START_THROW_REPLAY); }
void DecideStageSelect() {
  ConfigBlock[cfg::musicFromMenu] = 1;
  LeaveFor(SCENE_STAGE_SELECT);
}
void DecideDemoPlay() { StartStage(START_DEMONSTRATION, SCENE_STAGE); }
void DecideOption() {
  ConfigBlock[cfg::resumeStage] = -1;
  ConfigBlock[cfg::returnMode] = 3;
  LeaveFor(SCENE_OPTION);
}
void DecideQuit() {
  ConfigBlock[cfg::resumeStage] = -1;
  ConfigBlock[cfg::returnMode] = 10;
  LeaveFor(SCENE_QUIT);
}

// What Left and Right do on an item.
enum SideAction { SIDE_NONE, SIDE_STAGE, SIDE_REPLAY_LENGTH };

struct TitleItem {
  SideAction side;
  void (*decide)();
  void (*cancel)();  // nullptr: Cancel does nothing here
};

const TitleItem TITLE_MENU[TITLE_ITEMS] = {
    {SIDE_STAGE, DecideStart, nullptr},                // TITLE_START
    {SIDE_STAGE, DecideViewer, nullptr},               // TITLE_VIEWER
    {SIDE_REPLAY_LENGTH, DecideReplay, CancelReplay},  // TITLE_REPLAY
    {SIDE_NONE, DecideStageSelect, nullptr},           // TITLE_STAGE_SELECT
    {SIDE_NONE, DecideDemoPlay, nullptr},              // TITLE_DEMO_PLAY
    {SIDE_NONE, DecideOption, nullptr},                // TITLE_OPTION
    {SIDE_NONE, DecideQuit, nullptr},                  // TITLE_QUIT
};

const TitleItem& CurrentItem() { return TITLE_MENU[titleCursor]; }

// ---- Stage number ----

void StepStage(int delta) {
  PlaySe(SE_SELECT);
  int32_t& stage = ConfigBlock[cfg::menuStage];
  const int32_t highest = ConfigBlock[cfg::highestStage];
  stage += delta;
  if (delta < 0 && stage <= 0) {
    stage = highest > STAGE_COUNT ? STAGE_COUNT : highest;
  } else if (delta > 0 && (stage > highest || stage > STAGE_COUNT)) {
    stage = 1;
  }
}

void StepReplayLength(int delta) {
  PlaySe(SE_SELECT);
  // Two values that wrap into each other; a stored value outside them counts
  // as the nearer one, so the step cannot overflow.
  const int next = SwitchValue(ConfigBlock[cfg::replaySingle]) + delta;
  ConfigBlock[cfg::replaySingle] = next < 0 ? 1 : (next > 1 ? 0 : next);
}

void Side(int delta) {
  switch (CurrentItem().side) {
    case SIDE_STAGE:
      StepStage(delta);
      break;
    case SIDE_REPLAY_LENGTH:
      StepReplayLength(delta);
      break;
    case SIDE_NONE:
      break;
  }
}

void AutoRepeat(int delta) {
  ++repeatTimer;
  if (CurrentItem().side == SIDE_STAGE && repeatTimer > REPEAT_FRAMES - 1) {
    repeatTimer = 0;
    StepStage(delta);
  }
}

}  // namespace

// ---- Logo drop ----

void SpawnLogoDrop(int x, int y) {
  for (LogoDrop& drop : logoDrops) {
    if (drop.active == 0) {
      drop = LogoDrop{};
      drop.active = 1;
      drop.x = x;
      drop.y = y;
      drop.bouncesLeft = 6;
      return;
    }
  }
}

void StepLogoDrop(int index) {
  if (!InRange<LOGO_DROPS>(index)) {
    return;
  }
  LogoDrop& drop = logoDrops[index];
  if (drop.level == LEVEL_RESTING) {
    // Each bounce starts from the remaining count, so they get ever lower.
    if (drop.bouncesLeft > 0) {
      drop.level = drop.bouncesLeft;
      --drop.bouncesLeft;
    }
    return;
  }
  ++drop.tick;
  if (drop.tick > 9) {
    drop.tick = 0;
    if (drop.level >= 2 && drop.level <= 5) {
      drop.level = -3;
    } else {
      drop.level -= 3;
      if (drop.level < -8) {
        drop.level = -8;
      }
    }
  }
  drop.y -= -(drop.level * drop.level * drop.level) / 25;
  if (drop.y <= LANDING_Y) {
    drop.level = LEVEL_RESTING;
  }
}

void DrawLogoDrops() {
  for (int i = 0; i < LOGO_DROPS; ++i) {
    if (logoDrops[i].active == 1) {
      DrawImagePart(7, logoDrops[i].x, 144 - logoDrops[i].y, 0, 64, 300, 96);
      StepLogoDrop(i);
    }
  }
}

// ---- The scene ----

void TitleInit() {
  titleRunning = 1;
  titleCursor = 0;
  for (LogoDrop& drop : logoDrops) {
    drop = LogoDrop{};
  }
  cursorAnim = 0;
  const ImageFile images[] = {
      {1, "image/title/title.bmp", 1},   {2, "image/title/title2.bmp", 1},
      {3, "image/title/scl.bmp", 1},     {7, LogoPicture(), 1},
      {10, "image/title/title3.bmp", 1}, {18, "image/sys/fonts2.bmp", 1},
      {109, "image/sys/waku.bmp", 1},
  };
  LoadImages(images);
  titleScroll = 100;
  SpawnLogoDrop(0, 300);
  int32_t& stage = ConfigBlock[cfg::menuStage];
  if (ConfigBlock[cfg::resumeStage] != -1) {
    stage = ConfigBlock[cfg::resumeStage];
  }
  if (stage > STAGE_COUNT) {
    stage = STAGE_COUNT;
  }
  // A hand-edited or damaged settings file may hold no stage at all.
  if (stage < 1) {
    stage = 1;
  }
  PlayMusic(0);
}

void TitleUpdate() {
  if (KeyPressed(KEY_UP)) {
    PlaySe(SE_SELECT);
    titleCursor = titleCursor == 0 ? TITLE_ITEMS - 1 : titleCursor - 1;
  } else if (KeyPressed(KEY_DOWN)) {
    PlaySe(SE_SELECT);
    titleCursor = titleCursor == TITLE_ITEMS - 1 ? 0 : titleCursor + 1;
  }

  if (KeyPressed(KEY_LEFT)) {
    Side(-1);
  } else if (KeyPressed(KEY_RIGHT)) {
    Side(+1);
  }

  if (KeyHeld(KEY_LEFT)) {
    AutoRepeat(-1);
  } else if (KeyHeld(KEY_RIGHT)) {
    AutoRepeat(+1);
  } else {
    repeatTimer = 0;
  }

  // The back key leads to Quit, which Decide then takes.
  if (BackPressed() && titleCursor != TITLE_QUIT) {
    PlaySe(SE_SELECT);
    titleCursor = TITLE_QUIT;
  }

  if (DecidePressed()) {
    CurrentItem().decide();
  }
  // Cancel only counts while the decide branch has not already left.
  if (CancelPressed() && titleRunning != 0 && CurrentItem().cancel != nullptr) {
    CurrentItem().cancel();
  }
}

void TitleDraw() {
  ClearScreen();
  DrawImage(1, 0, -(titleScroll / 10));
  if (titleScroll < 800) {
    ++titleScroll;
  }
  DrawImage(2, 160, 240);
  DrawLogoDrops();
  StepCounter(cursorAnim, 39);
  DrawMenuCursor(3, 260, 352 + 16 * titleCursor);

  const int32_t stage = ConfigBlock[cfg::menuStage];
  DrawDigits(stage, 2, 390, 360, 18, 0, 0, 10, 8);
  DrawImagePart(18, 390, 392, 0, 56 + 8 * SwitchValue(ConfigBlock[cfg::replaySingle]), 100, 8);

  DrawImagePart(18, 5, 470, 0, 24, 100, 8);
  DrawImagePart(18, 50, 470, 0, 8, 100, 8);
  DrawPackedTime(CurrentRecord(cfg::bestTimeBase, stage), {50, 80, 110}, 470, 18, 10, 8);
  DrawImagePart(18, 150, 470, 0, 80, 100, 8);
  DrawDigits(CurrentRecord(cfg::bestThrowsBase, stage), 3, 240, 470, 18, 0, 0, 10, 8);
  ReadInput();
}

void TitleExit() { FreeAllImages(); }

void TitleSceneLoop() {
  RunSceneLoop({TitleInit, TitleUpdate, TitleDraw, TitleExit, &titleRunning, false});
}

}  // namespace vek
