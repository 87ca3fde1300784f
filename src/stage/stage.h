// The stage scene: one attempt at one stage, with its player, map layers,
// pools and state machine. Everything here is process-wide static storage
// that StageInit clears and reuses; nothing is allocated per frame.
#pragma once

#include <array>
#include <cstdint>

namespace vek {

// ---- Map geometry --------------------------------------------------------
constexpr int CELL_SIZE = 32;
constexpr int MAP_WIDTH = 100;
constexpr int MAP_HEIGHT = 75;
constexpr int MAP_PIXEL_WIDTH = MAP_WIDTH * CELL_SIZE;    // 3200
constexpr int MAP_PIXEL_HEIGHT = MAP_HEIGHT * CELL_SIZE;  // 2400
constexpr int LAYER_WORDS = 10200;
constexpr int LAYER_BYTES = LAYER_WORDS * 4;
constexpr int MAP_CELLS = MAP_WIDTH * MAP_HEIGHT;  // 7500: the header follows
constexpr int HEADER_WORDS = 21;
constexpr int STAGE_COUNT = 50;

// Stage header words (layer 1 words 7500 + i).
namespace hdr {
constexpr int topExit = 0;
constexpr int topTarget = 1;
constexpr int bottomExit = 2;
constexpr int bottomTarget = 3;
constexpr int leftExit = 4;
constexpr int leftTarget = 5;
constexpr int rightExit = 6;
constexpr int rightTarget = 7;
constexpr int startColumn = 9;
constexpr int startRow = 10;
}  // namespace hdr

// ---- Stage state ---------------------------------------------------------
enum StageStateValue : int32_t {
  STAGE_INTRO = 0,
  STAGE_PLAY = 1,
  STAGE_CLEAR = 2,
  STAGE_MISS = 3,
  STAGE_PAUSE = 4,
  STAGE_VIEWER = 6,
  STAGE_END = 10,
};

constexpr int STAGE_WORK_WORDS = 512;
constexpr int ITEM_WORK_WORDS = 500;
constexpr int TARGET_WORDS = 1024;

// Progress record words (save/work.sav).
namespace work {
constexpr int savedX = 0;
constexpr int savedY = 1;
constexpr int worldNo = 2;
constexpr int stageNo = 3;
constexpr int savedFacing = 4;
constexpr int savedLife = 5;
constexpr int maxLife = 6;
constexpr int areaExitLock = 9;
}  // namespace work

struct StageSeq {
  int32_t timer;  // frames of the intro, miss and result; the pause cursor
  int32_t blink;
  int32_t glideLeft;
  int32_t glideFromX;
  int32_t glideFromY;
  int32_t spare[5];
};
static_assert(sizeof(StageSeq) == 10 * 4, "stageSeq is ten words");

struct StageClock {
  int32_t frames;
  int32_t seconds;
  int32_t minutes;
  int32_t unused;
  int32_t packedTime;
};
static_assert(sizeof(StageClock) == 5 * 4, "stageClock is five words");

extern int32_t StageState;
extern int32_t stageRunning;
extern int32_t worldNo;
extern int32_t stageWork[STAGE_WORK_WORDS];
extern int32_t& stageNo;  // the same storage as stageWork word 3
extern int32_t cameraX;
extern int32_t cameraY;
extern int32_t throwCount;
extern int32_t enemyCount;
extern int32_t bonusTaken;
// 1 once a counted enemy (any kind but the bonus target) was placed in this
// attempt. An attempt without one clears at once, and stores nothing.
extern int32_t countedEnemyPlaced;
// The state that the pause key or the pause menu asked for in this frame, or
// -1. It is entered once the frame has run whole, so the world never runs
// half a frame on the way into or out of a pause, and a paused attempt plays
// exactly like its replay, which holds no pause.
extern int32_t requestedState;
extern StageSeq stageSeq;
extern StageClock stageClock;
extern int32_t itemWork[ITEM_WORK_WORDS];
extern int32_t targets[TARGET_WORDS];

// Derived from stageNo / worldNo (64-bit so that any stored number is safe).
int32_t StageGroup();
int32_t RecordSet();
// The record-table index of the current stage in table base (200, 300, 400),
// or -1 when the stage has no record word.
long long StageRecordWord(int base);
int32_t PackTime(int32_t minutes, int32_t seconds, int32_t frames);

// ---- Player ----------------------------------------------------------------
constexpr int PLAYER_WIDTH = 32;
constexpr int PLAYER_HEIGHT = 32;
constexpr int PLAYER_LEFT = 10;
constexpr int PLAYER_RIGHT = 22;
constexpr int VLEVEL_GROUNDED = 10;
constexpr int WALK_STEP = 2;
constexpr int JUMP_VLEVEL = 5;
constexpr int FALL_LIMIT = -14;
constexpr int INVINCIBLE_FRAMES = 120;
constexpr int OBJECT_SIZE = 32;
constexpr int ANIM_FRAMES = 8;

enum PlayerState : int32_t {
  PLAYER_STAND = 0,
  PLAYER_WALK = 1,
  PLAYER_AIR = 21,
  PLAYER_DEAD = 32,
  PLAYER_CLEAR = 33,
};

struct PlayerRecord {
  int32_t x;
  int32_t y;
  int32_t state;
  int32_t faceLeft;
  int32_t animColumn;
  int32_t animRow;
  int32_t life;
  int32_t animTick;
  int32_t animFrame;
  int32_t animPeriod;
  int32_t fallTick;
  int32_t vLevel;
  int32_t safeX;
  int32_t safeY;
  int32_t invincible;
  int32_t throwAngle;
  int32_t throwLatch;
  int32_t rideFlag;
  int32_t blockSide;
  int32_t bonusBannerTimer;
  int32_t idleTime;
  int32_t pushX;
  int32_t lastEnemyTimer;
  int32_t cutInTimer;
  int32_t cutInFrame;
  int32_t moveX;
  int32_t unused[24];
};
static_assert(sizeof(PlayerRecord) == 50 * 4, "PlayerRecord is 50 words");

extern PlayerRecord player;

void UpdatePlayer();
void UpdatePlayerFall();
void AdvanceStageClock();

// ---- Map layers and queries ------------------------------------------------
extern int32_t layer1[LAYER_WORDS];
extern int32_t layer2[LAYER_WORDS];
extern int32_t spawnLayer[LAYER_WORDS];
extern int32_t mapHeader[HEADER_WORDS];

// Reads one layer file of the current set (format takes worldNo, a, b) into
// layer, which is cleared first; 0, or -1 when the file cannot be opened.
int LoadLayer(int32_t* layer, const char* format, long long a, long long b);
// Layer 1 of stage `stage` and the header copied out of it; 0 or -1.
int LoadLayer1(int32_t stage);
// Layer 2, then the item and enemy layers with their objects and enemies.
void LoadSpawnLayers(int32_t stage);
// A layer-1 word by flat index; 0 outside the layer.
int32_t Layer1Word(long long index);
// A map cell of layer 1 at column k, file row r; 0 for any cell off the map
// (the header row under the map included).
int32_t MapCell(long long column, long long row);
int32_t TileAt(int32_t px, int32_t py);

// TileAt along one line of points that share a coordinate (a shot's sweep):
// the solid objects and stuck blocks that can hold a point of the line are
// found once, so that At(px, py) gives exactly TileAt(px, py) for points on
// the line while the pools stay as they are.
class TileLine {
 public:
  // vertical: the points (fixed, y) for any y; else (x, fixed) for any x.
  TileLine(bool vertical, int32_t fixed);
  int32_t At(int32_t px, int32_t py) const;

