#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/image.h"
#include "core/runtime.h"
#include "mechanics_fixture.h"

namespace vek {
namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr int32_t F(int pixels) { return pixels * 65536; }

class LinkLinesTest : public test::MechanicsTest {
 protected:
  void SetUp() override {
    MechanicsTest::SetUp();
    ClearScreen();
    white = SDL_MapRGB(screen->format, 255, 255, 255);
    cameraX = 0;
    cameraY = MAP_PIXEL_HEIGHT - 480;
  }
  Pixels White() {
    Pixels out;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (PixelAt(x, y) == 0xFFFFFF) {
          out.insert({x, y});
        }
      }
    }
    return out;
  }
  uint32_t white = 0;
};

// The 3 x 3 blocks of a mostly horizontal line at the given step points.
Pixels Blocks(std::initializer_list<std::pair<int, int>> steps) {
  Pixels out;
  for (const auto& s : steps) {
    for (int dx = 0; dx < 3; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        out.insert({s.first + dx, s.second + dy});
      }
    }
  }
  return out;
}

TEST_F(LinkLinesTest, ALineTenAcrossAndFiveDownStepsDownEverySecondColumn) {
  DrawThickLine(F(100), F(100), F(110), F(105), white);
  Pixels expected = Blocks({{100, 100}, {101, 100}, {102, 101}, {103, 101}, {104, 102},
                            {105, 102}, {106, 103}, {107, 103}, {108, 104}, {109, 104}});
  EXPECT_EQ(White(), expected);
  // Drawn from the other end, the same line.
  ClearScreen();
  DrawThickLine(F(110), F(105), F(100), F(100), white);
  expected.insert({110, 105});  // the first end point is always plotted
  EXPECT_EQ(White(), expected);
}

TEST_F(LinkLinesTest, CoincidingEndsDrawOnePixelAndTheScreenEdgesCutLines) {
  DrawThickLine(F(200), F(300), F(200), F(300), white);
  EXPECT_EQ(White(), Pixels({{200, 300}}));

  struct Case {
    int x0, y0, x1, y1;
    size_t pixels;
  };
  const Case cases[] = {
      {-50, 240, 50, 240, 52 * 3},   // columns 0..51 of blocks from x -50
      {320, 470, 320, 530, 10 * 3},  // rows 470..479 of a vertical line
      {630, -20, 700, -20, 0},
      // Corner to corner far past the screen: as steep as it is wide, so the
      // blocks are x - 1..x + 1 by y..y + 2, covering the diagonals y - x = -1..3.
      {-3000, -3000, 3000, 3000, 480 + 480 + 479 + 478 + 477},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x0);
    ClearScreen();
    DrawThickLine(F(c.x0), F(c.y0), F(c.x1), F(c.y1), white);
    EXPECT_EQ(White().size(), c.pixels);
  }
  const std::pair<int, int> points[] = {{-1, 0}, {640, 0}, {0, -1}, {0, 480}};
  ClearScreen();
  for (const auto& p : points) {
    PutPixel(F(p.first), F(p.second), white);
  }
  EXPECT_TRUE(White().empty());
  PutPixel(F(639), F(479), white);
  EXPECT_EQ(White(), Pixels({{639, 479}}));
}

TEST_F(LinkLinesTest, PutPixelStoresTheSurfacesOwnPixelWidth) {
  SDL_Surface* const real = screen;
  for (int depth : {8, 16, 24, 32}) {
    SCOPED_TRACE(depth);
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, depth, 0, 0, 0, 0);
    ASSERT_NE(screen, nullptr);
    SDL_FillRect(screen, nullptr, 0);
    const uint32_t colour = 0x00ABCDEF & ((depth == 32 ? 0xFFFFFFFFu : (1u << depth) - 1));
    PutPixel(F(5), F(2), colour);
    const uint8_t* row = static_cast<const uint8_t*>(screen->pixels) + 2 * screen->pitch;
    const int bpp = depth / 8;
    uint32_t stored = 0;
    for (int b = 0; b < bpp; ++b) {
      stored |= static_cast<uint32_t>(row[5 * bpp + b]) << (8 * b);  // least significant first
    }
    EXPECT_EQ(stored, colour);
    EXPECT_EQ(row[6 * bpp], 0);  // nothing spilled into the next pixel
    EXPECT_EQ(row[4 * bpp + bpp - 1], 0);
    SDL_FreeSurface(screen);
  }
  screen = real;
}

TEST_F(LinkLinesTest, GroupedObjectsAreJoinedToTheirAnchorsOnly) {
  Object(101, 320, 320);
  const int block = Object(301, 384, 320);
  const int orphan = Object(302, 64, 64);
  const int notGrouped = Object(701, 96, 64);
  UpdateMapObjects();
  ObjectPool[notGrouped].anchor = 99;  // only categories 2..6 have lines
  ASSERT_EQ(ObjectPool[orphan].anchor, -2);
  DrawLinkLines();
  // Centres one pixel above the middle: (400, 143) and (336, 143).
  Pixels expected;
  for (int x = 336; x <= 401; ++x) {
    for (int y = 142; y <= 144; ++y) {
      expected.insert({x, y});
    }
  }
  EXPECT_EQ(White(), expected);

  for (int32_t anchor : {-1, -2}) {
    ClearScreen();
    ObjectPool[block].anchor = anchor;
    DrawLinkLines();
    EXPECT_TRUE(White().empty()) << anchor;
  }
}

}  // namespace
}  // namespace vek
