// The generated pictures: every file the scenes load exists in the game
// folder with the size its rectangles need; every rectangle that is drawn
// holds something, and the places that other things are drawn over or
// under stay transparent where they must.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint32_t KEY = 0x00FF00;

struct Rect {
  int x, y, w, h;
};

struct Picture {
  std::string path;
  int w, h;
  bool keyed;
  std::vector<Rect> drawn;  // must hold at least one non-key pixel each
  std::vector<Rect> clear;  // must be pure key colour
};

class Bitmap {
 public:
  explicit Bitmap(const std::string& path) {
    std::string full = std::string(VEK_GAME_DIR) + "/" + path;
    surface_ = SDL_LoadBMP(full.c_str());
  }
  ~Bitmap() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return surface_ != nullptr; }
  int w() const { return surface_->w; }
  int h() const { return surface_->h; }
  uint32_t At(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch +
                       x * surface_->format->BytesPerPixel;
    uint32_t raw = 0;
    for (int b = 0; b < surface_->format->BytesPerPixel; ++b) raw |= static_cast<uint32_t>(p[b]) << (8 * b);
    Uint8 r, g, bl;
    SDL_GetRGB(raw, surface_->format, &r, &g, &bl);
    return (static_cast<uint32_t>(r) << 16) | (g << 8) | bl;
  }
  int CountKey(const Rect& r) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += At(x, y) == KEY;
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

Rect Cell(int col, int row, int size = 32) { return {col * size, row * size, size, size}; }

