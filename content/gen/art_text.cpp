// Text strips, the cursor and medal sheet, the pause menu, the stage-start
// texts and the result pictures. Every label sits exactly in the rectangle
// that the game cuts from its strip, and says what its place on screen needs.
#include <algorithm>
#include <string>

#include "art.h"
#include "platform/keys.h"

namespace gen {

static TextStyle Plain(int size) {
  TextStyle st;
  st.face = Face::SANS_BOLD;
  st.size = size;
  st.fill = pal::WHITE;
  return st;
}
TextStyle Small() { return Plain(8); }
TextStyle Label() { return Plain(13); }

// The 20 x 16 digits of the stage's number strip, and the clock separators
// printed into the pictures the digits are drawn over.
TextStyle ClockDigits() {
  TextStyle st = Big(19, pal::SUN);
  st.outlineWidth = 1;
  return st;
}

TextStyle Big(int size, Rgb fill) {
  TextStyle st;
  st.face = Face::SANS_BOLD;
  st.size = size;
  st.fill = fill;
  st.outlineWidth = size >= 24 ? 2 : 1;
  st.shade = Darker(fill, 18);
  return st;
}

void ClockSeparators(Canvas& c, int x, int y, int glyphW, int glyphH, const TextStyle& st,
                     const char* second) {
  DrawTextIn(c, x + 2 * glyphW, y, glyphW, glyphH, ":", st, Align::CENTER);
  DrawTextIn(c, x + 5 * glyphW, y, glyphW, glyphH, second, st, Align::CENTER);
}

void Captions(Canvas& c, int x, int w, int h, std::initializer_list<Caption> rows) {
  for (const Caption& r : rows) DrawTextIn(c, x, r.y, w, h, r.text, r.style);
}

namespace {

// Ten digit glyphs side by side, each centred in its cell.
void DigitStrip(Canvas& c, int cellW, int cellH, const TextStyle& st) {
  for (int d = 0; d < 10; ++d)
    DrawTextIn(c, d * cellW, 0, cellW, cellH, std::string(1, static_cast<char>('0' + d)), st,
               Align::CENTER);
}

// A caption that ends `gap` pixels before the digits drawn at `digitsX` of
// its strip cell, so label and number read as one.
void CaptionBeforeDigits(Canvas& c, int y, int digitsX, const char* text, const TextStyle& st,
                         int left = 0, int gap = 8, int h = 16) {
  DrawTextIn(c, left, y, digitsX - gap - left, h, text, st, Align::RIGHT);
}

void WriteFonts3() {
  Canvas c(400, 432);
  DigitStrip(c, 20, 16, ClockDigits());
  ClockSeparators(c, 0, 16, 20, 16, ClockDigits());
  TextStyle lab = Label();
  // (0, 32) at x 10 before the clock at x 100; the first 18 pixels stay
  // clear for the set badge drawn under it.
  CaptionBeforeDigits(c, 32, 90, "TIME", lab, 18, 4);
  CaptionBeforeDigits(c, 48, 90, "BEST", lab, 0, 4);
  c.Disc(7, 64 + 8, 5, pal::BERRY);
  c.Disc(6, 64 + 7, 2, Lighter(pal::BERRY, 50));
  DrawTextIn(c, 16, 64, 180, 16, "REPLAY", lab);
  // Each beside its number: the stage's two digits 120 pixels right of the
  // caption (HUD and result screen), the enemies' 100, the throws' 140.
  CaptionBeforeDigits(c, 80, 120, "STAGE", lab);
  CaptionBeforeDigits(c, 144, 100, "ENEMIES", lab);
  CaptionBeforeDigits(c, 160, 140, "THROWS", lab);
  // (0, 176), (0, 192), (0, 208): the course badge, drawn at (10, 440) just
  // above the clock line, where the hero walks on the bottom row: a small
  // tag in the cell's lower half, on the floor's top edge below his feet.
  const char* courses[3] = {"BASIC", "ADVANCED", "EXPERT"};
  const Rgb courseFace[3] = {pal::SEA, pal::PLUM, pal::BERRY};
  TextStyle tag = Small();
  tag.outlineWidth = 0;
  for (int k = 0; k < 3; ++k) {
    const int y = 176 + 16 * k;
    const int w = TextWidth(courses[k], tag) + 10;
    c.Panel(0, y + 7, w, 9, courseFace[k], 2);
    DrawTextIn(c, 0, y + 7, w, 9, courses[k], tag, Align::CENTER);
  }
  // (0, 224): the badge of the second record set, beside the clock caption.
  c.Panel(0, 224, 18, 16, pal::BERRY, 3);
  TextStyle badge = Small();
  badge.outlineWidth = 0;
  DrawTextIn(c, 0, 224, 18, 16, "II", badge, Align::CENTER);
  // (0, 272) 200 x 48: the map viewer's help.
  c.Panel(0, 272, 200, 48, pal::NIGHT, 4);
  TextStyle help = Small();
  help.outlineWidth = 0;
  help.fill = pal::SUN;
  DrawTextIn(c, 8, 274, 190, 14, "MAP VIEWER", help);
  help.fill = pal::WHITE;
  DrawTextIn(c, 8, 288, 190, 14,
             vek::KeyPrompt(vek::BUTTON_LEFT) + " / " + vek::KeyPrompt(vek::BUTTON_RIGHT) +
                 ": OTHER STAGE",
             help);
  DrawTextIn(c, 8, 302, 190, 14, vek::KeyPrompt(vek::BUTTON_B) + ": BACK TO TITLE", help);
  // (0, 320): the last-enemy banner, drawn 4 pixels under the hero's feet
  // and centred under him. Kept to the cell's top 9 rows: on the bottom row
  // it then ends above the clock line.
  TextStyle warn = Small();
  warn.size = 9;
  warn.fill = pal::EMBER;
  DrawTextIn(c, 0, 320, 152, 9, "LAST ONE!", warn, Align::CENTER);
  // (0, 336) and (0, 352): the bonus target, missed or caught.
  TextStyle miss = Label();
  miss.fill = pal::MIST;
  DrawTextIn(c, 0, 336, 260, 16, "NOT CAUGHT", miss);
  TextStyle got = Label();
  got.fill = pal::LEAF;
  DrawTextIn(c, 0, 352, 260, 16, "CAUGHT!", got);
  // (0, 368) 400 x 32: the bonus banner, drawn 24 pixels under the hero's
  // feet: on the bottom row only its top 8 rows are on the screen, so it
  // is a small tag there.
  TextStyle bonus = Small();
  bonus.outlineWidth = 0;
  bonus.fill = pal::INK;
  const int bonusW = TextWidth("BONUS!", bonus) + 10;
  c.Panel(76 - bonusW / 2, 368, bonusW, 8, pal::SUN, 2);
  DrawTextIn(c, 76 - bonusW / 2, 368, bonusW, 8, "BONUS!", bonus, Align::CENTER);
  // (0, 400) 200 x 32: the result screen's prompt, the confirm keys.
  const std::string press = vek::KeyPrompt(vek::BUTTON_B);
  int pressSize = 18;
  while (pressSize > 10 && TextWidth(press, Big(pressSize, pal::WHITE)) > 176) --pressSize;
  const int pressW = TextWidth(press, Big(pressSize, pal::WHITE)) + 24;
  c.Panel(0, 402, pressW, 28, pal::SEA, 6);
  DrawTextIn(c, 0, 402, pressW, 28, press, Big(pressSize, pal::WHITE), Align::CENTER);
  Save("image/sys/fonts3.bmp", c);
}

void WriteFonts2() {
  Canvas c(100, 88);
  // The option scene stacks these digits 8 pixels apart: no outline, so
  // that the rows stay apart.
  TextStyle digit = Small();
  digit.outlineWidth = 0;
  digit.fill = pal::SUN;
  DigitStrip(c, 10, 8, digit);
  ClockSeparators(c, 0, 8, 10, 8, digit);
  TextStyle lab = Small();
  // The title's record line: the best time 45 pixels right of its caption,
  // the throws 100.
  CaptionBeforeDigits(c, 24, 45, "BEST", lab, 0, 4, 8);
  DrawTextIn(c, 0, 56, 100, 8, "SERIES", lab);
  DrawTextIn(c, 0, 64, 100, 8, "SINGLE", lab);
  CaptionBeforeDigits(c, 80, 100, "THROWS", lab, 0, 4, 8);
  Save("image/sys/fonts2.bmp", c);
}

// A round medal with a symbol: 0 clock, 1 block, 2 star; -1 an empty slot.
void Medal(Canvas& c, int x, int y, int size, int symbol) {
  Canvas m(size, size);
  int r = size / 2 - 3;
  int cx = size / 2, cy = size / 2;
  if (symbol < 0) {
    m.Disc(cx, cy, r, pal::SLATE);
    m.Disc(cx, cy, r - 3, Darker(pal::SLATE, 30));
  } else {
    Rgb rim[3] = {pal::SUN, pal::ICE, pal::EMBER};
    m.Disc(cx, cy, r, rim[symbol]);
    m.Disc(cx, cy, r - r / 5, Darker(rim[symbol], 20));
    m.Disc(cx - r / 4, cy - r / 4, r / 6, Lighter(rim[symbol], 60));
    int s = r / 2;
    if (symbol == 0) {
      m.Disc(cx, cy, s, pal::WHITE);
      m.Line(cx, cy, cx, cy - s + 2, pal::INK, 2);
      m.Line(cx, cy, cx + s - 3, cy, pal::INK, 2);
    } else if (symbol == 1) {
      m.Fill(cx - s, cy - s, 2 * s, 2 * s, pal::SAND);
      m.Frame(cx - s, cy - s, 2 * s, 2 * s, pal::BARK, 2);
    } else {
      m.Triangle(cx, cy - s - 2, cx + s, cy + s, cx - s, cy + s, pal::SUN);
      m.Triangle(cx - s - 2, cy - s / 3, cx + s + 2, cy - s / 3, cx, cy + s / 2, pal::SUN);
    }
  }
  Finish(m, 0, 0, size, size);
  c.Blit(m, x, y, false);
}

void WriteCursorSheet() {
  Canvas c(192, 368);
  // Four cursor pictures: a pointing arrow that nudges right and glows.
  for (int f = 0; f < 4; ++f) {
    static const int nudge[4] = {0, 1, 2, 1};
    Rgb col = f == 2 ? pal::WHITE : pal::SUN;
    Canvas cell(16, 16);
    int n = nudge[f];
    cell.Triangle(2 + n, 2, 13 + n, 8, 2 + n, 14, col);
    Finish(cell, 0, 0, 16, 16);
    c.Blit(cell, 16 * f, 0, false);
  }
  // Stage select tabs by goals met (0..3): three stars, lit by count.
  for (int k = 0; k < 4; ++k) {
    int y = 144 + 14 * k;
    Rgb face = k == 3 ? pal::SEA : pal::SLATE;
    c.Panel(0, y, 82, 14, face, 3);
    for (int s = 0; s < 3; ++s) {
      int sx = 44 + 12 * s, sy = y + 2;
      Rgb star = s < k ? pal::SUN : Darker(face, 30);
      c.Triangle(sx + 5, sy, sx + 9, sy + 9, sx + 1, sy + 9, star);
      c.Triangle(sx, sy + 3, sx + 10, sy + 3, sx + 5, sy + 8, star);
    }
  }
  Medal(c, 0, 200, 64, -1);
  // Two sparkle pictures.
  for (int k = 0; k < 2; ++k) {
    int x = 64 + 10 * k;
    int a = k ? 3 : 5;
    c.Fill(x + 5 - a / 2 - 1, 210 + 7, a + 2, 1, pal::WHITE);
    c.Fill(x + 4, 210 + 7 - a, 1, 2 * a + 1, pal::WHITE);
    c.Fill(x + 4, 210 + 6, 2, 2, pal::SUN);
  }
  Medal(c, 0, 264, 64, 0);
  Medal(c, 64, 264, 64, 1);
  Medal(c, 128, 264, 64, 2);
  Medal(c, 0, 328, 40, 2);  // the result screen uses it for every goal
  Save("image/title/scl.bmp", c);
}

void WritePauseMenu() {
  // Drawn at (160, 120) over the cursor at (260, 192 + 32 n): the box stays
  // right of the cursor's column so the cursor remains visible.
  Canvas c(320, 200);
  c.Panel(120, 20, 180, 156, pal::NIGHT, 8);
  c.Fill(128, 56, 164, 2, pal::SEA);
  DrawTextIn(c, 120, 24, 180, 30, "PAUSE", Big(22, pal::SUN), Align::CENTER);
  const char* items[3] = {"RESUME", "RETRY", "QUIT"};
  for (int n = 0; n < 3; ++n) DrawTextIn(c, 134, 72 + 32 * n, 160, 16, items[n], Label());
  Save("image/sys/menu.bmp", c);
}

void WriteStageTexts() {
  Canvas c(400, 256);
  // Drawn at x 180: centred on the screen at 140, so at most 280 wide.
  DrawTextIn(c, 0, 0, 280, 60, "CATCH THEM ALL!", Big(26, pal::SUN), Align::CENTER);
  DrawTextIn(c, 0, 64, 200, 60, "READY...", Big(34, pal::WHITE));
  DrawTextIn(c, 0, 128, 200, 60, "GO!", Big(44, pal::EMBER));
  DrawTextIn(c, 0, 216, 280, 40, "EVERY CRITTER CAUGHT", Big(18, pal::WHITE), Align::CENTER);
  Save("image/sys/stagestart.bmp", c);
}

struct Box {
  int x, y, w, h;
};

// Two overlapping rounded boxes outlined and shaded as one panel, lit from
// the upper left as Canvas::Panel is.
void TabbedPanel(Canvas& c, Box a, Box b, Rgb face, int corner) {
  auto inBox = [corner](const Box& r, int x, int y) {
    const int i = x - r.x, j = y - r.y;
    if (i < 0 || j < 0 || i >= r.w || j >= r.h) return false;
    const int cx = i < corner ? corner - i : (i >= r.w - corner ? i - (r.w - corner - 1) : 0);
    const int cy = j < corner ? corner - j : (j >= r.h - corner ? j - (r.h - corner - 1) : 0);
    return cx * cx + cy * cy <= corner * corner;
  };
  auto in = [&](int x, int y) { return inBox(a, x, y) || inBox(b, x, y); };
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!in(x, y)) continue;
      Rgb col = face;
      if (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))
        col = pal::INK;
      else if (!in(x - 2, y) || !in(x, y - 2))
        col = Lighter(face, 35);
      else if (!in(x + 2, y) || !in(x, y + 2))
        col = Darker(face, 35);
      c.Set(x, y, col);
    }
}