 private:
  bool vertical_;
  int objectCount_ = 0;
  int blockCount_ = 0;
  int32_t objects_[100];  // OBJECT_COUNT
  int32_t blocks_[50];    // SHOT_COUNT
};

void EnterNeighbourArea(int32_t side, int32_t stage);
void EnterArea(int32_t stage, int32_t x, int32_t y);

// ---- Collision queries -------------------------------------------------------
bool IsFloorCell(int32_t v);
bool IsCeilingCell(int32_t v);
bool IsWallCell(int32_t v);
bool IsBuoyantCell(int32_t v);
bool IsWallObject(int32_t kind);
bool IsHeadObject(int32_t kind);
bool IsSupportObject(int32_t kind);

void StopAtWallLeft();
void StopAtWallRight();
int CanJump();
int32_t ObjectOverHead();
int32_t SurfaceUnderPlayer();
int32_t SolidAt(int32_t px, int32_t py);
int32_t SolidAtExcept(int32_t px, int32_t py, int32_t skip);
int32_t FindStuckBlockAt(int32_t px, int32_t py);

// ---- Map objects -------------------------------------------------------------
constexpr int OBJECT_COUNT = 100;
constexpr int OBJECT_WORDS = 20;

struct ObjectRecord {
  int32_t active;
  int32_t x;
  int32_t y;
  int32_t kind;
  int32_t offsetX;
  int32_t offsetY;
  int32_t steps;
  int32_t anchor;
  int32_t stepX;
  int32_t stepY;
  int32_t rider;
  int32_t counter;
  int32_t unused[8];
};
static_assert(sizeof(ObjectRecord) == OBJECT_WORDS * 4, "ObjectRecord is 20 words");

extern ObjectRecord ObjectPool[OBJECT_COUNT];

// Word 4 of a floor switch and words 4 and 5 of a crate.
inline int32_t& SwitchSignal(ObjectRecord& o) { return o.offsetX; }
inline int32_t& CrateVLevel(ObjectRecord& o) { return o.offsetX; }
inline int32_t& CrateFallTick(ObjectRecord& o) { return o.offsetY; }

void SpawnMapObject(int32_t code, int32_t x, int32_t y);
void UpdateMapObjects();
// Categories 2..6: the objects that belong to a turning group.
bool IsGroupedKind(int32_t kind);

// Turning groups.
constexpr int GLIDE_STEPS = 12;
// One frame of a grouped object: its anchor and rider look-up, then the glide.
void StepGroupedObject(int32_t i);
void RotateLinkedObjects(int32_t angle);
void TurnArrows(int32_t angle, int32_t group);

// The crate.
void PushCrate(int32_t i);
void UpdateCrate(int32_t i);
int32_t SurfaceUnderObject(int32_t i);

// Link lines between grouped objects and their anchors, drawn straight into
// the screen surface; points are Fixed16 screen coordinates.
void DrawLinkLines();
void DrawThickLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);
void PutPixel(int32_t x, int32_t y, uint32_t colour);

