/*
 * Tests how map objects act on the player, on shots and on each other: springs, bumpers, arrows,
 * sticky blocks, crushers, launchers, and switches with their gates. Each case resets the stage,
 * spawns objects, places a player or shot in contact and runs object passes or whole frames.
 * Effects are read back from the pools, the player and the list of sounds played. Reading that
 * list also empties it, so a check covers only what was heard since the previous one. Switches
 * need an extra rule, tested at the end: they act when a press begins and stay quiet while it
 * lasts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/config.h"
#include "mechanics_fixture.h"

namespace vek {
namespace {

class MapObjectsTest : public test::MechanicsTest {
 protected:
  static int Bullets() {
    int n = 0;
    // Records 5 to 14 are the ones a launcher's bullets go into; the tests also use lower records
    // for blocks and 15 for a burst.
    for (int i = 5; i <= 14; ++i) {
      n += ShotPool[i][shot::active];
    }
    return n;
  }
};

TEST_F(MapObjectsTest, SpringsAndBumpersActOnEveryFrameOfContactInPlayOnly) {
  ListenToSounds();
  struct Case {
    int32_t kind;
    int32_t state;
    int32_t vLevel;
    int32_t pushX;
  };
  const Case cases[] = {
      {1003, PLAYER_AIR, 7, 0},
      {1004, PLAYER_STAND, VLEVEL_GROUNDED, 20},
      {1006, PLAYER_STAND, VLEVEL_GROUNDED, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Reset();
    Object(c.kind, 200, 32);
    Place(204, 32);  // inside the contact box
    // Values other than 0, so that the spring's clearing of both can be seen.
    player.fallTick = 5;
    player.animFrame = 3;
    for (int frame = 0; frame < 2; ++frame) {
      // The effects of the previous pass are wiped, which makes the second pass prove that contact
      // acts again and does not merely leave its old result standing.
      player.vLevel = VLEVEL_GROUNDED;
      player.pushX = 0;
      UpdateMapObjects();
      EXPECT_EQ(player.state, c.state);
      EXPECT_EQ(player.vLevel, c.vLevel);
      EXPECT_EQ(player.pushX, c.pushX);
      EXPECT_EQ(Sounds(), std::vector<int>({7}));
    }
    if (c.kind == 1003) {
      EXPECT_EQ(player.fallTick, 0);
      EXPECT_EQ(player.animFrame, 0);
    }
    // Outside the contact box, or outside play, nothing happens.
    player.state = PLAYER_STAND;
    player.vLevel = VLEVEL_GROUNDED;
    player.pushX = 0;
    // Two refusals are checked together: first 17 px away during play, then back in contact but
    // paused. Either one acting would change the speed, the push or the sounds.
    Place(200 + 17, 32);
    UpdateMapObjects();
    Place(204, 32);
    StageState = STAGE_PAUSE;
    UpdateMapObjects();
    EXPECT_EQ(player.vLevel, VLEVEL_GROUNDED);
    EXPECT_EQ(player.pushX, 0);
    EXPECT_EQ(Sounds(), std::vector<int>());
  }
}

TEST_F(MapObjectsTest, AnArrowSendsAShotItsWayAndOfTwoArrowsTheHigherRecordWins) {
  // A block thrown up meets a right arrow: it is lined up with the arrow's row.
  Object(305, 192, 128);
  SpawnShot(196, 32, SHOT_FLYING, 0);
  // Stops in the frame in which the shot first gains sideways speed. The bound keeps a shot that
  // misses the arrow from looping forever.
  for (int i = 0; i < 30 && ShotPool[0][shot::vx] == 0; ++i) {
    Frame();
  }
  // Only the coordinate across the new direction is aligned: y snaps to 128, while x keeps its 196
  // and does not jump to the arrow's 192.
  EXPECT_EQ(ShotPool[0][shot::y], 128 * 65536);
  EXPECT_EQ(ShotPool[0][shot::x] >> 16, 196 + 8);  // moved on after the turn
  EXPECT_EQ(ShotPool[0][shot::vx], 8 * 65536);
  EXPECT_EQ(ShotPool[0][shot::vy], 0);
  EXPECT_EQ(ShotPool[0][shot::angle], 0);

  struct Case {
    int32_t first;  // spawned first, so it takes the higher record
    int32_t second;
    int32_t vx;
    int32_t vy;
  };
  // The same two arrows are spawned in both orders. The result follows the one spawned first,
  // which shows that the record decides and not the direction.
  const Case cases[] = {{305, 405, 8 * 65536, 0}, {405, 305, 0, -8 * 65536}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    Reset();
    Object(c.first, 320, 320);
    Object(c.second, 320, 320);
    PutShot(7, 310, 316, SHOT_BULLET);
    UpdateMapObjects();
    EXPECT_EQ(ShotPool[7][shot::vx], c.vx);
    EXPECT_EQ(ShotPool[7][shot::vy], c.vy);
  }
}

TEST_F(MapObjectsTest, StickyBlocksAndCrushersCatchShots) {
  ListenToSounds();
  enum Outcome { STUCK_THERE, GONE, BURST, UNTOUCHED };
  struct Case {
    int32_t object;
    int32_t shotKind;
    Outcome outcome;
  };
  // A sticky block holds a flying block but swallows a bullet, and leaves one already stuck alone.
  // A crusher destroys all three kinds, yet ignores a burst; otherwise its own burst would set off
  // another in the next pass.
  const Case cases[] = {
      {501, SHOT_FLYING, STUCK_THERE}, {501, SHOT_BULLET, GONE},  {501, SHOT_STUCK, UNTOUCHED},
      {601, SHOT_FLYING, BURST},       {601, SHOT_STUCK, BURST},  {601, SHOT_BULLET, BURST},
      {601, SHOT_BURST, UNTOUCHED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object * 10 + c.shotKind);
    Reset();
    Object(c.object, 256, 64);
    PutShot(6, 240, 70, c.shotKind);
    UpdateMapObjects();
    const ActorRecord& s = ShotPool[6];
    switch (c.outcome) {
      case STUCK_THERE:
        EXPECT_EQ(s[shot::kind], SHOT_STUCK);
        // The shot jumps from (240, 70) to the block's own position, so it sits exactly on it.
        EXPECT_EQ(s[shot::x], 256 * 65536);
        EXPECT_EQ(s[shot::y], 64 * 65536);
        EXPECT_EQ(Sounds(), std::vector<int>({10}));
        break;
      case GONE:
        EXPECT_EQ(s[shot::active], 0);
        // A burst would appear in record 15, so an empty one shows that the bullet vanished
        // without it.
        EXPECT_EQ(ShotPool[15][shot::active], 0);
        break;
      case BURST:
        EXPECT_EQ(s[shot::active], 0);
        EXPECT_EQ(ShotPool[15][shot::kind], SHOT_BURST);
        // The burst starts where the shot was, not at the crusher's (256, 64).
        EXPECT_EQ(ShotPool[15][shot::x] >> 16, 240);
        EXPECT_EQ(ShotPool[15][shot::y] >> 16, 70);
        break;
      case UNTOUCHED:
        EXPECT_EQ(s[shot::active], 1);
        EXPECT_EQ(s[shot::kind], c.shotKind);
        EXPECT_EQ(s[shot::x], 240 * 65536);
        break;
    }
    // Throws away this case's sounds, since not every outcome reads them and the next check would
    // find them.
    Sounds();
  }
}

TEST_F(MapObjectsTest, LaunchersFireEveryTwoHundredFramesOnlyAtRestAndNotInTheViewer) {
  ListenToSounds();
  const int launcher = Object(309, 64, 32);
  // The counter starts at 0 and fires on reaching 200, so 199 passes must stay silent and the next
  // one shoots.
  for (int i = 0; i < 199; ++i) {
    UpdateMapObjects();
  }
  EXPECT_EQ(Bullets(), 0);
  UpdateMapObjects();
  const ActorRecord& b = ShotPool[5];
  EXPECT_EQ(b[shot::active], 1);
  EXPECT_EQ(b[shot::kind], SHOT_BULLET);
  EXPECT_EQ(b[shot::x], 64 * 65536);
  EXPECT_EQ(b[shot::y], 32 * 65536);
  EXPECT_EQ(b[shot::angle], 90);
  EXPECT_EQ(b[shot::vx], 4 * 65536);
  EXPECT_EQ(ObjectPool[launcher].counter, 0);
  EXPECT_EQ(Sounds(), std::vector<int>({8}));

  // The map viewer stops the fire timer.
  Reset();
  ConfigBlock[cfg::viewerMode] = 1;
  StageState = STAGE_VIEWER;
  Object(309, 64, 32);
  // Well beyond the 200 passes that would bring a shot during play.
  for (int i = 0; i < 300; ++i) {
    UpdateMapObjects();
  }
  EXPECT_EQ(Bullets(), 0);
  ConfigBlock[cfg::viewerMode] = 0;

  // A launcher swinging with its group when the timer runs out loses that shot.
  for (bool turning : {false, true}) {
    SCOPED_TRACE(turning);
    Reset();
    Object(101, 64, 96);
    const int i = Object(309, 64, 32);
    UpdateMapObjects();  // finds its anchor
    // Objects fill the pool from the top down, so the anchor, spawned first after the reset, is in
    // record 99.
    ASSERT_EQ(ObjectPool[i].anchor, 99);
    // Puts the timer one pass short of firing, so that the next pass falls exactly into the glide
    // when there is one.
    ObjectPool[i].counter = 199;
    if (turning) {
      RotateLinkedObjects(90);
    }
    UpdateMapObjects();
    // The timer starts again in both cases, which means the missed shot is not made up for when
    // the glide ends.
    EXPECT_EQ(ObjectPool[i].counter, 0);
    EXPECT_EQ(Bullets(), turning ? 0 : 1);
  }
}

TEST_F(MapObjectsTest, AFloorSwitchTogglesItsGatesOncePerPressWhateverTheRecordOrder) {
  ListenToSounds();
  for (bool switchFirst : {true, false}) {
    SCOPED_TRACE(switchFirst);
    Reset();
    int sw = 0;
    int gate = 0;
    if (switchFirst) {
      sw = Object(701, 128, 32);
      gate = Object(801, 320, 32);
    } else {
      gate = Object(801, 320, 32);
      sw = Object(701, 128, 32);
    }
    const int otherChannel = Object(802, 352, 32);
    // The object spawned first has the higher record, so sw < gate is false exactly when
    // switchFirst is true. Without this check both rounds could be testing the same order.
    ASSERT_NE(sw < gate, switchFirst);
    // Opening turns 801 into 901 and a second press turns it back; the channel digit stays.
    const std::vector<int32_t> expected = {901, 801};
    for (int32_t kind : expected) {
      Place(128, 32);
      // Five frames on the switch must give one toggle and one sound, not five.
      Frame(5);
      EXPECT_EQ(ObjectPool[gate].kind, kind);
      EXPECT_EQ(Sounds(), std::vector<int>({6}));
      Place(0, 2000);
      // Leaving changes nothing by itself, but it releases the switch so that the next visit
      // counts as a new press.
      Frame(3);
      EXPECT_EQ(ObjectPool[gate].kind, kind);
    }
    EXPECT_EQ(ObjectPool[otherChannel].kind, 802);
    EXPECT_EQ(Sounds(), std::vector<int>());
  }
}

TEST_F(MapObjectsTest, AnythingLeftOnAFloorSwitchHoldsIt) {
  struct Case {
    const char* name;
    // The object is put down by a function because it has to be spawned after Reset, not while the
    // table is built.
    void (*press)();
  };
  const Case cases[] = {
      {"stuck block", [] { PutShot(2, 130, 40, SHOT_STUCK); }},
      {"crate", [] { SpawnMapObject(1007, 128, 32); }},
      {"grouped block", [] { SpawnMapObject(301, 150, 50); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (int k = 0; k < 20; ++k) {
      // Keeps the crate resting at y 32 on the switch; without a floor it would fall away and let
      // go.
      SetCell(k, 74, 100);
    }
    Object(701, 128, 32);
    const int gate = Object(801, 320, 32);
    c.press();
    Frame(3);
    EXPECT_EQ(ObjectPool[gate].kind, 901);
    // The player stepping on and off makes no new press.
    Place(128, 32);
    Frame(3);
    Place(0, 2000);
    Frame(3);
    // Had the player's visit counted as a press, the gate would be back at 801.
    EXPECT_EQ(ObjectPool[gate].kind, 901);
  }
}

// Keeps the record numbers of one small group and its switch. Build resets everything and must run
// before each case, since a press changes the offset and the arrow for good.
class SwitchTest : public MapObjectsTest {
 protected:
  // A block hanging 32 px right of its anchor, an arrow of group 1, and the
  // switch; one frame lets the grouped objects find their anchor.
  void Build(int32_t switchKind) {
    Reset();
    Object(101, 320, 320);
    block = Object(301, 352, 320);
    arrow = Object(205, 320, 384);
    sw = Object(switchKind, 128, 32);
    Frame();
    // A failed ASSERT leaves only this helper, not the test that called it, so later checks in the
    // test would still run.
    ASSERT_GE(ObjectPool[block].anchor, 0);
  }
  int block = 0;
  int arrow = 0;
  int sw = 0;
};

TEST_F(SwitchTest, RotationAndArrowSwitchesActOncePerPressByThePlayerOrAShot) {
  ListenToSounds();
  struct Case {
    int32_t kind;
    int32_t offsetX;  // the block's offset after one press
    int32_t offsetY;
    int32_t arrowKind;
  };
  // The block starts at offset (32, 0) and the arrow as 205. 1002 turns the block by 90 and 1001
  // by 270; 1012 and 1008 do the same to the arrow. 1013 changes neither, yet still clicks.
  const Case cases[] = {
      {1002, 0, 32, 205},  {1001, 0, -32, 205}, {1012, 32, 0, 305},
      {1008, 32, 0, 505},  {1013, 32, 0, 205},
  };
  for (const Case& c : cases) {
    for (bool byShot : {false, true}) {
      SCOPED_TRACE(c.kind * 10 + byShot);
      Build(c.kind);
      // Drops whatever was heard while building, so that the final check sees the press alone.
      Sounds();
      if (byShot) {
        PutShot(3, 128, 32, SHOT_STUCK);  // centre strictly inside the switch
      } else {
        Place(128, 32);
      }
      UpdateMapObjects();
      UpdateMapObjects();  // still held: no second action
      EXPECT_EQ(ObjectPool[block].offsetX, c.offsetX);
      EXPECT_EQ(ObjectPool[block].offsetY, c.offsetY);
      EXPECT_EQ(ObjectPool[arrow].kind, c.arrowKind);
      if (c.kind >= 1008) {
        EXPECT_EQ(ObjectPool[arrow].x, 320);  // an arrow turns where it stands
      }
      EXPECT_EQ(Sounds(), std::vector<int>({6}));
    }
  }
}

TEST_F(SwitchTest, APauseLeavesAHeldSwitchHeld) {
  // Pressed by the player and by a stuck block: neither press is let go by
  // the pause, so resuming turns nothing a second time.
  for (const bool byShot : {false, true}) {
    Build(1002);
    if (byShot) {
      PutShot(3, 128, 32, SHOT_STUCK);
    } else {
      Place(128, 32);
    }
    UpdateMapObjects();
    EXPECT_EQ(ObjectPool[block].offsetY, 32);
    StageState = STAGE_PAUSE;
    UpdateMapObjects();
    UpdateMapObjects();
    // A counter of 1 marks the switch as held. If the paused passes cleared it, the pass after
    // resuming would count as a new press and turn (0, 32) on to (-32, 0).
    EXPECT_EQ(ObjectPool[sw].counter, 1);
    StageState = STAGE_PLAY;
    UpdateMapObjects();
    EXPECT_EQ(ObjectPool[block].offsetX, 0) << byShot;
    EXPECT_EQ(ObjectPool[block].offsetY, 32) << byShot;
  }
}

}  // namespace
}  // namespace vek
