#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/image.h"
#include "test_support.h"

namespace vek {
namespace {

constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, BLACK = 0;

// 8 x 4: left half green, right half red.
uint32_t HalfGreen(int x, int) { return x < 4 ? GREEN : RED; }
uint32_t AllBlue(int, int) { return BLUE; }

// Ten 4 x 3 digit glyphs side by side; glyph d is coloured (d * 20 + 10, 40, 200).
uint32_t DigitStrip(int x, int) { return (static_cast<uint32_t>((x / 4) * 20 + 10) << 16) | 0x28C8; }
uint32_t DigitColour(int d) { return (static_cast<uint32_t>(d * 20 + 10) << 16) | 0x28C8; }

class ImageTest : public test::GameFixture {
 protected:
  void TearDown() override {
    FreeAllImages();
    GameFixture::TearDown();
  }
  void FillBlue() {
    test::WriteBmp("blue.bmp", 640, 480, AllBlue);
    LoadImage("blue.bmp", 0, 0);
    DrawImage(0, 0, 0);
  }
};

TEST_F(ImageTest, ColourKeyMakesPureGreenTransparent) {
  test::WriteBmp("half.bmp", 8, 4, HalfGreen);
  ASSERT_EQ(LoadImage("half.bmp", 5, 1), 0);
  ASSERT_EQ(LoadImage("half.bmp", 6, 0), 0);
  FillBlue();
  DrawImage(5, 10, 10);
  DrawImage(6, 30, 10);
  EXPECT_EQ(PixelAt(11, 11), BLUE);  // keyed green: background shows
  EXPECT_EQ(PixelAt(15, 11), RED);
  EXPECT_EQ(PixelAt(31, 11), GREEN);  // unkeyed green is opaque
  EXPECT_EQ(PixelAt(35, 13), RED);
  EXPECT_EQ(PixelAt(35, 14), BLUE);  // below the 4-pixel image
}

TEST_F(ImageTest, FailedLoadEmptiesTheSlot) {
  test::WriteBmp("half.bmp", 8, 4, HalfGreen);
  ASSERT_EQ(LoadImage("half.bmp", 7, 0), 0);
  EXPECT_EQ(ImageLoaded(7), 1);
  EXPECT_EQ(LoadImage("missing.bmp", 7, 0), -1);
  EXPECT_EQ(ImageLoaded(7), 0);
  test::WriteText("notabmp.bmp", "hello");
  EXPECT_EQ(LoadImage("notabmp.bmp", 7, 1), -1);
  // Empty slots and slots outside the table draw and free nothing.
  ClearScreen();
  DrawImage(7, 0, 0);
  DrawImagePart(7, 0, 0, 0, 0, 8, 4);
  FreeImage(7);
  DrawImage(128, 0, 0);
  FreeImage(-1);
  EXPECT_EQ(LoadImage("half.bmp", 128, 0), -1);
  EXPECT_EQ(PixelAt(0, 0), BLACK);
}

TEST_F(ImageTest, PartsClipToTheImageAndTheScreen) {
  test::WriteBmp("half.bmp", 8, 4, HalfGreen);
  ASSERT_EQ(LoadImage("half.bmp", 1, 0), 0);
  FillBlue();
  // Source rectangle reaching past the image's right edge: only 2 columns exist.
  DrawImagePart(1, 100, 100, 6, 0, 10, 4);
  EXPECT_EQ(PixelAt(100, 100), RED);
  EXPECT_EQ(PixelAt(101, 103), RED);
  EXPECT_EQ(PixelAt(102, 100), BLUE);
  // Partly off-screen destinations are clipped, not rejected.
  DrawImage(1, -4, -2);
  EXPECT_EQ(PixelAt(0, 0), RED);
  DrawImage(1, 636, 478);
  EXPECT_EQ(PixelAt(636, 478), GREEN);
  ClearScreen();
  EXPECT_EQ(PixelAt(639, 479), BLACK);
}

TEST_F(ImageTest, DigitsDrawTheLastPlacesOfTheMagnitude) {
  test::WriteBmp("digits.bmp", 40, 3, DigitStrip);
  ASSERT_EQ(LoadImage("digits.bmp", 9, 1), 0);
  struct Case {
    int value, count;
    bool shifted;  // DrawDigits rather than DrawDigitsPadded
    std::vector<int> digits;
    int firstX;
  } cases[] = {
      {7, 3, false, {0, 0, 7}, 0},
      {12345, 3, false, {3, 4, 5}, 0},
      {0, 2, false, {0, 0}, 0},
      {-42, 3, false, {0, 4, 2}, 0},
      {5, 3, true, {0, 0, 5}, 4},
      {5, 2, true, {0, 5}, 0},
      {1234, 4, true, {1, 2, 3, 4}, 8},
      {-2147483647 - 1, 10, false, {2, 1, 4, 7, 4, 8, 3, 6, 4, 8}, 0},
      {77, 12, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7}, 0},
  };
  for (const Case& c : cases) {
    ClearScreen();
    if (c.shifted) {
      DrawDigits(c.value, c.count, 0, 20, 9, 0, 0, 4, 3);
    } else {
      DrawDigitsPadded(c.value, c.count, 0, 20, 9, 0, 0, 4, 3);
    }
    for (size_t i = 0; i < c.digits.size(); ++i) {
      EXPECT_EQ(PixelAt(c.firstX + static_cast<int>(i) * 4 + 1, 21), DigitColour(c.digits[i]))
          << "value " << c.value << " place " << i;
    }
    if (c.firstX > 0) {
      EXPECT_EQ(PixelAt(0, 21), BLACK) << "value " << c.value;
    }
  }
  for (int count : {0, -3}) {
    ClearScreen();
    DrawDigitsPadded(123, count, 0, 20, 9, 0, 0, 4, 3);
    EXPECT_EQ(PixelAt(1, 21), BLACK);
  }
}

// Every other pixel key colour: the overlay the story scene draws.
uint32_t Mesh(int x, int y) { return (x + y) % 2 != 0 ? GREEN : RED; }

// Still layers give the pixels of a clear and one DrawImage per layer, over
// whatever the screen showed, also after a layer moves, its picture is
// loaded anew or freed, or the list changes.
TEST_F(ImageTest, StillLayersDrawWhatAClearAndTheirPicturesDraw) {
  test::WriteBmp("half.bmp", 8, 4, HalfGreen);
  test::WriteBmp("square.bmp", 16, 16, AllBlue);
  test::WriteBmp("mesh.bmp", 640, 480, Mesh);
  ASSERT_EQ(LoadImage("mesh.bmp", 20, 1), 0);
  ASSERT_EQ(LoadImage("half.bmp", 1, 1), 0);
  struct Step {
    const char* name;
    std::vector<StillLayer> layers;
    const char* reload;  // a picture loaded into slot 1 first ("" frees it)
  };
  const Step steps[] = {
      {"mesh and sprite", {{20, 0, 0}, {1, 10, 10}}, nullptr},
      {"the same again", {{20, 0, 0}, {1, 10, 10}}, nullptr},
      {"sprite moved, clipped", {{20, 0, 0}, {1, 636, -2}}, nullptr},
      {"sprite loaded anew", {{20, 0, 0}, {1, 636, -2}}, "square.bmp"},
      {"sprite freed", {{20, 0, 0}, {1, 636, -2}}, ""},
      {"one layer", {{20, 0, 0}}, nullptr},
      {"none", {}, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.reload != nullptr && *step.reload != 0) {
      ASSERT_EQ(LoadImage(step.reload, 1, 1), 0);
    } else if (step.reload != nullptr) {
      FreeImage(1);
    }
    ClearScreen();
    for (const StillLayer& l : step.layers) {
      DrawImage(l.slot, l.x, l.y);
    }
    const uint64_t plain = test::ScreenHash();
    FillBlue();  // the still layers cover whatever was there
    DrawStillLayers(step.layers.data(), static_cast<int>(step.layers.size()));
    EXPECT_EQ(test::ScreenHash(), plain);
  }
}

// A red sprite in the first band of rows, a blue one over the next two, key
// colour around: stored as the visible parts of its bands.
uint32_t TwoSprites(int x, int y) {
  if (x >= 4 && x < 12 && y >= 2 && y < 10) {
    return RED;
  }
  return x >= 40 && x < 60 && y >= 40 && y < 70 ? BLUE : GREEN;
}

// Drawn whole, in parts within and across the bands, partly off the picture
// and the screen, and as a still layer, the stored parts give the pixels the
// picture as loaded gives.
TEST_F(ImageTest, TrimmedPicturesDrawAsLoaded) {
  test::WriteBmp("two.bmp", 64, 96, TwoSprites);
  const SDL_Rect parts[] = {{0, 0, 64, 96},  {0, 0, 64, 32},   {8, 4, 40, 50},
                            {30, 20, 34, 70}, {-5, -5, 20, 20}, {50, 60, 30, 50}};
  std::vector<uint64_t> frames[2];
  for (const bool plain : {true, false}) {
    SetReferenceDrawing(plain);  // before loading: the plain way keeps the picture whole
    ASSERT_EQ(LoadImage("two.bmp", 3, 1), 0);
    FillBlue();
    int x = -10;
    for (const SDL_Rect& r : parts) {
      DrawImagePart(3, x, 100, r.x, r.y, r.w, r.h);
      x += 70;
    }
    DrawImage(3, 500, 300);
    DrawImage(3, 600, 430);
    frames[plain].push_back(test::ScreenHash());
    const StillLayer layer = {3, 10, -20};
    DrawStillLayers(&layer, 1);
    frames[plain].push_back(test::ScreenHash());
    FreeImage(3);
  }
  SetReferenceDrawing(false);
  EXPECT_EQ(frames[0], frames[1]);
}

TEST(DigitPair, CutsTwoDigitGroups) {
  struct Case {
    int value, divisor, pair;
  } cases[] = {
      {1105959, 10000, 10}, {1105959, 100, 59}, {1105959, 1, 59},
      {11005959, 10000, 0}, {-1234, 1, -34},    {5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DigitPair(c.value, c.divisor), c.pair) << c.value << " / " << c.divisor;
  }
}

}  // namespace
}  // namespace vek
