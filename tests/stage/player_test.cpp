/*
 * Checks the player's movement one frame at a time against exact pixel positions: jumping,
 * walking, falling, wall and ceiling stops, landing, edge exits, and the counters and requests
 * that buttons set off. Each test builds a small stage by writing cells, objects and shots
 * straight into the global pools, places the player, and then runs either a whole player frame or
 * a single step such as UpdatePlayerFall. Since that state is global, tests that loop over cases
 * empty the stage again before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio.h"
#include "core/config.h"
#include "stage/stage.h"
#include "mechanics_fixture.h"
#include "stage_fixture.h"

namespace vek {
namespace {

using test::Bit;
using namespace test::keys;


// Rows count downwards while world y counts upwards: row r covers y from (74 - r) * 32 to 31 more.
// Row 74 is therefore y 0..31, and a player standing on it has y = 32.
void SetCell(int column, int row, int32_t value) { layer1[row * MAP_WIDTH + column] = value; }

// Twenty columns of 32 px fill the 640 px view. The default 100 is solid from every side, so it
// also serves as a ceiling.
void FloorRow(int row, int32_t value = 100) {
  for (int k = 0; k < 20; ++k) {
    SetCell(k, row, value);
  }
}

class PlayerTest : public test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    EmptyPlay();
  }
  void Place(int x, int y) {
    player.x = x;
    player.y = y;
  }
  // One player frame with these buttons newly sampled.
  void Frame(uint32_t buttons = 0) {
    // Sampling comes first because UpdatePlayer acts on the sampled buttons. Objects and shots get
    // no update here, so they stay exactly where a test put them.
    Sample(buttons);
    UpdatePlayer();
  }
  // The y change of each of n frames without buttons.
  std::vector<int> Rises(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      const int before = player.y;
      Frame();
      out.push_back(player.y - before);
    }
    return out;
  }
};

// Expected motion is written as runs of equal steps: Repeat(6, 9) is nine frames of 6 px each, and
// Join strings the runs together.
std::vector<int> Repeat(int value, int n) { return std::vector<int>(n, value); }

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) {
    all.insert(all.end(), p.begin(), p.end());
  }
  return all;
}

TEST_F(PlayerTest, JumpRisesInStepsHangsFallsAndLandsOnTheFloor) {
  FloorRow(74);
  Place(64, 32);
  Frame();  // standing on an aligned floor: nothing moves
  EXPECT_EQ(player.y, 32);
  EXPECT_EQ(player.vLevel, VLEVEL_GROUNDED);

  Frame(JUMP);
  EXPECT_EQ(player.state, PLAYER_AIR);
  EXPECT_EQ(player.vLevel, JUMP_VLEVEL);
  EXPECT_EQ(player.y, 32);
  // The press itself moves nothing; the rise starts on the next frame. It covers 9 * 6 + 10 * 1 =
  // 64 px, so the peak is y = 96, held for ten frames before the fall speeds up from 1 to 3 px.
  EXPECT_EQ(Rises(42),
            Join({Repeat(6, 9), Repeat(1, 10), Repeat(0, 10), Repeat(-1, 10), Repeat(-3, 3)}));
  // From y = 87 the fall reaches the floor cell and snaps onto its top.
  for (int i = 0; i < 30 && player.vLevel != VLEVEL_GROUNDED; ++i) {
    Frame();
  }
  EXPECT_EQ(player.y, 32);
  EXPECT_EQ(player.state, PLAYER_STAND);
}

TEST_F(PlayerTest, WalkStartsOneFrameAfterThePressAndStopsOnRelease) {
  FloorRow(74);
  Place(64, 32);
  // On the ground the first frame only changes the state, and each further frame with Right adds 2
  // px: 64, 66, 68. On release the player stops at once, without sliding.
  Frame(RIGHT);
  EXPECT_EQ(player.state, PLAYER_WALK);
  EXPECT_EQ(player.x, 64);
  Frame(RIGHT);
  EXPECT_EQ(player.x, 66);
  Frame(RIGHT);
  EXPECT_EQ(player.x, 68);
  Frame();
  EXPECT_EQ(player.state, PLAYER_STAND);
  EXPECT_EQ(player.x, 68);
}

TEST_F(PlayerTest, InTheAirSidewaysMovementStartsAtOnce) {
  Place(64, 300);
  player.vLevel = -1;
  player.state = PLAYER_AIR;
  Frame(RIGHT);
  EXPECT_EQ(player.x, 66);
}

TEST_F(PlayerTest, WalkingOffALedgeDropsOnePixelForTenFrames) {
  Place(200, 32);  // grounded, but nothing below
  // The grounded level has to give way by itself when the cell below is empty, with no jump
  // involved. The fall begins with the same ten slow frames as the one after a jump's peak.
  EXPECT_EQ(Rises(12), Join({Repeat(-1, 10), Repeat(-3, 2)}));
  EXPECT_EQ(player.state, PLAYER_AIR);
}

TEST_F(PlayerTest, GroundedAtUnalignedYSnapsOntoTheCellUnderTheFootProbe) {
  SetCell(2, 73, 100);  // world y 32..63
  Place(64, 40);
  // The foot probe sits at y + 5 = 45, inside the cell covering 32..63, so the player is lifted to
  // that cell's top at 64 instead of dropping to 32.
  UpdatePlayerFall();
  EXPECT_EQ(player.y, 64);
  EXPECT_EQ(player.vLevel, VLEVEL_GROUNDED);
}

TEST_F(PlayerTest, CeilingsStopTheRiseButPassThroughCellsDoNot) {
  struct Case {
    int32_t value;
    int row;
    bool jumps;
    int top;     // highest y reached
    int landsY;  // where the jump ends
  };
  const Case cases[] = {
      {100, 71, true, 68, 32},   // ceiling at 96..127 cuts the rise at the head row
      {100, 72, false, 32, 32},  // ceiling right above the head: no jump
      {600, 72, true, 96, 96},   // 600..619 carries from above only
      {0, 72, true, 96, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value * 1000 + c.row);
    // The stage and the player are both set back for each case, since the previous jump leaves its
    // cell in the layer and may leave the player at another height.
    EmptyStage();
    player.state = PLAYER_STAND;
    player.vLevel = VLEVEL_GROUNDED;
    player.life = 1;
    FloorRow(74);
    SetCell(2, c.row, c.value);
    Place(64, 32);
    Frame(JUMP);
    EXPECT_EQ(player.state == PLAYER_AIR, c.jumps);
    int top = player.y;
    for (int i = 0; i < 80; ++i) {
      Frame();
      top = std::max(top, player.y);
    }
    // Under the row 71 ceiling the rise ends after six steps of 6 px: 32 + 36 = 68. The 600 cell
    // in row 72 lets the player through to the full 96, which is also its top (64 + 32), so the
    // player lands there instead of on the floor.
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(player.y, c.landsY);
    EXPECT_EQ(player.vLevel, VLEVEL_GROUNDED);
  }
}

TEST_F(PlayerTest, WallProbesUseTheBodyMiddleAndFootRowsOrRowSixtyAboveTheView) {
  struct Case {
    int y;
    int wallRow;
    bool stops;
  };
  const Case cases[] = {
      {20, 73, true},                     // y + 16 is in row 73
      {20, 74, true},                     // y + 5 is in row 74
      {20, 72, false},  {500, 60, true},  // above the view both probes read row 60
      {500, 59, false}, {500, 74, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y * 100 + c.wallRow);
    EmptyStage();
    SetCell(5, c.wallRow, 150);  // wall only: neither floor nor ceiling
    Place(140, c.y);             // body right edge 162 is inside column 5
    StopAtWallRight();
    // The right edge is x + 22. At x = 140 it is 162, inside column 5 (160..191); moving back to
    // 137 puts it at 159, the last pixel before the column.
    EXPECT_EQ(player.x, c.stops ? 137 : 140);
    Place(180, c.y);  // body left edge 190 is inside column 5
    StopAtWallLeft();
    // The left edge is x + 10, so 180 gives 190, and the push to 182 gives 192, the first pixel
    // past the column.
    EXPECT_EQ(player.x, c.stops ? 182 : 180);
  }
}

TEST_F(PlayerTest, BuoyantCellsChangeTheSpeedOfEachLevel) {
  struct Case {
    int level;
    int normal;
    int buoyant;
  };
  const Case cases[] = {{7, 17, 22}, {5, 6, 8}, {3, 1, 1}, {-1, 0, 0}, {-3, -1, 0}, {-4, -3, -1}};
  for (const Case& c : cases) {
    for (int buoyant = 0; buoyant <= 1; ++buoyant) {
      SCOPED_TRACE(c.level * 10 + buoyant);
      EmptyStage();
      SetCell(2, 65, buoyant ? 318 : 0);  // the foot row at y = 300
      Place(64, 300);
      player.state = PLAYER_AIR;
      player.vLevel = c.level;
      player.fallTick = 4;  // no level step this frame
      UpdatePlayerFall();
      EXPECT_EQ(player.y - 300, buoyant ? c.buoyant : c.normal);
    }
  }
}

TEST_F(PlayerTest, FallingOutCostsTheLifeAndHoldsThePlayerAtTheLimit) {
  Place(512, 6);
  player.vLevel = -4;
  player.state = PLAYER_AIR;
  // Row 75 is the header, not a floor: a header word that looks like a floor
  // cell must not catch the player under the map.
  SetCell(16, 75, 100);
  SetCell(17, 75, 100);
  for (int i = 0; i < 20; ++i) {
    UpdatePlayerFall();
  }
  EXPECT_EQ(player.y, FALL_LIMIT);
  EXPECT_EQ(player.life, 0);
  EXPECT_EQ(player.invincible, INVINCIBLE_FRAMES);
  // The fall step takes the life and holds the position; the change to STAGE_MISS and the dead
  // state is checked only after this separate step.
  CheckPlayerDown();
  EXPECT_EQ(StageState, STAGE_MISS);
  EXPECT_EQ(player.state, PLAYER_DEAD);
}

// Built on MechanicsTest rather than PlayerTest because it reads sounds back through the trace and
// needs its TearDown to close trace and audio.
class LandingSoundTest : public test::MechanicsTest {};

TEST_F(LandingSoundTest, ALandingOnTheMapIsSilentOnceDownButOnAnObjectOrBlockItSounds) {
  ListenToSounds();
  struct Case {
    const char* under;
    int32_t life;
    std::vector<int> sounds;
  } cases[] = {
      {"floor", 1, {SE_LANDING}},  {"floor", 0, {}},
      {"block object", 1, {SE_LANDING}}, {"block object", 0, {SE_LANDING}},
      {"stuck block", 0, {SE_LANDING}},
  };
  for (const Case& c : cases) {
    Reset();
    const std::string under = c.under;
    if (under == "floor") {
      SetCell(5, 74, 100);
    } else if (under == "block object") {
      Object(301, 160, 0);
    } else {
      PutShot(0, 160, 0, SHOT_STUCK);
    }
    Place(160, 33);
    player.vLevel = -4;
    player.state = PLAYER_AIR;
    player.life = c.life;
    // Called only to discard sounds from the setup, so that the next call returns just those of
    // the one fall step. That step carries the player from 33 below the surface at 32, which
    // forces the landing.
    Sounds();
    UpdatePlayerFall();
    EXPECT_EQ(player.vLevel, VLEVEL_GROUNDED) << c.under;
    EXPECT_EQ(player.y, 32) << c.under;
    EXPECT_EQ(Sounds(), c.sounds) << c.under << " life " << c.life;
  }
}

TEST_F(PlayerTest, ThrowCountsOncePerPressAndCapsAt999) {
  const uint32_t THROW = Bit(BUTTON_Y);
  FloorRow(74);
  Place(64, 32);
  Frame(THROW);
  Frame(THROW);
  Frame(THROW);
  EXPECT_EQ(throwCount, 1);
  // A frame without the button is needed before a press counts again: the three held frames above
  // add one throw, not three.
  Frame();
  Frame(THROW);
  EXPECT_EQ(throwCount, 2);
  throwCount = 999;
  Frame();
  Frame(THROW);
  EXPECT_EQ(throwCount, 999);
}

TEST_F(PlayerTest, PauseKeyOpensThePauseMenuOnceTheFrameHasRun) {
  FloorRow(74);
  Place(64, 32);
  stageSeq.timer = 2;
  stageSeq.blink = 7;
  Frame(Bit(BUTTON_X));
  EXPECT_EQ(StageState, STAGE_PLAY) << "the rest of the frame is still play";
  // The key only leaves a request; this call turns it into the pause state and restarts the menu's
  // timer and blink from 0.
  TakeRequestedState();
  EXPECT_EQ(StageState, STAGE_PAUSE);
  EXPECT_EQ(stageSeq.timer, 0);
  EXPECT_EQ(stageSeq.blink, 0);

  // A clear in the same frame wins over the pause.
  StageState = STAGE_PLAY;
  // Lets go of X so that the next frame is a new press.
  Frame();
  Frame(Bit(BUTTON_X));
  // Set between the request and its pickup, the order in which a clear and a pause meet within one
  // frame. The waiting request must not overwrite it.
  StageState = STAGE_CLEAR;
  TakeRequestedState();
  EXPECT_EQ(StageState, STAGE_CLEAR);
}

TEST_F(PlayerTest, AJumpFromTheMapSavesTheRespawnPointEvenWhenRefused) {
  struct Case {
    const char* ground;
    bool ceiling;  // a solid cell right over the head refuses the jump
    bool saved;
  } cases[] = {
      {"floor", false, true},
      {"floor", true, true},
      {"block object", false, false},
      {"stuck block", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ground) + (c.ceiling ? " under a ceiling" : ""));
    EmptyPlay();
    const std::string ground = c.ground;
    if (ground == "floor") {
      FloorRow(74);
    } else if (ground == "block object") {
      SpawnMapObject(301, 160, 0);
    } else {
      ShotPool[0][shot::active] = 1;
      ShotPool[0][shot::kind] = SHOT_STUCK;
      ShotPool[0][shot::x] = 160 << 16;
    }
    if (c.ceiling) {
      SetCell(5, 72, 100);
    }
    Place(160, 32);
    // The value 1 differs from the player's real position on both axes, so an untouched respawn
    // point can be told from one saved at (160, 32).
    player.safeX = 1;
    player.safeY = 1;
    Frame(JUMP);
    EXPECT_EQ(player.safeX, c.saved ? 160 : 1);
    EXPECT_EQ(player.safeY, c.saved ? 32 : 1);
    EXPECT_EQ(player.vLevel, c.ceiling ? VLEVEL_GROUNDED : JUMP_VLEVEL);
  }
}

TEST_F(PlayerTest, AStandingPlayerRidesARisingPlatform) {
  SpawnMapObject(201, 160, 64);
  const int32_t platform = OBJECT_COUNT - 1;  // the first object spawned
  Place(160, 96);
  Frame();
  EXPECT_EQ(player.y, 96);
  for (int rise = 1; rise <= 5; ++rise) {
    // The platform is raised by hand, so only the player's following is tested. After five rises
    // its top is at 64 + 30 + 32 = 126, and the player must be at 126 too.
    ObjectPool[platform].y += 6;
    Frame();
    EXPECT_EQ(player.y, 96 + 6 * rise);
    EXPECT_EQ(player.vLevel, VLEVEL_GROUNDED);
  }
}

TEST_F(PlayerTest, ObjectsOverTheHeadStopTheRiseOrRefuseTheJump) {
  FloorRow(74);
  // A block 36 px over the head: the jump starts and the head bumps it.
  SpawnMapObject(301, 160, 100);
  Place(160, 32);
  Frame(JUMP);
  ASSERT_EQ(player.vLevel, JUMP_VLEVEL);
  for (int i = 0; i < 20 && player.vLevel > 0; ++i) {
    Frame();
  }
  // Six steps of 6 px bring the player from 32 to 68. The bump then drops the level straight to
  // -3, skipping the slow hang at the peak.
  EXPECT_EQ(player.y, 68);
  EXPECT_EQ(player.vLevel, -3);

  // A block right over the head: the jump is refused.
  EmptyPlay();
  FloorRow(74);
  SpawnMapObject(301, 160, 64);
  Place(160, 32);
  Frame(JUMP);
  EXPECT_EQ(player.vLevel, VLEVEL_GROUNDED);
  EXPECT_EQ(player.state, PLAYER_STAND);
  EXPECT_EQ(player.y, 32);
}

TEST_F(PlayerTest, EdgeExitsLeadToTheirAreasUnlessLocked) {
  test::StageMap target;
  target.stage = 7;
  target.tiles = test::CellRow(74, 0, 19, 100);
  WriteStageMap(target);
  struct Case {
    const char* name;
    int exitWord;
    int32_t x, y;
    uint32_t buttons;
    bool locked;
    bool taken;
    int32_t toX, toY;
  } cases[] = {
      {"left", hdr::leftExit, 0, 200, LEFT, false, true, 608, 200},
      {"left above 460", hdr::leftExit, 0, 470, LEFT, false, false, 0, 470},
      {"left locked", hdr::leftExit, 0, 200, LEFT, true, false, 0, 200},
      {"bottom", hdr::bottomExit, 300, 0, 0, false, true, 300, 432},
      {"bottom locked", hdr::bottomExit, 300, 0, 0, true, false, 300, 0},
      {"top", hdr::topExit, 300, 2368, 0, false, true, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyStage();
    worldNo = 1;
    stageNo = 3;
    mapHeader[c.exitWord] = 1;
    // The word after the exit word holds the target stage, so the 7 here is what stageNo becomes
    // when the exit is taken.
    mapHeader[c.exitWord + 1] = 7;
    stageWork[work::areaExitLock] = c.locked ? 1 : 0;
    Place(c.x, c.y);
    player.state = PLAYER_AIR;
    player.vLevel = -1;  // in the air, but not moving this frame
    player.fallTick = 4;
    Frame(c.buttons);
    EXPECT_EQ(stageNo, c.taken ? 7 : 3);
    EXPECT_EQ(player.x, c.toX);
    EXPECT_EQ(player.y, c.toY);
    // A changed stageNo alone would not show that the map was loaded; this floor cell exists only
    // in the target's layer.
    EXPECT_EQ(layer1[74 * MAP_WIDTH + 5], c.taken ? 100 : 0);
  }
}

TEST_F(PlayerTest, StageClockRollsMinutesFrom59To10) {
  stageClock = {59, 59, 59, 0, 0};
  AdvanceStageClock();
  // A full second and a full minute carry together. From 59 the minutes go on at 10, while 8
  // simply becomes 9.
  EXPECT_EQ(stageClock.frames, 0);
  EXPECT_EQ(stageClock.seconds, 0);
  EXPECT_EQ(stageClock.minutes, 10);
  stageClock = {59, 59, 8, 0, 0};
  AdvanceStageClock();
  EXPECT_EQ(stageClock.minutes, 9);
}

TEST_F(PlayerTest, RightEdgeExitLoadsTheTargetStageAndKeepsTheAttempt) {
  test::StageMap target;
  target.stage = 7;
  target.tiles = test::CellRow(74, 0, 19, 100);
  target.enemies = {{10, 73, 101}};
  WriteStageMap(target);
  for (int y : {40, 100}) {  // the right exit is taken only up to y = 75
    SCOPED_TRACE(y);
    // The first pass loads the target map, so its floor and enemy must be gone before the second
    // pass can show that nothing was loaded.
    EmptyStage();
    worldNo = 1;
    stageNo = 3;
    throwCount = 5;
    mapHeader[hdr::rightExit] = 1;
    mapHeader[hdr::rightTarget] = 7;
    EnemyPool[3].active = 1;
    EnemyPool[3].kind = 1;
    Place(608, y);
    player.vLevel = -1;
    player.fallTick = 4;
    player.state = PLAYER_AIR;
    player.safeX = 99;
    Frame(RIGHT);
    const bool taken = y <= 75;
    EXPECT_EQ(stageNo, taken ? 7 : 3);
    EXPECT_EQ(player.x, taken ? 0 : 608);
    // The respawn point moves to the entry position, x = 0, so a later miss does not refer to a
    // place in the previous area.
    EXPECT_EQ(player.safeX, taken ? 0 : 99);
    EXPECT_EQ(throwCount, 5);
    EXPECT_EQ(EnemyPool[3].active, taken ? 0 : 1);
    // The old enemy in record 3 is cleared, and the target's own enemy from column 10 takes record
    // 0 at 10 * 32 = 320.
    EXPECT_EQ(EnemyPool[0].active == 1 && EnemyPool[0].posX == 320, taken);
    EXPECT_EQ(layer1[74 * MAP_WIDTH + 5], taken ? 100 : 0);
  }
}

}  // namespace
}  // namespace vek
