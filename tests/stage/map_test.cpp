#include <gtest/gtest.h>

#include <climits>

#include "core/config.h"
#include "stage/stage.h"
#include "stage_fixture.h"

namespace vek {
namespace {

using test::WriteWork;

class MapTest : public test::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    EmptyStage();
  }
};

TEST_F(MapTest, TileAtReadsTheCellUnderAPointAndZeroOutsideTheView) {
  for (int i = 0; i < LAYER_WORDS; ++i) {
    layer1[i] = i;
  }
  struct Case {
    int px;
    int py;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 0, 7400},        // column 0, file row 74
      {31, 479, 6000},     // the top-left visible cell
      {640, 10, 7420},     // column 20 is still read
      {641, 10, 0},        // right of the view
      {-1, 10, 0},         // left of the view
      {0, 5000, 0},        // above the map: row 0
      {0, -33, 7500},      // below the map the header rows are read as they stand
      {640, -895, 10120},  // the last row inside the layer
      {640, -896, 0},      // past the layer: nothing, not memory beyond it
      {640, INT_MIN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TileAt(c.px, c.py), c.expected) << c.px << "," << c.py;
  }
}

TEST_F(MapTest, SolidObjectsAndStuckBlocksCoverPointsWithStrictBounds) {
  SpawnMapObject(301, 64, 96);   // a block: solid
  SpawnMapObject(201, 128, 96);  // a platform: not solid for shots
  ActorRecord& b = ShotPool[0];
  b[shot::active] = 1;
  b[shot::kind] = SHOT_STUCK;
  b[shot::x] = 256 << 16;
  b[shot::y] = 96 << 16;
  EXPECT_EQ(TileAt(80, 100), 101);
  EXPECT_EQ(TileAt(64, 100), 0);   // on the object's left edge
  EXPECT_EQ(TileAt(95, 100), 0);   // x + 31 is outside
  EXPECT_EQ(TileAt(140, 100), 0);  // platform
  EXPECT_EQ(TileAt(287, 127), 101);
  EXPECT_EQ(TileAt(256, 100), 0);
}

TEST_F(MapTest, SolidAtReadsHiddenColumnsAndNeverPastTheLayer) {
  layer1[74 * MAP_WIDTH + 25] = 150;
  EXPECT_EQ(SolidAt(-1, 10), 101);
  EXPECT_EQ(SolidAt(25 * 32 + 5, 10), 150);
  EXPECT_EQ(SolidAt(INT_MAX, 10), 0);
  EXPECT_EQ(SolidAt(10, INT_MIN), 0);
  EXPECT_EQ(SolidAtExcept(INT_MAX, INT_MIN, -1), 0);
  SpawnMapObject(1007, 64, 32);  // the crate is a head object
  const int crate = 99;
  EXPECT_EQ(SolidAt(80, 40), 101);
  EXPECT_EQ(SolidAtExcept(80, 40, crate), 0);
  EXPECT_EQ(SolidAtExcept(-5, 40, crate), 101);
}

TEST_F(MapTest, PlayerCellLookupsTreatEverythingOffTheMapAsEmpty) {
  for (int i = 0; i < LAYER_WORDS; ++i) {
    layer1[i] = 100;
  }
  EXPECT_EQ(MapCell(0, 74), 100);
  EXPECT_EQ(MapCell(0, 75), 0);  // the header row
  EXPECT_EQ(MapCell(100, 0), 0);
  EXPECT_EQ(MapCell(-1, 5), 0);
  EXPECT_EQ(MapCell(0, -1), 0);
}

TEST_F(MapTest, SpawnScanRunsByColumnThenRowAndFillsThePoolsInTheirOrder) {
  test::StageMap map;
  map.items = {{0, 74, 501}, {0, 10, 502}, {1, 0, 503}, {3, 5, 1}, {4, 5, 204}};
  map.enemies = {{2, 73, 101}};
  WriteStageMap(map);
  WriteWork(1, 1);
  StageInit();
  // Category 5 counts up from record 0; everything else down from 99.
  EXPECT_EQ(ObjectPool[0].kind, 502);
  EXPECT_EQ(ObjectPool[1].kind, 501);
  EXPECT_EQ(ObjectPool[1].y, 0);
  EXPECT_EQ(ObjectPool[2].kind, 503);
  EXPECT_EQ(ObjectPool[2].x, 32);
  EXPECT_EQ(ObjectPool[2].y, 32 * 74);
  EXPECT_EQ(ObjectPool[99].kind, 204);
  EXPECT_EQ(ObjectPool[99].anchor, -1);
  EXPECT_EQ(ObjectPool[99].rider, -1);
  EXPECT_EQ(ObjectPool[98].active, 0);  // the start marker is not spawned in play
  EXPECT_EQ(EnemyPool[0].kind, 1);
  EXPECT_EQ(EnemyPool[0].variant, 1);
  EXPECT_EQ(EnemyPool[0].posX, 64);
  EXPECT_EQ(EnemyPool[0].posY, 32);
}

TEST_F(MapTest, FullPoolsDropTheLastSpawnsInScanOrder) {
  test::StageMap map;
  for (int i = 0; i < 101; ++i) {
    map.items.push_back({i / 75, i % 75, 200 + i % 4 + 1});
  }
  for (int i = 0; i < 31; ++i) {
    map.enemies.push_back({10 + i / 75, i % 75, 100 + i});
  }
  WriteStageMap(map);
  WriteWork(1, 1);
  StageInit();
  EXPECT_EQ(ObjectPool[0].active, 0);  // never used by other categories
  EXPECT_EQ(ObjectPool[1].active, 1);
  EXPECT_EQ(ObjectPool[1].y, 32 * (74 - 23));  // the 99th object, column 1 row 23
  EXPECT_EQ(EnemyPool[29].variant, 29);
  int enemies = 0;
  for (const EnemyRecord& e : EnemyPool) {
    enemies += e.active;
  }
  EXPECT_EQ(enemies, 30);
}

TEST_F(MapTest, ViewerSpawnsTheStartMarkerFirstIntoRecord99) {
  test::StageMap map;
  map.items = {{4, 5, 204}};
  WriteStageMap(map);
  WriteWork(1, 1);
  ConfigBlock[cfg::viewerMode] = 1;
  StageInit();
  EXPECT_EQ(StageState, STAGE_VIEWER);
  EXPECT_EQ(ObjectPool[99].kind, 1);
  EXPECT_EQ(ObjectPool[99].x, 64);
  EXPECT_EQ(ObjectPool[99].y, 32);
  EXPECT_EQ(ObjectPool[98].kind, 204);
}

}  // namespace
}  // namespace vek