std::vector<Picture> Pictures() {
  std::vector<Picture> all;
  auto add = [&](Picture p) { all.push_back(std::move(p)); };
  const Rect FULL = {0, 0, 640, 480};

  // Stage scene.
  Picture player{"image/player/ri0.bmp", 256, 640, true, {}, {}};
  for (int row : {0, 1, 2, 5, 7, 8, 9})
    for (int f = 0; f < 8; ++f)
      for (int face = 0; face < 2; ++face) player.drawn.push_back({32 * f, 64 * row + 32 * face, 32, 32});
  add(player);
  add({"image/player/atk.bmp", 96, 64, true, {Cell(0, 0), Cell(1, 0), Cell(2, 0), Cell(1, 1)}, {}});
  Picture fx{"image/player/atkf.bmp", 256, 64, true, {}, {}};
  for (int f = 0; f < 4; ++f) fx.drawn.push_back({128 + 32 * f, 0, 32, 32});
  for (int f = 0; f < 8; ++f) fx.drawn.push_back(Cell(f, 1));
  add(fx);
  add({"image/player/cutin.bmp", 128, 128, true, {{0, 0, 128, 128}}, {}});
  for (int world = 0; world <= 2; ++world) {
    std::string w = std::to_string(world);
    Picture t1{"image/map/map" + w + "_1.bmp", 1024, 256, true, {}, {Cell(0, 0)}};
    for (int col = 0; col < 10; ++col) {
      t1.drawn.push_back(Cell(col, 1));
      t1.drawn.push_back(Cell(col, 2));
    }
    for (int row : {3, 4, 7})
      for (int col : {18, 19}) t1.drawn.push_back(Cell(col, row));
    for (int col = 0; col < 20; ++col) t1.drawn.push_back(Cell(col, 6));
    add(t1);
    add({"image/map/map" + w + "_2.bmp", 640, 128, true, {Cell(1, 0)}, {Cell(0, 0)}});
    Picture items{"image/map/item" + w + ".bmp", 1024, 608, true, {Cell(1, 0)}, {}};
    for (int cat = 1; cat <= 6; ++cat)
      for (int var = 1; var <= 4; ++var) items.drawn.push_back(Cell(var, cat));
    for (int cat = 7; cat <= 9; ++cat)
      for (int var = 0; var < 16; ++var) items.drawn.push_back(Cell(var, cat));
    for (int var : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) items.drawn.push_back(Cell(var, 10));
    for (int row = 11; row <= 18; ++row)
      for (int col = 1; col <= 16; ++col) items.drawn.push_back(Cell(col, row));
    add(items);
  }
  Picture f3{"image/sys/fonts3.bmp", 400, 432, true, {}, {}};
  for (int d = 0; d < 10; ++d) f3.drawn.push_back({20 * d, 0, 20, 16});
  for (int y : {16, 32, 48, 64, 80, 144, 160, 176, 192, 208, 224, 320}) f3.drawn.push_back({0, y, 200, 16});
  f3.drawn.insert(f3.drawn.end(), {{0, 272, 200, 48}, {0, 336, 400, 16}, {0, 352, 400, 16},
                                   {0, 368, 400, 32}, {0, 400, 200, 32}});
  // Separators only between the clock's digit pairs; captions end before
  // the digits drawn beside them.
  // The course badges leave the row above the floor to the hero.
  f3.clear = {{0, 176, 200, 7}, {0, 192, 200, 7}, {0, 208, 200, 7},{0, 16, 40, 16},  {60, 16, 40, 16},  {120, 16, 280, 16}, {0, 32, 18, 16},
              {90, 32, 310, 16}, {90, 48, 310, 16}, {120, 80, 280, 16}, {100, 144, 300, 16},
              {136, 160, 264, 16}};
  // The banners under the hero's feet stay in their cells' top rows: on the
  // bottom row "LAST ONE!" then ends above the clock line and "BONUS!" is
  // still on the screen.
  f3.clear.insert(f3.clear.end(), {{0, 329, 200, 7}, {0, 376, 400, 24}});
  add(f3);
  Picture e32{"image/enm/e32.bmp", 768, 256, true, {}, {}};
  for (int k = 1; k <= 6; ++k)
    for (int v = 0; v < 8; ++v) e32.drawn.push_back({128 * (k - 1), 32 * v, 32, 32});
  add(e32);
  add({"image/enm/e48.bmp", 288, 48, true, {}, {}});
  add({"image/enm/e64.bmp", 384, 64, true, {}, {}});
  // The pause menu is drawn over the cursor at (260, 192 + 32 n).
  add({"image/sys/menu.bmp", 320, 200, true, {{120, 20, 180, 156}},
       {{100, 72, 16, 16}, {100, 104, 16, 16}, {100, 136, 16, 16}}});
  Picture scl{"image/title/scl.bmp", 192, 368, true, {}, {}};
  for (int f = 0; f < 4; ++f) scl.drawn.push_back({16 * f, 0, 16, 16});
  for (int k = 0; k < 4; ++k) scl.drawn.push_back({0, 144 + 14 * k, 82, 14});
  scl.drawn.insert(scl.drawn.end(), {{0, 200, 64, 64}, {64, 210, 10, 14}, {74, 210, 10, 14},
                                     {0, 264, 64, 64}, {64, 264, 64, 64}, {128, 264, 64, 64},
                                     {0, 328, 40, 40}});
  add(scl);
  Picture input{"image/sys/input.bmp", 320, 160, true, {{0, 128, 32, 32}, {32, 128, 32, 32}}, {}};
  // Drawn at (10, 370), the pad leaves the hero's usual start cell (32..63,
  // 416..447) free.
  for (int x = 0; x < 320; x += 64) {
    input.drawn.push_back({x, 0, 64, 64});
    input.clear.push_back({x + 22, 46, 32, 18});
  }
  for (int x = 64; x < 320; x += 64) {
    input.drawn.push_back({x, 64, 64, 64});
    input.clear.push_back({x + 22, 64 + 46, 32, 18});
  }
  add(input);
  // Result pictures leave the stage caption, the gliding hero and the
  // prompt visible.
  // The headlines leave room for the catch cut-in at either side.
  const std::vector<Rect> resultClear = {{64, 260, 160, 16}, {300, 228, 32, 32}, {360, 228, 200, 32},
                                         {0, 0, 148, 148}, {492, 0, 148, 148}};
  for (const char* f : {"image/sys/new.bmp", "image/sys/new2.bmp", "image/sys/new3.bmp", "image/sys/scor.bmp"})
    add({f, 640, 480, true, {FULL}, resultClear});
  add({"image/sys/stagestart.bmp", 400, 256, true,
       {{0, 0, 400, 60}, {0, 64, 400, 60}, {0, 128, 400, 60}, {0, 192, 400, 64}}, {}});
  add({"image/bak/0.bmp", 32, 32, true, {{0, 0, 32, 32}}, {}});
  for (int g = 1; g <= 5; ++g) add({"image/bak/" + std::to_string(g) + "_256.bmp", 640, 480, false, {}, {}});

  // Title and option scenes.
  add({"image/title/title.bmp", 640, 560, true, {FULL}, {}});
  add({"image/title/title2.bmp", 320, 240, true, {{0, 112, 320, 112}}, {}});
  add({"image/title/title5.bmp", 300, 160, true, {{0, 64, 300, 96}}, {}});
  add({"image/title/title5_ura.bmp", 300, 160, true, {{0, 64, 300, 96}}, {}});
  add({"image/title/title3.bmp", 300, 96, true, {}, {}});
  add({"image/sys/waku.bmp", 640, 480, true, {}, {}});
  Picture f2{"image/sys/fonts2.bmp", 100, 88, true, {}, {}};
  for (int d = 0; d < 10; ++d) f2.drawn.push_back({10 * d, 0, 10, 8});
  for (int y : {8, 24, 56, 64, 80}) f2.drawn.push_back({0, y, 100, 8});
  f2.clear = {{0, 8, 20, 8}, {30, 8, 20, 8}, {60, 8, 40, 8}, {45, 24, 55, 8}};
  add(f2);
  add({"image/title/potion_bak.bmp", 100, 100, false, {}, {}});
  add({"image/title/option1.bmp", 320, 240, true, {{40, 52, 260, 132}}, {}});
  add({"image/title/option2.bmp", 320, 240, true, {{40, 52, 260, 132}}, {}});
  add({"image/title/on_off.bmp", 200, 32, true, {{0, 0, 200, 8}, {0, 8, 200, 8}, {0, 16, 200, 8}}, {}});
  for (const char* f : {"image/title/lvel.bmp", "image/title/title_mask.bmp", "image/title/none.bmp",
                        "image/title/sima.bmp", "image/title/title_qirelo.bmp"})
    add({f, -1, -1, true, {}, {}});
  for (int n = 0; n < 5; ++n) add({"image/option/" + std::to_string(n) + ".bmp", 640, 480, false, {}, {}});

  // Stage select: the frame is drawn over the grid of goal tabs, whose
  // stars must show through; the stage numbers go on the tabs' left part.
  Picture sel{"image/title/stageselect.bmp", 640, 480, true, {FULL}, {}};
  for (int g = 0; g < 5; ++g)
    for (int r = 0; r < 10; ++r) {
      sel.drawn.push_back({30 + 128 * g, 64 + 16 * r, 42, 14});
      sel.clear.push_back({30 + 128 * g + 42, 64 + 16 * r, 40, 14});
    }
  add(sel);

  // Logo, story and ending.
  add({"image/zl_256.bmp", 640, 480, false, {}, {}});
  add({"image/z_logo.bmp", 640, 480, true, {FULL}, {}});
  for (const char* f : {"image/demo0/demo1_1.bmp", "image/demo0/demo1_2.bmp", "image/demo0/mesh.bmp"})
    add({f, 640, 480, true, {FULL}, {}});
  for (int n = 1; n <= 5; ++n) add({"image/end0/" + std::to_string(n) + ".bmp", 640, 480, true, {FULL}, {}});
  add({"image/end0/end1.bmp", 640, 480, true, {FULL}, {}});
  add({"image/end0/end2.bmp", 640, 480, true, {}, {}});
  return all;
}

