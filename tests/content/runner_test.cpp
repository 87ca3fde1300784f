// The generated files as the game itself finds them: the runner started in
// the game folder shows the logo pictures exactly as they were drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_support.h"

namespace {

uint32_t Pixel(SDL_Surface* s, int x, int y) {
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  uint32_t raw = 0;
  for (int b = 0; b < s->format->BytesPerPixel; ++b) raw |= static_cast<uint32_t>(p[b]) << (8 * b);
  Uint8 r, g, bl;
  SDL_GetRGB(raw, s->format, &r, &g, &bl);
  return (static_cast<uint32_t>(r) << 16) | (g << 8) | bl;
}

TEST(GeneratedContentInTheGame, LogoSceneShowsBothPictures) {
  vek::test::TempDir tmp;
  std::string first = tmp.path() + "/first.bmp", second = tmp.path() + "/second.bmp";
  // Cut the run before shutdown, so nothing is written into the game folder.
  vek::test::RunResult run = vek::test::RunHeadlessProgram(
      {"--dir", VEK_GAME_DIR, "--frames", "300", "--shot", "100:" + first, "--shot", "300:" + second});
  ASSERT_EQ(run.status, 0) << run.err;
  struct Case {
    std::string shot, picture;
    bool keyed;
  };
  for (const Case& c : {Case{first, "image/zl_256.bmp", false}, Case{second, "image/z_logo.bmp", true}}) {
    SCOPED_TRACE(c.picture);
    SDL_Surface* screen = SDL_LoadBMP(c.shot.c_str());
    SDL_Surface* pic = SDL_LoadBMP((std::string(VEK_GAME_DIR) + "/" + c.picture).c_str());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(pic, nullptr);
    int differ = 0, shown = 0;
    for (int y = 0; y < 480; y += 3)
      for (int x = 0; x < 640; x += 3) {
        uint32_t want = Pixel(pic, x, y);
        if (c.keyed && want == 0x00FF00) want = 0;  // the key shows the black screen
        shown += want != 0;
        differ += Pixel(screen, x, y) != want;
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(shown, 1000);  // a real picture, not a black screen
    SDL_FreeSurface(screen);
    SDL_FreeSurface(pic);
  }
}

}  // namespace