// ---- Shots and effects (ActorRecord pools) ----------------------------------
using ActorRecord = std::array<int32_t, 10>;

constexpr int SHOT_COUNT = 50;
constexpr int PLAYER_BLOCK_SLOTS = 5;
constexpr int DUST_COUNT = 10;
constexpr int SPARK_COUNT = 80;

namespace shot {
constexpr int active = 0;
constexpr int x = 1;  // Fixed16
constexpr int y = 2;  // Fixed16
constexpr int angle = 4;
constexpr int vx = 5;
constexpr int vy = 6;
constexpr int kind = 7;
constexpr int age = 8;
}  // namespace shot

namespace dust {
constexpr int active = 0;
constexpr int x = 1;  // world px
constexpr int y = 2;  // world px
constexpr int tick = 5;
constexpr int frame = 6;
}  // namespace dust

namespace spark {
constexpr int vx = 0;  // Fixed16
constexpr int vy = 1;  // Fixed16, positive = up
constexpr int active = 2;
constexpr int frame = 4;
constexpr int x = 5;  // Fixed16
constexpr int y = 6;  // Fixed16
constexpr int tick = 7;
constexpr int period = 8;
constexpr int style = 9;
}  // namespace spark

enum ShotKind : int32_t {
  SHOT_FLYING = 0,
  SHOT_STUCK = 1,
  SHOT_BULLET = 2,
  SHOT_BURST = 3,
};

