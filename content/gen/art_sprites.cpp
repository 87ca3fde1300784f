// Player, thrown blocks, effects, cut-in, enemies and the input display.
#include <cstdlib>

#include "art.h"

namespace gen {

namespace {

// One pose of the hero: a round little climber with a red scarf.
struct Pose {
  int dy = 0;          // whole body moved down (+) or up (-)
  int squash = 0;      // body wider and lower (+) or narrower and taller (-)
  int footA = 0, footB = 0;    // foot x offsets (front, back)
  int liftA = 0, liftB = 0;    // foot lift in pixels
  int armA = 0, armB = 0;      // arm raise: 0 down, 1 out, 2 up
  int eyes = 0;        // 0 open, 1 closed, 2 crossed, 3 wide
  int look = 1;        // pupil offset: -1 back, 0 middle, 1 ahead
  int scarf = 0;       // scarf tail phase 0..3
  int mouth = 0;       // 0 none, 1 smile, 2 open
  int tilt = 0;        // eye-line shift for a spin
};

const Rgb BODY = pal::SKY;
const Rgb BELLY = pal::ICE;
const Rgb SCARF = pal::BERRY;
const Rgb FEET = pal::NIGHT;

void DrawHero(Canvas& c, const Pose& p) {
  int bw = 20 + p.squash, bh = 19 - p.squash;
  int bx = 16 - bw / 2, by = 28 - bh + p.dy - 3;
  if (by < 5) by = 5;  // keep the ear tuft inside the cell
  // Feet first, the body overlaps them.
  c.Ellipse(8 + p.footB, 26 + p.dy - p.liftB, 8, 5, Darker(FEET, 10));
  c.Ellipse(16 + p.footA, 26 + p.dy - p.liftA, 8, 5, FEET);
  // Back arm.
  int armY[3] = {by + bh - 8, by + bh - 12, by + 1};
  c.Ellipse(bx - 3, armY[p.armB], 5, 6, Darker(BODY, 20));
  c.Ellipse(bx, by, bw, bh, BODY);
  c.Ellipse(bx + 5, by + bh / 2, bw - 8, bh / 2 - 1, BELLY);
  // Ear tuft.
  c.Triangle(bx + 5, by + 2, bx + 9, by - 4 + (p.scarf & 1), bx + 11, by + 2, BODY);
  // Scarf: a band round the neck, under the face, and a tail blowing back.
  int tail = by + bh * 3 / 4 - 1;
  c.Fill(bx + 1, tail, bw - 2, 3, SCARF);
  c.Fill(bx + 1, tail + 2, bw - 2, 1, Darker(SCARF, 25));
  int wave[4] = {0, 1, 2, 1};
  c.Fill(bx - 4, tail + wave[p.scarf], 6, 3, SCARF);
  c.Fill(bx - 7, tail + 1 + wave[(p.scarf + 1) & 3], 4, 2, Darker(SCARF, 15));
  // Front arm.
  c.Ellipse(bx + bw - 4, armY[p.armA], 5, 6, BODY);
  // Eyes, looking to the right.
  int ey = by + 4 + p.tilt;
  int ex = bx + bw - 10;
  for (int k = 0; k < 2; ++k) {
    int x = ex + k * 5;
    if (p.eyes == 1) {
      c.Fill(x, ey + 3, 4, 1, pal::INK);
    } else if (p.eyes == 2) {
      c.Line(x, ey + 1, x + 3, ey + 4, pal::INK);
      c.Line(x + 3, ey + 1, x, ey + 4, pal::INK);
    } else {
      int eh = p.eyes == 3 ? 7 : 6;
      c.Ellipse(x, ey, 4, eh, pal::WHITE);
      c.Fill(x + 1 + (p.look > 0 ? 1 : 0) - (p.look < 0 ? 1 : 0), ey + 2, 2, 3, pal::INK);
    }
  }
  if (p.mouth == 0) c.Fill(ex + 4, ey + 8, 2, 1, pal::INK);
  if (p.mouth == 1) c.Fill(ex + 3, ey + 8, 4, 1, pal::INK);
  if (p.mouth == 2) c.Ellipse(ex + 3, ey + 7, 4, 3, pal::BERRY);
}

}  // namespace

Canvas PlayerCell(int row, int f) {
  Pose p;
  p.scarf = f & 3;
  switch (row) {
    case 1: {  // walk: an eight-picture stride
      static const int a[8] = {3, 2, 0, -2, -3, -2, 0, 2};
      static const int lift[8] = {0, 1, 2, 1, 0, 0, 0, 0};
      p.footA = a[f];
      p.footB = -a[f];
      p.liftA = lift[f];
      p.liftB = lift[(f + 4) & 7];
      p.dy = (f % 4 == 2) ? -1 : 0;
      p.armA = (f < 4) ? 0 : 1;
      p.armB = (f < 4) ? 1 : 0;
      break;
    }
    case 2: {  // rise: stretched, arms up
      p.squash = -2 - (f & 1);
      p.dy = -1;
      p.armA = 2;
      p.armB = 1;
      p.liftA = 3;
      p.liftB = 2;
      p.footA = 1;
      p.mouth = 1;
      break;
    }
    case 5: {  // miss: flinch, spin, flop down
      static const int dy[8] = {0, -3, -5, -4, -1, 2, 4, 5};
      static const int sq[8] = {1, -2, -2, -1, 0, 2, 3, 4};
      p.dy = dy[f];
      p.squash = sq[f];
      p.eyes = f == 0 ? 3 : 2;
      p.look = 0;
      p.armA = p.armB = f < 5 ? 2 : 1;
      p.tilt = (f % 2) ? 1 : 0;
      p.mouth = 2;
      p.liftA = f > 0 && f < 5 ? 2 : 0;
      break;
    }
    case 7: {  // fall: wide, arms flailing
      p.squash = 2;
      p.armA = (f & 2) ? 2 : 1;
      p.armB = (f & 2) ? 1 : 2;
      p.liftA = 1;
      p.liftB = 2;
      p.eyes = 3;
      p.mouth = 2;
      p.look = 0;
      break;
    }
    case 8: {  // clear: crouch, hop, cheer, hold the pose
      static const int dy[8] = {2, 0, -4, -6, -4, -1, 0, 0};
      static const int sq[8] = {3, 0, -3, -3, -2, 1, 0, 0};
      p.dy = dy[f];
      p.squash = sq[f];
      p.armA = f >= 2 ? 2 : 0;
      p.armB = f >= 3 ? 2 : 0;
      p.eyes = f >= 2 ? 1 : 0;
      p.mouth = f >= 2 ? 2 : 1;
      p.liftA = p.liftB = (f >= 2 && f <= 4) ? 2 : 0;
      break;
    }
    case 9: {  // idle: look around, blink, yawn
      static const int look[8] = {1, 0, -1, -1, 0, 1, 1, 1};
      p.look = look[f];
      p.eyes = (f == 4) ? 1 : (f >= 6 ? 1 : 0);
      p.mouth = f >= 6 ? 2 : 0;
      p.squash = f >= 6 ? -1 : 0;
      p.armA = f >= 6 ? 2 : 0;
      break;
    }
    default: {  // stand: a slow breath
      static const int sq[8] = {0, 0, 0, 1, 1, 1, 0, 0};
      p.squash = sq[f];
      p.dy = sq[f];
      p.eyes = (f == 7) ? 1 : 0;
      p.scarf = f / 2 & 3;
      break;
    }
  }
  Canvas c(32, 32);
  DrawHero(c, p);
  Finish(c, 0, 0, 32, 32);
  return c;
}

namespace {

// Body colours of the enemy variants: each row of the sheet has its own.
const Rgb VARIANT[8] = {pal::MOSS, pal::EMBER, pal::PLUM, pal::SEA,
                        pal::BERRY, pal::PINE, pal::SAND, pal::STONE};

void Eyes(Canvas& c, int x, int y, int gap, bool angry) {
  for (int k = 0; k < 2; ++k) {
    c.Ellipse(x + k * gap, y, 4, 5, pal::WHITE);
    c.Fill(x + k * gap + 1, y + 2, 2, 2, pal::INK);
  }
  if (angry) {
    c.Line(x - 1, y - 2, x + 3, y, pal::INK);
    c.Line(x + gap + 4, y - 2, x + gap, y, pal::INK);
  }
}

}  // namespace

Canvas EnemyCell(int kind, int variant, int f) {
  Canvas c(32, 32);
  Rgb body = VARIANT[variant & 7];
  int bob = (f == 1 || f == 2) ? 1 : 0;
  switch (kind) {
    case 1:  // puddle critter: a wobbling blob with little horns
      c.Triangle(8, 12 + bob, 10, 5 + bob, 13, 12 + bob, Lighter(body, 20));
      c.Triangle(19, 12 + bob, 22, 5 + bob, 24, 12 + bob, Lighter(body, 20));
      c.Ellipse(4 - bob, 9 + bob, 24 + 2 * bob, 21 - bob, body);
      Eyes(c, 10, 15 + bob, 8, false);
      c.Fill(14, 23 + bob, 4, 1, pal::INK);
      break;
    case 2:  // hopper: a round bird on thin legs
      c.Fill(12, 25, 2, 5, pal::SUN);
      c.Fill(18, 25, 2, 5, pal::SUN);
      c.Ellipse(6, 6 + bob, 20, 20, body);
      c.Ellipse(3, 12 + bob, 7, 9, Darker(body, 20));
      c.Triangle(24, 14 + bob, 30, 16 + bob, 24, 18 + bob, pal::SUN);
      Eyes(c, 14, 10 + bob, 5, true);
      break;
    case 3:  // cap: a mushroom with a spotted hat
      c.Ellipse(10, 16, 12, 14, pal::SAND);
      c.Ellipse(3, 4 + bob, 26, 15, body);
      c.Disc(9, 9 + bob, 2, pal::WHITE);
      c.Disc(19, 7 + bob, 2, pal::WHITE);
      c.Disc(23, 13 + bob, 1, pal::WHITE);
      c.Fill(12, 21, 2, 3, pal::INK);
      c.Fill(18, 21, 2, 3, pal::INK);
      break;
    case 4: {  // bonus: a golden star sprite
      Rgb gold = (variant & 1) ? pal::EMBER : pal::SUN;
      c.Triangle(16, 2 + bob, 21, 14, 11, 14, gold);
      c.Triangle(3, 12, 29, 12, 16, 21, gold);
      c.Triangle(16, 18, 6, 29, 12, 14, gold);
      c.Triangle(16, 18, 26, 29, 20, 14, gold);
      c.Disc(16, 16, 7, gold);
      c.Fill(13, 13, 2, 3, pal::INK);
      c.Fill(18, 13, 2, 3, pal::INK);
      c.Fill(14, 18, 4, 1, pal::BERRY);
      break;
    }
    case 5:  // wisp: a floating ghost with a wavy hem
      c.Ellipse(6, 3 + bob, 20, 20, body);
      c.Fill(6, 13 + bob, 20, 12, body);
      for (int k = 0; k < 4; ++k) c.Disc(8 + 5 * k, 25 + bob + ((k + f) & 1), 2, body);
      Eyes(c, 11, 9 + bob, 7, false);
      c.Ellipse(14, 18 + bob, 4, 3, pal::INK);
      break;
    default:  // 6 and up: a little box robot
      c.Fill(15, 1 + bob, 2, 5, pal::STONE);
      c.Disc(16, 2 + bob, 2, pal::BERRY);
      c.Fill(5, 7 + bob, 22, 19, body);
      c.Fill(8, 11 + bob, 16, 7, pal::INK);
      c.Fill(10, 13 + bob, 3, 3, (f & 1) ? pal::ICE : pal::LEAF);
      c.Fill(19, 13 + bob, 3, 3, (f & 1) ? pal::ICE : pal::LEAF);
      c.Fill(8, 26, 5, 4, pal::SLATE);
      c.Fill(19, 26, 5, 4, pal::SLATE);
      break;
  }
  Finish(c, 0, 0, 32, 32);
  return c;
}

namespace {

// A thrown block: a sturdy stone cube with a gem face.
Canvas BlockCell(bool stuck) {
  Canvas c(32, 32);
  Rgb face = stuck ? pal::SAND : pal::SUN;
  c.Panel(2, 2, 28, 28, face, 4);
  c.Fill(7, 7, 18, 18, Darker(face, 15));
  c.Fill(8, 8, 16, 16, face);
  c.Triangle(16, 10, 22, 16, 10, 16, stuck ? pal::BERRY : pal::EMBER);
  c.Triangle(10, 16, 22, 16, 16, 22, Darker(stuck ? pal::BERRY : pal::EMBER, 25));
  if (stuck) {  // rivets show it is fixed in place
    for (int k = 0; k < 4; ++k) c.Fill(k % 2 ? 25 : 5, k / 2 ? 25 : 5, 2, 2, pal::BARK);
  }
  return c;
}

void WritePlayerSheet() {
  // Ten animation rows of eight pictures, each row facing right above and
  // facing left below.
  Canvas sheet(256, 640);
  for (int row = 0; row < 10; ++row)
    for (int f = 0; f < 8; ++f) {
      int use = (row == 3 || row == 4 || row == 6) ? 0 : row;
      Canvas cell = PlayerCell(use, f);
      sheet.Blit(cell, 32 * f, 64 * row, false);
      sheet.Blit(cell.Mirrored(), 32 * f, 64 * row + 32, false);
    }
  Save("image/player/ri0.bmp", sheet);
}

void WriteShots() {
  Canvas atk(96, 64);
  atk.Blit(BlockCell(false), 0, 0, false);
  atk.Blit(BlockCell(true), 32, 0, false);
  // Bullet: a glowing orb.
  Canvas bullet(32, 32);
  bullet.Disc(16, 16, 8, pal::BERRY);
  bullet.Disc(16, 16, 5, pal::EMBER);
  bullet.Disc(14, 14, 2, pal::SUN);
  Finish(bullet, 0, 0, 32, 32);
  atk.Blit(bullet, 64, 0, false);
  // Burst: shards flying from the centre.
  Canvas burst(32, 32);
  for (int k = 0; k < 8; ++k) {
    static const int dx[8] = {0, 9, 12, 9, 0, -9, -12, -9};
    static const int dy[8] = {-12, -9, 0, 9, 12, 9, 0, -9};
    burst.Fill(15 + dx[k] - 2, 15 + dy[k] - 2, 4, 4, k & 1 ? pal::SUN : pal::SAND);
  }
  burst.Disc(16, 16, 5, pal::WHITE);
  Finish(burst, 0, 0, 32, 32);
  atk.Blit(burst, 32, 32, false);
  Save("image/player/atk.bmp", atk);
}

void WriteEffects() {
  Canvas fx(256, 64);
  // Dust: four puffs at x 128.., growing and thinning out.
  for (int f = 0; f < 4; ++f) {
    Canvas cell(32, 32);
    int r = 3 + f;
    Rgb col = f < 2 ? pal::WHITE : pal::MIST;
    cell.Disc(9 - f, 26 - f / 2, r, col);
    cell.Disc(22 + f, 26 - f / 2, r, col);
    if (f < 3) cell.Disc(16, 24 - f, r - 1, col);
    if (f == 3) {
      cell.Fill(5, 26, 4, 4, KEY);
      cell.Fill(24, 26, 4, 4, KEY);
    }
    Finish(cell, 0, 0, 32, 32, pal::STONE);
    fx.Blit(cell, 128 + 32 * f, 0, false);
  }
  // Sparks: eight pictures of a star that flares and fades.
  for (int f = 0; f < 8; ++f) {
    Canvas cell(32, 32);
    static const int arm[8] = {4, 7, 9, 8, 6, 5, 3, 2};
    Rgb col = f < 3 ? pal::WHITE : (f < 6 ? pal::SUN : pal::EMBER);
    int a = arm[f];
    cell.Fill(16 - a, 15, 2 * a, 2, col);
    cell.Fill(15, 16 - a, 2, 2 * a, col);
    cell.Disc(16, 16, a / 3 + 1, col);
    Finish(cell, 0, 0, 32, 32, f < 4 ? pal::EMBER : pal::BERRY);
    fx.Blit(cell, 32 * f, 32, false);
  }
  Save("image/player/atkf.bmp", fx);
}

void WriteCutIn() {
  // The catch cut-in: the hero's face, big, with a cheer.
  Canvas c(128, 128);
  c.Panel(2, 10, 124, 108, pal::SUN, 10);
  c.Dither(6, 14, 116, 100, pal::EMBER, 6);
  Canvas face = PlayerCell(8, 3);
  Canvas crop = face.Sub(2, 0, 28, 28);
  c.BlitScaled(crop, 8, 16, 3);
  TextStyle st = Big(18, pal::WHITE);
  st.outlineWidth = 2;
  DrawText(c, 86, 110, "GOT IT!", st, Align::CENTER);
  Save("image/player/cutin.bmp", c);
}

void WriteEnemies() {
  Canvas e32(768, 256);
  for (int kind = 1; kind <= 6; ++kind)
    for (int v = 0; v < 8; ++v)
      for (int f = 0; f < 4; ++f) e32.Blit(EnemyCell(kind, v, f), (kind - 1) * 128 + 32 * f, v * 32, false);
  Save("image/enm/e32.bmp", e32);
  // Larger versions of the same critters.
  Canvas e48(288, 48), e64(384, 64);
  for (int kind = 1; kind <= 6; ++kind) {
    Canvas cell = EnemyCell(kind, 0, 0);
    Canvas half = cell.Sub(0, 0, 32, 32);
    // 1.5x: nearest neighbour through a 3x scale and 2x pick.
    Canvas big(96, 96);
    big.BlitScaled(half, 0, 0, 3, false);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) e48.Set((kind - 1) * 48 + x, y, big.Get(x * 2, y * 2));
    e64.BlitScaled(cell, (kind - 1) * 64, 0, 2, false);
  }
  Save("image/enm/e48.bmp", e48);
  Save("image/enm/e64.bmp", e64);
}

// The replay input display: a pad in nine states and a button up and down.
// Each is drawn small in the top-left of its cell: the game places the pad
// at (10, 370) and the buttons at (90, 410) and (130, 410), and the hero
// usually starts in the bottom row's second cell, from y 416 down.
void WriteInputDisplay() {
  Canvas c(320, 160);
  struct PadState {
    int x, y, dx, dy;
  };
  const PadState states[9] = {{0, 0, 0, 0},    {64, 0, 0, -1},  {128, 0, 0, 1},
                              {192, 0, 1, -1}, {256, 0, -1, -1}, {64, 64, 1, 0},
                              {128, 64, -1, 0}, {192, 64, -1, 1}, {256, 64, 1, 1}};
  for (const PadState& s : states) {
    Canvas pad(64, 64);
    pad.Disc(21, 21, 19, pal::SLATE);
    pad.Disc(21, 21, 17, pal::STONE);
    // Cross.
    pad.Fill(16, 6, 10, 31, pal::SLATE);
    pad.Fill(6, 16, 31, 10, pal::SLATE);
    auto arm = [&](int ax, int ay, bool lit) {
      Rgb col = lit ? pal::SUN : pal::MIST;
      if (ax == 0 && ay == -1) pad.Fill(17, 7, 8, 9, col);
      if (ax == 0 && ay == 1) pad.Fill(17, 27, 8, 9, col);
      if (ax == -1 && ay == 0) pad.Fill(7, 17, 9, 8, col);
      if (ax == 1 && ay == 0) pad.Fill(27, 17, 9, 8, col);
    };
    arm(0, -1, s.dy < 0);
    arm(0, 1, s.dy > 0);
    arm(-1, 0, s.dx < 0);
    arm(1, 0, s.dx > 0);
    pad.Fill(17, 17, 8, 8, pal::MIST);
    Finish(pad, 0, 0, 64, 64);
    c.Blit(pad, s.x, s.y, false);
  }
  for (int k = 0; k < 2; ++k) {
    Canvas b(32, 32);
    b.Disc(10, 10, 8, pal::SLATE);
    b.Disc(10, 10 - (k ? 0 : 1), 7, k ? pal::SUN : pal::MIST);
    Finish(b, 0, 0, 32, 32);
    c.Blit(b, 32 * k, 128, false);
  }
  Save("image/sys/input.bmp", c);
}

}  // namespace

void WriteSprites() {
  WritePlayerSheet();
  WriteShots();
  WriteEffects();
  WriteCutIn();
  WriteEnemies();
  WriteInputDisplay();
}

}  // namespace gen