TEST(GeneratedPictures, EveryPictureFitsTheRectanglesCutFromIt) {
  for (const Picture& p : Pictures()) {
    SCOPED_TRACE(p.path);
    Bitmap bmp(p.path);
    ASSERT_TRUE(bmp.ok()) << "missing or unreadable";
    if (p.w > 0) {
      EXPECT_EQ(bmp.w(), p.w);
      EXPECT_EQ(bmp.h(), p.h);
    }
    for (const Rect& r : p.drawn) {
      ASSERT_LE(r.x + r.w, bmp.w());
      ASSERT_LE(r.y + r.h, bmp.h());
      EXPECT_LT(bmp.CountKey(r), r.w * r.h) << "empty rectangle at " << r.x << "," << r.y;
    }
    for (const Rect& r : p.clear) {
      ASSERT_LE(r.x + r.w, bmp.w());
      ASSERT_LE(r.y + r.h, bmp.h());
      EXPECT_EQ(bmp.CountKey(r), r.w * r.h) << "covered rectangle at " << r.x << "," << r.y;
    }
  }
}

TEST(GeneratedPictures, OpaquePicturesHaveNoKeyAndSpritesHaveKeyedBackground) {
  for (const Picture& p : Pictures()) {
    SCOPED_TRACE(p.path);
    Bitmap bmp(p.path);
    ASSERT_TRUE(bmp.ok());
    int keyed = bmp.CountKey({0, 0, bmp.w(), bmp.h()});
    if (!p.keyed) {
      EXPECT_EQ(keyed, 0);  // drawn without the key: green would show
    }
  }
  // Sprite cells stand on the key colour: their corners are transparent.
  for (const char* path : {"image/player/ri0.bmp", "image/player/atk.bmp", "image/enm/e32.bmp"}) {
    Bitmap bmp(path);
    ASSERT_TRUE(bmp.ok());
    for (int y = 0; y < bmp.h(); y += 32)
      for (int x = 0; x < bmp.w(); x += 32) EXPECT_EQ(bmp.At(x, y), KEY) << path << " " << x << "," << y;
  }
}

