/*
 * Exercises objects that hang on a group anchor: finding the anchor, turning around it by quarter
 * turns, and gliding to the new place. The first UpdateMapObjects after spawning links each object
 * to its anchor and stores its offset, so the tests run it before any turn. RotateLinkedObjects
 * then changes the offset at once and sets up the glide, while later updates move the object a
 * step per frame. TurnArrows is separate and changes only an arrow's kind.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mechanics_fixture.h"

namespace vek {
namespace {

class GroupsTest : public test::MechanicsTest {
 protected:
  // Runs group steps until nothing glides any more; the number of frames.
  static int Settle(int limit = 100) {
    // The frame that ends the last glide is counted, so one whole glide gives 11. With nothing
    // gliding the result is 1, because a frame runs before the check, and -1 means the limit was
    // reached.
    for (int frame = 1; frame <= limit; ++frame) {
      UpdateMapObjects();
      bool gliding = false;
      for (const ObjectRecord& o : ObjectPool) {
        gliding = gliding || (o.active == 1 && o.steps > 0);
      }
      if (!gliding) {
        return frame;
      }
    }
    return -1;
  }
};

TEST_F(GroupsTest, AnchorsAreLookedUpOnceAndTheLowerRecordOfTwoWins) {
  const int orphan = Object(302, 64, 64);  // group 2 has no anchor
  const int second = Object(101, 96, 96);
  const int first = Object(101, 128, 128);  // spawned later: the lower record
  const int launcher = Object(209, 160, 160);  // variant 9: group 1 too
  UpdateMapObjects();
  // -2 records a search that found nothing, which is why the anchor for group 2 spawned further
  // down is ignored.
  EXPECT_EQ(ObjectPool[orphan].anchor, -2);
  EXPECT_LT(first, second);
  EXPECT_EQ(ObjectPool[launcher].anchor, first);
  EXPECT_EQ(ObjectPool[launcher].offsetX, 32);
  EXPECT_EQ(ObjectPool[launcher].offsetY, 32);
  // A later anchor is not picked up, and an object without one never turns.
  Object(102, 0, 0);
  RotateLinkedObjects(90);
  EXPECT_EQ(Settle(), 11);
  EXPECT_EQ(ObjectPool[orphan].anchor, -2);
  EXPECT_EQ(ObjectPool[orphan].x, 64);
  EXPECT_EQ(ObjectPool[orphan].y, 64);
  // A turn by 90 maps an offset (x, y) to (-y, x), so (32, 32) becomes (-32, 32) around the anchor
  // at (128, 128).
  EXPECT_EQ(ObjectPool[launcher].x, 128 - 32);
  EXPECT_EQ(ObjectPool[launcher].y, 128 + 32);
}

TEST_F(GroupsTest, FourQuarterTurnsEitherWayBringEveryObjectBackExactly) {
  Object(101, 320, 320);
  // Several offsets, such as (11, -23) and (32, 0), do not divide evenly into tenths. If a glide
  // ended where its truncated steps lead instead of on the exact target, the error would add up
  // over the turns.
  const std::vector<std::pair<int32_t, std::pair<int, int>>> members = {
      {301, {352, 320}}, {201, {384, 288}}, {401, {224, 416}}, {609, {331, 297}}, {505, {320, 390}},
  };
  std::vector<int> records;
  for (const auto& m : members) {
    records.push_back(Object(m.first, m.second.first, m.second.second));
  }
  UpdateMapObjects();
  // The objects are not rebuilt between the two directions; the second round relies on the first
  // having brought them home.
  for (int32_t angle : {90, 270}) {
    for (int turn = 0; turn < 4; ++turn) {
      RotateLinkedObjects(angle);
      // Settle gives -1 for a glide that never ends, and the next turn must not start on top of
      // one.
      ASSERT_GT(Settle(), 0);
    }
    for (size_t k = 0; k < members.size(); ++k) {
      SCOPED_TRACE(members[k].first * 1000 + angle);
      const ObjectRecord& o = ObjectPool[records[k]];
      EXPECT_EQ(o.x, members[k].second.first);
      EXPECT_EQ(o.y, members[k].second.second);
      EXPECT_EQ(o.offsetX, members[k].second.first - 320);
      EXPECT_EQ(o.offsetY, members[k].second.second - 320);
    }
  }
}

TEST_F(GroupsTest, TheGlideMovesATenthPerFrameForElevenFramesAndLandsOnTheTarget) {
  Object(101, 320, 320);
  const int i = Object(301, 384, 320);  // offset (64, 0) turns to (0, 64)
  UpdateMapObjects();
  RotateLinkedObjects(90);
  EXPECT_EQ(ObjectPool[i].steps, GLIDE_STEPS);
  // The way is -64 px across and 64 px up; a tenth is 6.4 and is cut to 6. Ten frames therefore
  // reach (324, 380), and the eleventh closes the remaining 4 px.
  EXPECT_EQ(ObjectPool[i].stepX, -6);
  EXPECT_EQ(ObjectPool[i].stepY, 6);
  for (int frame = 1; frame <= 10; ++frame) {
    UpdateMapObjects();
    EXPECT_EQ(ObjectPool[i].x, 384 - 6 * frame) << frame;
    EXPECT_EQ(ObjectPool[i].y, 320 + 6 * frame) << frame;
  }
  UpdateMapObjects();
  EXPECT_EQ(ObjectPool[i].x, 320);
  EXPECT_EQ(ObjectPool[i].y, 384);
  EXPECT_EQ(ObjectPool[i].steps, 0);
}

TEST_F(GroupsTest, PlatformsAndBlocksWaitForThePlayerButTheLandingDoesNot) {
  struct Case {
    int32_t kind;
    bool waits;
  };
  const Case cases[] = {{301, true}, {201, true}, {401, false}, {205, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Reset();
    Object(101, 320, 320);
    const int i = Object(c.kind, 384, 320);
    UpdateMapObjects();
    RotateLinkedObjects(90);
    Place(378, 330);  // where the first step would put it
    for (int frame = 0; frame < 5; ++frame) {
      UpdateMapObjects();
    }
    // A blocked object keeps its step count as well as its position, so the glide is delayed and
    // not shortened.
    EXPECT_EQ(ObjectPool[i].steps, c.waits ? GLIDE_STEPS : GLIDE_STEPS - 5);
    Place(0, 2000);
    UpdateMapObjects();
    // The waiting kinds make their first step only now, from 384 to 378. The others are on their
    // sixth, 6 * 6 = 36 px along.
    EXPECT_EQ(ObjectPool[i].x, c.waits ? 378 : 384 - 36);
  }

  // From offset (-35, 34) to (-34, -35): 0 and -6 px per frame, so the 11th
  // step ends 3 px above the target. The player just under that step's box
  // still overlaps the target, and the landing is made all the same.
  Reset();
  Object(101, 320, 320);
  const int i = Object(301, 285, 354);
  UpdateMapObjects();
  RotateLinkedObjects(90);
  Place(285, 285 - 30);
  EXPECT_EQ(Settle(), 11);
  EXPECT_EQ(ObjectPool[i].x, 286);
  EXPECT_EQ(ObjectPool[i].y, 285);
}

TEST_F(GroupsTest, ACarrierTakesTheLastEnemyOnItsPlaceAlongWhileItGlides) {
  Object(101, 320, 320);
  const int carrier = Object(401, 352, 320);
  const int platform = Object(201, 320, 352);
  SpawnEnemy(101, 352, 320);
  SpawnEnemy(102, 352, 320);
  SpawnEnemy(103, 320, 352);
  UpdateMapObjects();
  // Enemies 0 and 1 share the carrier's position, and the higher record becomes the rider.
  EXPECT_EQ(ObjectPool[carrier].rider, 1);
  EXPECT_EQ(ObjectPool[platform].rider, -1);  // only carriers look
  RotateLinkedObjects(90);
  for (int frame = 0; frame < 11; ++frame) {
    UpdateMapObjects();
    EXPECT_EQ(EnemyPool[1].posX, ObjectPool[carrier].x);
    EXPECT_EQ(EnemyPool[1].posY, ObjectPool[carrier].y);
  }
  EXPECT_EQ(EnemyPool[1].posX, 320);
  EXPECT_EQ(EnemyPool[1].posY, 352);
  // Enemy 0 stood on the same spot but is left behind, since a carrier holds a single rider.
  EXPECT_EQ(EnemyPool[0].posX, 352);
  EXPECT_EQ(EnemyPool[2].posX, 320);
  EXPECT_EQ(EnemyPool[2].posY, 352);
  // At rest the carrier no longer writes: the enemy keeps its own position.
  EnemyPool[1].posX = 5;
  UpdateMapObjects();
  EXPECT_EQ(EnemyPool[1].posX, 5);
}

TEST_F(GroupsTest, ArrowsOfOneGroupTurnInPlace) {
  const int up = Object(205, 64, 64);
  const int otherGroup = Object(206, 96, 64);
  const int launcher = Object(209, 128, 64);
  // The hundreds digit is the direction and runs 2, 3, 4, 5 and back to 2 for turns by 90; turns
  // by 270 run through it backwards. The last two digits, which hold the group, must survive.
  const std::vector<int32_t> byNinety = {305, 405, 505, 205};
  for (int32_t kind : byNinety) {
    TurnArrows(90, 1);
    EXPECT_EQ(ObjectPool[up].kind, kind);
  }
  const std::vector<int32_t> byTwoSeventy = {505, 405, 305, 205};
  for (int32_t kind : byTwoSeventy) {
    TurnArrows(270, 1);
    EXPECT_EQ(ObjectPool[up].kind, kind);
  }
  EXPECT_EQ(ObjectPool[up].x, 64);
  EXPECT_EQ(ObjectPool[otherGroup].kind, 206);
  // The launcher belongs to group 1 too, but variant 9 is not an arrow and keeps its direction.
  EXPECT_EQ(ObjectPool[launcher].kind, 209);
}

TEST_F(GroupsTest, ATurnDuringAGlideTurnsTheNewOffsetAgainFromWhereTheObjectIs) {
  Object(101, 320, 320);
  const int i = Object(301, 384, 320);
  UpdateMapObjects();
  RotateLinkedObjects(90);  // (64, 0) -> (0, 64)
  for (int frame = 0; frame < 5; ++frame) {
    UpdateMapObjects();
  }
  ASSERT_EQ(ObjectPool[i].x, 354);
  ASSERT_EQ(ObjectPool[i].y, 350);
  RotateLinkedObjects(90);  // (0, 64) -> (-64, 0), gliding from (354, 350)
  EXPECT_EQ(ObjectPool[i].offsetX, -64);
  EXPECT_EQ(ObjectPool[i].offsetY, 0);
  EXPECT_EQ(ObjectPool[i].steps, GLIDE_STEPS);
  // The new target is (256, 320), so the way from (354, 350) is (-98, -30). Tenths cut towards
  // zero give -9 and -3, and the glide starts over with all its steps.
  EXPECT_EQ(ObjectPool[i].stepX, -9);
  EXPECT_EQ(ObjectPool[i].stepY, -3);
  EXPECT_EQ(Settle(), 11);
  EXPECT_EQ(ObjectPool[i].x, 256);
  EXPECT_EQ(ObjectPool[i].y, 320);
}

}  // namespace
}  // namespace vek