// A headline centred on the screen, as large as `size` allows while it stays
// between the catch cut-in's two places (x 20 and 492, 128 wide, y 20..148).
void Headline(Canvas& c, int y, int h, const char* text, int size, Rgb fill) {
  constexpr int WIDEST = 2 * (320 - 148) - 8;
  while (size > 12 && TextWidth(text, Big(size, fill)) > WIDEST) --size;
  DrawTextIn(c, 0, y, 640, h, text, Big(size, fill), Align::CENTER);
}

// The result headlines: the best-time and fewest-throws pictures can be
// drawn together, so they share the first line and differ below it.
void WriteResultPictures() {
  Canvas time(640, 480), throws(640, 480), plain(640, 480);
  for (Canvas* c : {&time, &throws}) Headline(*c, 40, 60, "NEW RECORD!", 48, pal::SUN);
  Headline(time, 104, 36, "BEST TIME", 26, pal::ICE);
  Headline(throws, 142, 36, "FEWEST THROWS", 26, pal::LEAF);
  Headline(plain, 60, 70, "STAGE CLEAR!", 52, pal::WHITE);
  Save("image/sys/new.bmp", time);
  Save("image/sys/new2.bmp", throws);
  Save("image/sys/new3.bmp", plain);

  // The result panel: rows 16 pixels apart from y 276, medals at x 40,
  // digits from x 380. The digits fill their rows to the top, so the panel
  // rises in a tab above them, beside the stage caption at (64..224, 260),
  // which stays clear.
  Canvas p(640, 480);
  TabbedPanel(p, {24, 277, 592, 106}, {232, 262, 384, 121}, pal::NIGHT, 8);
  TextStyle cap = Label();
  TextStyle tgt = Label();
  tgt.fill = pal::MIST;
  Captions(p, 92, 270, 16,
           {{277, "YOUR TIME", cap}, {292, "TARGET TIME", tgt}, {308, "YOUR THROWS", cap},
            {324, "TARGET THROWS", tgt}, {340, "BONUS", cap}});
  ClockSeparators(p, 380, 276, 20, 16, ClockDigits());
  ClockSeparators(p, 380, 292, 20, 16, ClockDigits());
  Save("image/sys/scor.bmp", p);
}

}  // namespace

void WriteText() {
  WriteFonts3();
  WriteFonts2();
  WriteCursorSheet();
  WritePauseMenu();
  WriteStageTexts();
  WriteResultPictures();
}

}  // namespace gen