extern ActorRecord ShotPool[SHOT_COUNT];
extern ActorRecord DustPool[DUST_COUNT];
extern ActorRecord SparkPool[SPARK_COUNT];

void SpawnShot(int32_t x, int32_t y, int32_t kind, int32_t angle);
void UpdateShots();
// Whole-pixel position of a shot record.
int32_t ShotPixelX(const ActorRecord& s);
int32_t ShotPixelY(const ActorRecord& s);
// Sticks a thrown block at the grid cell (cellX, cellY), with its sound.
void StickShot(ActorRecord& s, int32_t cellX, int32_t cellY);
void SpawnDust(int32_t x, int32_t y);
void SpawnSparks(int32_t x, int32_t y, int32_t style);
void DrawDust();
void DrawSparks();

// ---- Enemies -------------------------------------------------------------
constexpr int ENEMY_POOL_SIZE = 30;
constexpr int ENEMY_RECORD_WORDS = 30;
constexpr int ENEMY_SIZE = 32;
constexpr int32_t ENEMY_KIND_BONUS = 4;

struct EnemyRecord {
  int32_t active;
  int32_t posX;
  int32_t posY;
  int32_t kind;
  int32_t variant;
  int32_t words[25];  // words 5..29: set at spawn, read by nothing
};
static_assert(sizeof(EnemyRecord) == ENEMY_RECORD_WORDS * 4, "EnemyRecord is 30 words");

extern EnemyRecord EnemyPool[ENEMY_POOL_SIZE];

void SpawnEnemy(int32_t code, int32_t x, int32_t y);
void UpdateEnemies();

// ---- Replays -------------------------------------------------------------
constexpr int REPLAY_LAST_WORD = 35999;

extern int32_t ReplayLog[36000];
extern int32_t replayButtons[10];
extern int32_t replayFrame;
extern int32_t replayLimit;

void RecordInputs();
void PlaybackInputs();
// The input log's per-frame step: record or play back, then advance.
void StepReplay();
int LoadReplay();
void SaveRecordReplay(int kind);
void SaveLastReplay();

// ---- Angles --------------------------------------------------------------
int32_t SinIndex(int32_t angle16);
int32_t CosIndex(int32_t angle16);
int32_t SinDeg(int32_t degrees);
int32_t CosDeg(int32_t degrees);
void RotatePoint(int32_t px, int32_t py, int32_t degrees, int32_t& outX, int32_t& outY, int32_t cx,
                 int32_t cy);

// ---- Drawing -------------------------------------------------------------
void LoadStageImages();
// Frees the composed backdrop and tiles (the scene's exit).
void FreeStageComposition();
void DrawBackdrop();
void DrawTileLayer1();
void DrawTileLayer2();
void DrawPlayer();
void SetAnimPeriod();
void DrawEnemyCount();
void DrawHud();
void DrawDebugValues();

// ---- Screens inside the stage ------------------------------------------------
void DrawStageIntro();
void UpdatePauseMenu();
void DrawPauseMenu();
void UpdateMapViewer();
void UpdateStageResult();

// ---- Progress files ----------------------------------------------------------
void LoadStageProgress();
void SaveStageProgress();

// ---- Lifecycle -----------------------------------------------------------
void StageSceneLoop();
void StageInit();
void StageFrame();
void StageExit();
void CheckPlayerDown();
void TakeRequestedState();
void UpdateMissSequence();

// Integer helpers that cannot overflow whatever a file held.
int32_t ClampToInt32(long long v);
// The low 32 bits of v as a signed word: 32-bit arithmetic that wraps as the
// console's does, without undefined behaviour.
inline int32_t Wrap32(long long v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(v)));
}
// Whole pixels as Fixed16 (wrapping like the 32-bit shift).
inline int32_t ToFixed16(long long pixels) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(pixels) << 16));
}

}  // namespace vek