TEST(GeneratedPictures, TextRowsStayApart) {
  // The option menu's items are 8 pixels apart: the last row of each stays
  // the panel's own colour, so no letter touches the next item.
  for (const char* path : {"image/title/option1.bmp", "image/title/option2.bmp"}) {
    Bitmap bmp(path);
    ASSERT_TRUE(bmp.ok());
    const uint32_t face = bmp.At(45, 60);
    for (int k = 0; k < 7; ++k)
      for (int x = 60; x < 196; ++x) EXPECT_EQ(bmp.At(x, 56 + 8 * k + 7), face) << path << " item " << k << " x " << x;
  }
  // The result panel rises above the row of the time digits (y 276, three
  // pairs from x 380 with the separators between them): no edge crosses
  // the digits.
  Bitmap score("image/sys/scor.bmp");
  ASSERT_TRUE(score.ok());
  const uint32_t face = score.At(450, 300);
  for (int pair : {380, 440, 500})
    for (int y = 272; y < 292; ++y)
      for (int x = pair; x < pair + 40; ++x) ASSERT_EQ(score.At(x, y), face) << x << "," << y;
}

TEST(GeneratedPictures, PlayerRowsFacingLeftMirrorThoseFacingRight) {
  Bitmap bmp("image/player/ri0.bmp");
  ASSERT_TRUE(bmp.ok());
  for (int row = 0; row < 10; ++row)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 256; ++x) {
        int cell = x / 32, cx = x % 32;
        ASSERT_EQ(bmp.At(x, 64 * row + y), bmp.At(cell * 32 + 31 - cx, 64 * row + 32 + y))
            << "row " << row << " at " << x << "," << y;
      }
}

TEST(GeneratedPictures, EachStageGroupHasItsOwnTileLook) {
  // The tile pass shifts the sheet 64 pixels right per group: the five
  // 64 x 64 blocks of rows 1 and 2 must all differ.
  for (int world = 0; world <= 2; ++world) {
    Bitmap bmp("image/map/map" + std::to_string(world) + "_1.bmp");
    ASSERT_TRUE(bmp.ok());
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b) {
        int same = 0;
        for (int y = 32; y < 96; ++y)
          for (int x = 0; x < 64; ++x) same += bmp.At(64 * a + x, y) == bmp.At(64 * b + x, y);
        EXPECT_LT(same, 64 * 64 / 2) << "groups " << a + 1 << " and " << b + 1;
      }
  }
}

}  // namespace
