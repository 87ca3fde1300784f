// Title, option, stage select, logo, story, ending and gallery pictures.
#include <algorithm>
#include <cstdio>
#include <string>

#include "art.h"
#include "platform/keys.h"

namespace gen {

namespace {

// The game's name as a chunky logo, drawn into (x, y, w, h).
void GameLogo(Canvas& c, int x, int y, int w, int h, Rgb fill) {
  c.Panel(x + 6, y + 8, w - 12, h - 16, pal::NIGHT, 12);
  c.Dither(x + 10, y + 12, w - 20, h - 24, pal::SEA, 5);
  TextStyle st = Big(h * 2 / 3, fill);
  st.outlineWidth = 3;
  DrawTextIn(c, x, y + 2, w, h - 10, "VEK", st, Align::CENTER);
  TextStyle sub = Small();
  sub.fill = pal::ICE;
  DrawTextIn(c, x, y + h - 20, w, 10, "THE BLOCK THROWER", sub, Align::CENTER);
}

// A small landscape of a stage group with tiles and a few critters, used
// by the title, the story, the ending and the gallery.
Canvas Diorama(int group, int heroRow, int heroFrame, int scale) {
  Canvas c = Backdrop(group);
  int ground = 480 - 32 * 3;
  for (int x = 0; x < 640; x += 32) {
    c.Blit(GroundTile(group, 0), x, ground, false);
    c.Blit(GroundTile(group, 1), x, ground + 32, false);
    c.Blit(GroundTile(group, 1), x, ground + 64, false);
  }
  for (int k = 0; k < 3; ++k) c.Blit(GroundTile(group, 2), 420 + 32 * k, ground - 32, false);
  c.BlitScaled(PlayerCell(heroRow, heroFrame), 120, ground - 32 * scale, scale);
  c.BlitScaled(EnemyCell(1 + group % 3, group - 1, 0), 440, ground - 32 - 32 * 2, 2);
  c.BlitScaled(EnemyCell(4, 0, 0), 540, ground - 32 * 2 - 100, 2);
  return c;
}

// A caption box across the bottom of a full-screen keyed picture, with an
// optional line of keys to press at its foot.
void Caption(Canvas& c, int y, const std::string& line1, const std::string& line2,
             const std::string& keys = "") {
  const int h = (line2.empty() ? 44 : 70) + (keys.empty() ? 0 : 18);
  c.Panel(40, y, 560, h, pal::NIGHT, 8);
  DrawTextIn(c, 40, y + 6, 560, 28, line1, Big(20, pal::WHITE), Align::CENTER);
  if (!line2.empty()) DrawTextIn(c, 40, y + 36, 560, 26, line2, Big(16, pal::ICE), Align::CENTER);
  if (!keys.empty()) DrawTextIn(c, 40, y + h - 22, 560, 16, keys, Big(13, pal::SUN), Align::CENTER);
}

// The story's captions: both pages', and the one left on the mesh once the
// pages are gone, which lies exactly under theirs.
constexpr int STORY_CAPTION_Y = 330;
std::string ConfirmKeys() { return vek::KeyPrompt(vek::BUTTON_B); }
std::string BackKeys() {
  return vek::KeyPrompt(vek::BUTTON_Y) + " / " + vek::KeyPrompt(vek::LINE_BACK);
}

void WriteTitle() {
  // Title picture: 640 x 560, scrolled up by up to 80 pixels.
  Canvas t(640, 560);
  Canvas scene = Diorama(1, 8, 4, 3);
  t.Fill(0, 0, 640, 560, pal::SKY);
  t.VGradient(0, 0, 640, 120, pal::SEA, pal::SKY);
  t.Blit(scene, 0, 80, false);
  // A dark band under the record line at the bottom of the screen.
  t.Fill(0, 468, 640, 92, Darker(pal::BARK, 40));
  t.Fill(0, 468, 640, 2, pal::INK);
  Save("image/title/title.bmp", t);

  // Menu panel at (160, 240); item n's row is at y 352 + 16 n on screen,
  // the cursor at x 260, the stage number at x 390.
  Canvas m(320, 240);
  m.Panel(86, 104, 180, 124, pal::NIGHT, 8);
  const char* items[7] = {"START   STAGE", "MAP VIEWER", "REPLAY", "STAGE SELECT",
                          "DEMO PLAY", "OPTIONS", "QUIT"};
  TextStyle st = Small();
  for (int n = 0; n < 7; ++n) DrawTextIn(m, 120, 112 + 16 * n + 4, 110, 8, items[n], st);
  Save("image/title/title2.bmp", m);

  // The falling logo: the rectangle (0, 64) 300 x 96.
  for (int alt = 0; alt < 2; ++alt) {
    Canvas l(300, 160);
    GameLogo(l, 0, 64, 300, 96, alt ? pal::EMBER : pal::SUN);
    if (alt) {
      TextStyle s = Small();
      s.fill = pal::SUN;
      DrawTextIn(l, 230, 138, 60, 10, "SET II", s);
    }
    Save(alt ? "image/title/title5_ura.bmp" : "image/title/title5.bmp", l);
  }
  Canvas t3(300, 96);
  GameLogo(t3, 0, 0, 300, 96, pal::ICE);
  Save("image/title/title3.bmp", t3);
  // A plain frame round the screen.
  Canvas waku(640, 480);
  waku.Frame(0, 0, 640, 480, pal::INK, 4);
  waku.Frame(4, 4, 632, 472, pal::SEA, 2);
  Save("image/sys/waku.bmp", waku);
}

// The scrolling 100 x 100 background tile of the menus.
void WriteMenuBackground() {
  Canvas b(100, 100, pal::NIGHT);
  for (int j = 0; j < 100; ++j)
    for (int i = 0; i < 100; ++i)
      if (((i + j) / 10) % 2 == 0) b.Set(i, j, Mix(pal::NIGHT, pal::SEA, 1, 3));
  b.Disc(25, 25, 3, pal::SEA);
  b.Disc(75, 75, 3, pal::SEA);
  Save("image/title/potion_bak.bmp", b);
}

void WriteOption() {
  // Menu panel at (160, 120): item k's text row at y 176 + 8 k on screen,
  // values at x 360, play time at y 240, record sums below.
  for (int alt = 0; alt < 2; ++alt) {
    Canvas m(320, 240);
    m.Panel(20, 10, 280, alt ? 220 : 190, pal::NIGHT, 10);
    DrawTextIn(m, 20, 16, 280, 26, "OPTIONS", Big(20, pal::SUN), Align::CENTER);
    // The rows are 8 pixels apart: letters without an outline, a size
    // smaller than the other captions, so that neighbours do not touch.
    TextStyle st = Small();
    st.size = 7;
    st.outlineWidth = 0;
    const char* items[7] = {"MUSIC TEST",   "SOUND TEST", "UP KEY JUMPS", "SKIP STAGE INTRO",
                            "PICTURE SET",  "GALLERY",    "WATCH ENDING"};
    for (int k = 0; k < 7; ++k) DrawTextIn(m, 60, 56 + 8 * k, 136, 8, items[k], st);
    TextStyle info = st;
    info.fill = pal::ICE;
    Captions(m, 40, 150, 8,
             {{120, "PLAY TIME", info},
              {128, alt ? "SET I BEST TOTAL*" : "BEST TIME TOTAL*", info},
              {136, alt ? "SET I THROWS*" : "THROWS TOTAL*", info}});
    // The sums run over all fifty stages, the untouched records included.
    TextStyle note = st;
    note.fill = pal::MIST;
    DrawTextIn(m, 40, 147, 256, 8, "* UNCLEARED STAGES COUNT 10:59.59 AND 99 THROWS", note);
    // Hours are three glyphs from x 190 (panel), minutes and seconds two.
    TextStyle digit = Small();
    digit.fill = pal::SUN;
    ClockSeparators(m, 200, 120, 10, 8, digit, ":");
    ClockSeparators(m, 200, 128, 10, 8, digit);
    if (alt) {
      Captions(m, 40, 150, 8, {{160, "SET II BEST TOTAL", info}, {168, "SET II THROWS", info}});
      ClockSeparators(m, 200, 160, 10, 8, digit);
    }
    DrawTextIn(m, 60, 176, 136, 8, "SAVE AND EXIT", st);
    Save(alt ? "image/title/option2.bmp" : "image/title/option1.bmp", m);
  }
  // Switch captions, 200 x 8 rows: off, on, then the picture sets. Like the
  // items beside them, without an outline so that rows do not touch.
  Canvas sw(200, 32);
  TextStyle off = Small();
  off.outlineWidth = 0;
  off.fill = pal::MIST;
  TextStyle on = off;
  on.fill = pal::LEAF;
  Captions(sw, 0, 200, 8, {{0, "OFF", off}, {8, "ON", on}, {16, "STANDARD", on}, {24, "EXTRA", on}});
  Save("image/title/on_off.bmp", sw);
  // Loaded by the option scene but not drawn: small companion pictures.
  Canvas lvel(200, 8);
  DrawTextIn(lvel, 0, 0, 200, 8, "LEVEL", Small());
  Save("image/title/lvel.bmp", lvel);
  Canvas mask(640, 480);
  mask.Dither(0, 0, 640, 480, pal::INK, 8);
  Save("image/title/title_mask.bmp", mask);
  Save("image/title/none.bmp", Canvas(32, 32));
  Canvas sima(64, 64);
  sima.Ellipse(4, 20, 56, 40, pal::MOSS);
  sima.Ellipse(14, 30, 36, 20, pal::SAND);
  Finish(sima, 0, 0, 64, 64);
  Save("image/title/sima.bmp", sima);
  Canvas q(300, 96);
  GameLogo(q, 0, 0, 300, 96, pal::LEAF);
  Save("image/title/title_qirelo.bmp", q);
}

void WriteStageSelect() {
  // Frame over the grid: the stage numbers on each tab, captions and the
  // record area. Tabs are 82 x 14 at (30 + 128 g, 64 + 16 r).
  Canvas c(640, 480);
  c.Fill(0, 0, 640, 58, pal::NIGHT);
  c.Fill(0, 56, 640, 2, pal::SEA);
  DrawTextIn(c, 0, 10, 640, 40, "STAGE SELECT", Big(28, pal::SUN), Align::CENTER);
  TextStyle num = Small();
  for (int g = 0; g < 5; ++g)
    for (int r = 0; r < 10; ++r) {
      int s = 10 * g + r + 1;
      char buf[8];
      std::snprintf(buf, sizeof buf, "%d", s);
      DrawTextIn(c, 30 + 128 * g + 5, 64 + 16 * r + 3, 36, 8, buf, num);
    }
  TextStyle lab = Label();
  DrawTextIn(c, 276, 232, 120, 16, "BACK TO TITLE", lab);
  // The highlighted stage: group digit at 348, stage at 384, y 270.
  c.Panel(70, 262, 560, 186, pal::NIGHT, 10);
  // "GROUP g · nn": the group digit is drawn at 348, the stage at 384.
  DrawTextIn(c, 230, 270, 112, 16, "GROUP", lab, Align::RIGHT);
  DrawTextIn(c, 368, 270, 16, 16, "\xC2\xB7", Big(16, pal::SUN), Align::CENTER);
  TextStyle cap = Label();
  cap.fill = pal::ICE;
  Captions(c, 90, 270, 16,
           {{296, "BEST TIME", cap}, {312, "TARGET TIME", lab}, {356, "FEWEST THROWS", cap},
            {372, "TARGET THROWS", lab}, {428, "BONUS TARGET", cap}});
  ClockSeparators(c, 380, 296, 20, 16, ClockDigits());
  ClockSeparators(c, 380, 312, 20, 16, ClockDigits());
  // The panel must not hide the medals drawn under it at x 0..63.
  c.Fill(0, 262, 70, 218, KEY);
  Save("image/title/stageselect.bmp", c);
}

void WriteLogo() {
  // First picture: the maker's card, opaque.
  Canvas a(640, 480, pal::INK);
  a.VGradient(0, 0, 640, 480, pal::INK, pal::NIGHT);
  for (int k = 0; k < 5; ++k) a.Panel(200 + 48 * k, 170, 40, 40, k % 2 ? pal::SUN : pal::SAND, 4);
  DrawTextIn(a, 0, 230, 640, 40, "A FREE GAME", Big(28, pal::WHITE), Align::CENTER);
  DrawTextIn(a, 0, 270, 640, 30, "MADE WITH OPEN TOOLS", Big(16, pal::MIST), Align::CENTER);
  Save("image/zl_256.bmp", a);
  // Second picture: the game's logo over black.
  Canvas b(640, 480);
  GameLogo(b, 120, 150, 400, 130, pal::SUN);
  b.BlitScaled(PlayerCell(8, 4), 280, 290, 3);
  Save("image/z_logo.bmp", b);
}

void WriteStory() {
  // Backdrop overlay: a dither mesh that dims the picture under the text.
  // After the second page it is all that is left, so it carries the way on.
  Canvas mesh(640, 480);
  mesh.Dither(0, 0, 640, 480, pal::INK, 8);
  Caption(mesh, STORY_CAPTION_Y, "OFF YOU GO!", "THE FIRST STAGE IS WAITING.", ConfirmKeys() + ": START");
  Save("image/demo0/mesh.bmp", mesh);
  Canvas s1(640, 480);
  s1.Panel(120, 60, 400, 260, pal::SKY, 10);
  s1.Blit(Backdrop(1).Sub(120, 100, 392, 252), 124, 64, false);
  s1.BlitScaled(PlayerCell(9, 1), 180, 180, 4);
  for (int k = 0; k < 3; ++k) s1.BlitScaled(EnemyCell(1 + k, k, 0), 330 + 50 * k, 250, 2);
  Caption(s1, STORY_CAPTION_Y, "THE CRITTERS HAVE RUN OFF!", "THEY HIDE IN FIFTY TRICKY PLACES.",
          ConfirmKeys() + ": NEXT PAGE      " + BackKeys() + ": START");
  Save("image/demo0/demo1_1.bmp", s1);
  Canvas s2(640, 480);
  s2.Panel(120, 60, 400, 260, pal::SUN, 10);
  s2.Blit(Backdrop(3).Sub(120, 100, 392, 252), 124, 64, false);
  s2.BlitScaled(PlayerCell(2, 0), 180, 150, 4);
  for (int k = 0; k < 3; ++k) s2.Blit(GroundTile(3, 3), 330 + 34 * k, 260, false);
  Caption(s2, STORY_CAPTION_Y, "THROW BLOCKS TO BUILD YOUR WAY.",
          "CATCH EVERY CRITTER IN EVERY PLACE.", ConfirmKeys() + " OR " + BackKeys() + ": START");
  Save("image/demo0/demo1_2.bmp", s2);
}

void WriteEnding() {
  Canvas back = Backdrop(5);
  back.Dither(0, 0, 640, 480, pal::INK, 4);
  Save("image/end0/end1.bmp", back);
  Save("image/end0/end2.bmp", Backdrop(4));
  const char* lines[5][2] = {
      {"EVERY CRITTER IS BACK HOME.", "THANK YOU FOR PLAYING!"},
      {"", ""},
      {"", ""},
      {"THE BLOCKS ARE STACKED AWAY...", "...UNTIL THE NEXT ADVENTURE."},
      {"THE END", "TRY FOR BETTER TIMES AND MEDALS!"}};
  for (int n = 1; n <= 5; ++n) {
    Canvas p(640, 480);
    if (n == 1 || n == 4) {
      p.Panel(100, 40, 440, 300, pal::SEA, 10);
      p.Blit(Diorama(n == 1 ? 1 : 4, n == 1 ? 8 : 9, 5, 3).Sub(100, 120, 432, 292), 104, 44, false);
    } else if (n == 5) {
      p.BlitScaled(PlayerCell(8, 7), 224, 90, 6);
    } else {
      p.Panel(200, 120, 240, 160, pal::PLUM, 10);
      p.BlitScaled(EnemyCell(4, n & 1, 0), 256, 136, 4);
    }
    if (lines[n - 1][0][0]) Caption(p, 360, lines[n - 1][0], lines[n - 1][1]);
    Save("image/end0/" + std::to_string(n) + ".bmp", p);
  }
}

void WriteGallery() {
  // Full-screen pictures 0..4, opaque; the option scene draws the number.
  struct Shot {
    int group, row, frame;
    const char* title;
  };
  const Shot shots[5] = {{1, 0, 0, "MEADOW"},
                         {2, 9, 6, "CAVERN"},
                         {3, 1, 2, "DUNES"},
                         {4, 7, 1, "GLACIER"},
                         {5, 8, 7, "NIGHT KEEP"}};
  for (int n = 0; n < 5; ++n) {
    Canvas c = Diorama(shots[n].group, shots[n].row, shots[n].frame, 4);
    c.Panel(20, 16, 220, 40, pal::NIGHT, 8);
    DrawTextIn(c, 20, 18, 220, 36, shots[n].title, Big(20, pal::SUN), Align::CENTER);
    Save("image/option/" + std::to_string(n) + ".bmp", c);
  }
}

}  // namespace

// The hero's face on a rounded tile: 128 x 128 for the desktop's menus, 32 x 32
// for the window (keyed, as the game's pictures are).
void WriteIcons() {
  for (const int size : {32, 128}) {
    Canvas c(size, size);
    const int border = size / 16;
    c.Panel(border, border, size - 2 * border, size - 2 * border, pal::SKY, size / 6);
    const int heroScale = std::max(1, (size - 4 * border) / 32);
    const int at = (size - 32 * heroScale) / 2;
    c.BlitScaled(PlayerCell(0, 0), at, at, heroScale);
    if (size == 32) {
      Save("icon/vek.bmp", c);
    } else {
      SavePng("icon/vek.png", c);
    }
  }
}

void WriteScenes() {
  WriteTitle();
  WriteMenuBackground();
  WriteOption();
  WriteStageSelect();
  WriteLogo();
  WriteStory();
  WriteEnding();
  WriteGallery();
}

}  // namespace gen
