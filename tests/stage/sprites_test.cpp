// Where objects, shots and effects are drawn and from which cell of their
// sheet: every test sheet paints each 32 x 32 cell in a colour that names it.
#include <gtest/gtest.h>

#include "core/image.h"
#include "mechanics_fixture.h"

namespace vek {
namespace {

uint32_t CellColour(int x, int y) {
  return (static_cast<uint32_t>(x / 32) << 16) | (static_cast<uint32_t>(y / 32) << 8) | 0x40;
}

class SpritesTest : public test::MechanicsTest {
 protected:
  void SetUp() override {
    MechanicsTest::SetUp();
    test::MakeDirs("image/map");
    test::MakeDirs("image/player");
    test::WriteBmp("image/map/item1.bmp", 17 * 32, 19 * 32, CellColour);
    test::WriteBmp("image/player/atk.bmp", 4 * 32, 2 * 32, CellColour);
    test::WriteBmp("image/player/atkf.bmp", 8 * 32, 2 * 32, CellColour);
    Restart();
  }
  // An empty stage (which loads the stage's own pictures) with the test sheets.
  void Restart() {
    Reset();
    ASSERT_EQ(LoadImage("image/map/item1.bmp", 12, 1), 0);
    ASSERT_EQ(LoadImage("image/player/atk.bmp", 4, 1), 0);
    ASSERT_EQ(LoadImage("image/player/atkf.bmp", 5, 1), 0);
    StageState = STAGE_INTRO;  // drawing only: nothing moves or acts
    cameraX = 0;
    cameraY = MAP_PIXEL_HEIGHT - 480;
    ClearScreen();
  }
  // The 32 x 32 picture at screen (x, y) shows sheet cell (column, row).
  void ExpectCell(int x, int y, int column, int row) {
    EXPECT_EQ(PixelAt(x, y), CellColour(32 * column, 32 * row));
    EXPECT_EQ(PixelAt(x + 31, y + 31), CellColour(32 * column, 32 * row));
    EXPECT_EQ(PixelAt(x + 32, y + 32), 0u);
  }
};

TEST_F(SpritesTest, ObjectsShowTheirCellWithArrowsAndLaunchersAnimated) {
  struct Case {
    int32_t kind;
    int32_t counter;
    int column, row;
  };
  const Case cases[] = {
      {301, 0, 1, 3}, {1007, 0, 7, 10}, {305, 25, 5, 13}, {508, 39, 16, 14}, {509, 120, 13, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Restart();
    const int i = Object(c.kind, 64, 32);
    ObjectPool[i].counter = c.counter;
    UpdateMapObjects();
    ExpectCell(64, 416, c.column, c.row);
  }
}

TEST_F(SpritesTest, ShotsDustAndSparksAtTheirWorldPositions) {
  struct Case {
    int32_t kind;
    int column, row;
  };
  const Case cases[] = {
      {SHOT_FLYING, 0, 0}, {SHOT_STUCK, 1, 0}, {SHOT_BULLET, 2, 0}, {SHOT_BURST, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ClearScreen();
    PutShot(c.kind == SHOT_BULLET ? 5 : 0, 200, 100, c.kind);
    UpdateShots();
    ExpectCell(200, 348, c.column, c.row);
    ShotPool[0].fill(0);
    ShotPool[5].fill(0);
  }
  ClearScreen();
  SpawnDust(300, 64);
  DrawDust();
  ExpectCell(300, 384, 4, 0);
  ClearScreen();
  SpawnSparks(400, 64, 0);
  DrawSparks();
  ExpectCell(400, 384, 0, 1);
}

}  // namespace
}  // namespace vek
