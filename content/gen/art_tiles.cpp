// Tile sheets, map objects, stage backdrops and the wipe square.
#include <cmath>
#include <string>

#include "art.h"

namespace gen {

namespace {

struct GroupLook {
  Rgb top, topDark, earth, earthDark, brick, mortar;
};

// Five stage groups: meadow, cavern, dunes, glacier, night keep.
const GroupLook LOOKS[5] = {
    {pal::MOSS, pal::PINE, pal::BARK, 0x5A361F, pal::SAND, pal::BARK},
    {pal::PINE, pal::SLATE, pal::STONE, pal::SLATE, pal::MIST, pal::STONE},
    {pal::SUN, pal::SAND, pal::SAND, pal::BARK, pal::EMBER, pal::BARK},
    {pal::WHITE, pal::MIST, pal::SKY, pal::SEA, pal::ICE, pal::SEA},
    {pal::PLUM, pal::INK, pal::SLATE, pal::INK, pal::STONE, pal::SLATE},
};

void Speckle(Canvas& c, int x, int y, int w, int h, Rgb col, uint32_t seed, int count) {
  Rng r(seed);
  for (int k = 0; k < count; ++k) c.Fill(x + r.Range(1, w - 3), y + r.Range(1, h - 3), 2, 1, col);
}

}  // namespace

Canvas GroundTile(int group, int which) {
  const GroupLook& L = LOOKS[(group - 1) % 5];
  Canvas c(32, 32, L.earth);
  uint32_t seed = 1000 + group * 10 + which;
  switch (which) {
    case 0:  // surface: a lip of grass, sand, snow or moss over the earth
      Speckle(c, 0, 8, 32, 24, L.earthDark, seed, 10);
      c.Fill(0, 0, 32, 8, L.top);
      c.Fill(0, 0, 32, 2, Lighter(L.top, 30));
      for (int x = 0; x < 32; x += 4) c.Fill(x + 1, 8, 2, 2 + (x / 4) % 2, L.top);
      c.Fill(0, 10, 32, 1, L.topDark);
      break;
    case 1:  // fill
      Speckle(c, 0, 0, 32, 32, L.earthDark, seed, 14);
      Speckle(c, 0, 0, 32, 32, Lighter(L.earth, 20), seed + 7, 6);
      break;
    case 2:  // bricks, lit from the upper left
      c.Fill(0, 0, 32, 32, L.mortar);
      for (int row = 0; row < 4; ++row) {
        int off = (row % 2) ? 8 : 0;
        for (int col = -1; col < 2; ++col) {
          int bx = col * 16 + off, by = row * 8;
          c.Fill(bx + 1, by + 1, 14, 6, L.brick);
          c.Fill(bx + 1, by + 1, 14, 1, Lighter(L.brick, 30));
          c.Fill(bx + 1, by + 6, 14, 1, Darker(L.brick, 25));
        }
      }
      break;
    default:  // a heavy block with a bevel
      c.Fill(0, 0, 32, 32, Darker(L.brick, 10));
      c.Fill(0, 0, 32, 3, Lighter(L.brick, 35));
      c.Fill(0, 0, 3, 32, Lighter(L.brick, 20));
      c.Fill(0, 29, 32, 3, Darker(L.brick, 40));
      c.Fill(29, 0, 3, 32, Darker(L.brick, 30));
      c.Fill(10, 10, 12, 12, L.brick);
      c.Frame(10, 10, 12, 12, Darker(L.brick, 35));
      break;
  }
  return c;
}

namespace {

// Scenery pieces shared by both tile sheets (keyed, not solid).
Canvas Scenery(int n) {
  Canvas c(32, 32);
  Rng r(500 + n);
  switch (n % 16) {
    case 0:  // grass tuft
      for (int k = 0; k < 5; ++k) c.Line(8 + 4 * k, 31, 6 + 5 * k, 22 - (k % 2) * 4, pal::MOSS, 2);
      break;
    case 1:  // flowers
      for (int k = 0; k < 3; ++k) {
        int x = 6 + 9 * k;
        c.Line(x, 31, x, 22 - k % 2 * 3, pal::PINE);
        c.Disc(x, 21 - k % 2 * 3, 2, k == 1 ? pal::SUN : pal::BERRY);
      }
      break;
    case 2:  // bush
      c.Ellipse(2, 16, 16, 16, pal::MOSS);
      c.Ellipse(12, 12, 18, 20, pal::MOSS);
      break;
    case 3:  // rock
      c.Ellipse(4, 18, 24, 14, pal::STONE);
      break;
    case 4:  // signpost
      c.Fill(14, 14, 4, 18, pal::BARK);
      c.Fill(4, 6, 24, 10, pal::SAND);
      c.Triangle(28, 6, 31, 11, 28, 15, pal::SAND);
      c.Fill(8, 10, 14, 2, pal::BARK);
      break;
    case 5:  // fence
      c.Fill(0, 18, 32, 3, pal::SAND);
      c.Fill(0, 25, 32, 3, pal::SAND);
      c.Fill(5, 14, 4, 18, pal::SAND);
      c.Fill(21, 14, 4, 18, pal::SAND);
      break;
    case 6:  // lamp post
      c.Fill(14, 10, 4, 22, pal::SLATE);
      c.Disc(16, 7, 5, pal::SUN);
      break;
    case 7:  // crystal
      c.Triangle(16, 6, 24, 31, 8, 31, pal::ICE);
      c.Triangle(8, 16, 12, 31, 4, 31, pal::SKY);
      break;
    case 8:  // hanging vine
      for (int y = 0; y < 30; y += 3) c.Fill(14 + (y / 3) % 2 * 2, y, 3, 3, pal::MOSS);
      c.Ellipse(18, 12, 6, 4, pal::LEAF);
      c.Ellipse(10, 22, 6, 4, pal::LEAF);
      break;
    case 9:  // window
      c.Fill(6, 4, 20, 24, pal::SUN);
      c.Fill(15, 4, 2, 24, pal::BARK);
      c.Fill(6, 15, 20, 2, pal::BARK);
      break;
    case 10:  // barrel
      c.Ellipse(6, 8, 20, 24, pal::BARK);
      c.Fill(7, 13, 18, 2, pal::SLATE);
      c.Fill(7, 25, 18, 2, pal::SLATE);
      break;
    case 11:  // torch
      c.Fill(14, 16, 4, 14, pal::BARK);
      c.Ellipse(11, 4, 10, 13, pal::EMBER);
      c.Ellipse(13, 8, 6, 8, pal::SUN);
      break;
    case 12:  // chain
      for (int y = 0; y < 32; y += 6) c.Frame(13, y, 6, 7, pal::STONE, 2);
      break;
    case 13:  // mushroom decoration
      c.Fill(14, 20, 4, 11, pal::WHITE);
      c.Ellipse(7, 12, 18, 10, pal::BERRY);
      break;
    case 14:  // stars
      for (int k = 0; k < 4; ++k) c.Fill(r.Range(3, 27), r.Range(3, 27), 2, 2, pal::SUN);
      break;
    default:  // pebbles
      for (int k = 0; k < 4; ++k) c.Ellipse(r.Range(2, 24), r.Range(22, 26), 6, 5, pal::MIST);
      break;
  }
  Finish(c, 0, 0, 32, 32);
  return c;
}

// Dark wall pieces for the background rows (not solid).
Canvas BackWall(int n) {
  Canvas c(32, 32, Darker(pal::SLATE, 20));
  for (int row = 0; row < 4; ++row) {
    int off = (row % 2) ? 8 : 0;
    for (int col = -1; col < 2; ++col) c.Fill(col * 16 + off + 1, row * 8 + 1, 14, 6, pal::SLATE);
  }
  if (n % 3 == 1) {  // arched window
    c.Ellipse(8, 4, 16, 14, pal::NIGHT);
    c.Fill(8, 11, 16, 17, pal::NIGHT);
    c.Fill(15, 4, 2, 24, pal::SLATE);
  } else if (n % 3 == 2) {  // pillar
    c.Fill(9, 0, 14, 32, pal::STONE);
    c.Fill(9, 0, 3, 32, pal::MIST);
    c.Fill(20, 0, 3, 32, Darker(pal::STONE, 30));
  }
  return c;
}

// Buoyant cells: water (surface, body) and an updraft (top, body).
Canvas Buoyant(int which) {
  Canvas c(32, 32, Mix(pal::SEA, pal::SKY, 1, 2));
  if (which == 0 || which == 4) {  // surface
    c.Fill(0, 0, 32, 6, KEY);
    for (int x = 0; x < 32; ++x) c.Fill(x, 4 + ((x / 4) % 2), 1, 2, pal::ICE);
  }
  if (which >= 2 && which <= 3) {  // rising wind
    c.Fill(0, 0, 32, 32, Mix(pal::MIST, pal::SKY, 1, 2));
    c.Dither(0, 0, 32, 32, pal::WHITE, 4);
    for (int k = 0; k < 3; ++k) c.Line(6 + 10 * k, 28, 6 + 10 * k, 6, pal::WHITE);
    for (int k = 0; k < 3; ++k) c.Triangle(3 + 10 * k, 10, 6 + 10 * k, 4, 9 + 10 * k, 10, pal::WHITE);
  } else {
    for (int k = 0; k < 3; ++k) c.Disc(6 + 10 * k, 12 + 6 * (k % 2), 1 + k % 2, pal::ICE);
  }
  return c;
}

// One-way ledge: a plank that holds the feet but can be jumped through.
Canvas Ledge(int n) {
  Canvas c(32, 32);
  Rgb wood = n % 2 ? pal::SAND : pal::BARK;
  c.Fill(0, 1, 32, 7, wood);
  c.Fill(0, 1, 32, 2, Lighter(wood, 30));
  c.Fill(0, 7, 32, 1, Darker(wood, 40));
  c.Fill(3, 8, 3, 4, Darker(wood, 30));
  c.Fill(26, 8, 3, 4, Darker(wood, 30));
  return c;
}

void WriteTileSheets(int world) {
  // Layer-1 sheet: 32 columns x 8 rows.
  Canvas s1(1024, 256);
  for (int col = 1; col < 32; ++col) s1.Blit(Scenery(col - 1), 32 * col, 0, false);
  // Rows 1 and 2 hold the per-group tiles: two columns per group, so that
  // the per-group shift of 64 pixels selects the group's look.
  for (int col = 0; col < 32; ++col) {
    int group = (col / 2) % 5 + 1;
    int half = col % 2;
    s1.Blit(GroundTile(group, half), 32 * col, 32, false);
    s1.Blit(GroundTile(group, 2 + half), 32 * col, 64, false);
  }
  for (int row = 3; row < 8; ++row)
    for (int col = 0; col < 32; ++col) {
      Canvas cell;
      if (row == 6)
        cell = Ledge(col);
      else
        cell = BackWall(col + row);
      s1.Blit(cell, 32 * col, 32 * row, false);
    }
  s1.Blit(Buoyant(0), 32 * 18, 96, false);
  s1.Blit(Buoyant(1), 32 * 19, 96, false);
  s1.Blit(Buoyant(2), 32 * 18, 128, false);
  s1.Blit(Buoyant(3), 32 * 19, 128, false);
  s1.Blit(Buoyant(4), 32 * 18, 224, false);
  s1.Blit(Buoyant(5), 32 * 19, 224, false);
  Save("image/map/map" + std::to_string(world) + "_1.bmp", s1);

  // Layer-2 sheet: 20 columns x 4 rows of decoration over layer 1.
  Canvas s2(640, 128);
  for (int col = 1; col < 20; ++col) s2.Blit(Scenery(col - 1), 32 * col, 0, false);
  for (int col = 0; col < 20; ++col) {
    s2.Blit(Scenery(col), 32 * col, 32, false);
    s2.Blit(BackWall(col), 32 * col, 64, false);
    // Row 3: shadow overlays (a dither of ink over a keyed cell).
    Canvas shade(32, 32);
    shade.Dither(0, 0, 32, 32, pal::INK, 4 + (col % 4) * 3);
    s2.Blit(shade, 32 * col, 96, false);
  }
  Save("image/map/map" + std::to_string(world) + "_2.bmp", s2);
}

// ---- map objects ----

// Colours of the four turning groups and of the switch channels.
const Rgb GROUP_COLOR[5] = {pal::MIST, pal::SUN, pal::ICE, pal::LEAF, pal::EMBER};
const Rgb CHANNEL_COLOR[8] = {pal::BERRY, pal::SEA, pal::MOSS, pal::SUN,
                              pal::PLUM, pal::EMBER, pal::PINE, pal::ICE};

// A 32 x 32 cell drawn facing up, turned to face dir: 0 up, 1 right,
// 2 down, 3 left (quarter turns clockwise).
Canvas Facing(Canvas a, int dir) {
  for (int k = 0; k < dir; ++k) {
    Canvas r(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) r.Set(31 - y, x, a.Get(x, y));
    a = r;
  }
  return a;
}

void Arrow(Canvas& c, int dir, Rgb col, int x0 = 0, int y0 = 0) {
  Canvas a(32, 32);
  a.Triangle(16, 5, 27, 17, 5, 17, col);
  a.Fill(12, 16, 8, 11, col);
  c.Blit(Facing(a, dir), x0, y0);
}

// A launcher facing up: a squat body in its group's colour with a barrel
// whose muzzle reaches the firing edge; the core glows as the shot charges.
Canvas LauncherUp(Rgb group, Rgb charge) {
  Canvas a(32, 32);
  a.Panel(2, 11, 28, 20, pal::STONE, 5);
  a.Frame(5, 14, 22, 14, group);
  a.Disc(16, 21, 4, charge);
  a.Fill(10, 1, 12, 12, pal::SLATE);
  a.Fill(11, 2, 3, 10, pal::MIST);
  a.Fill(8, 1, 16, 4, pal::STONE);
  a.Fill(12, 1, 8, 2, pal::INK);
  return a;
}

// A three-quarter circle with an arrowhead: clockwise for a turn of 90
// degrees, counter-clockwise for 270.
void TurnArrow(Canvas& c, bool clockwise, Rgb col) {
  const double kPi = 3.14159265358979323846;
  for (int a = 0; a <= 270; a += 3) {
    double r = (clockwise ? a - 90 : 180 - a) * kPi / 180;
    for (int rad = 7; rad <= 9; ++rad)
      c.Set(16 + static_cast<int>(std::lround(rad * std::cos(r))),
            16 + static_cast<int>(std::lround(rad * std::sin(r))), col);
  }
  // The arc ends at the top for clockwise (heading right), at the left
  // for counter-clockwise (heading down); the head points along the turn.
  if (clockwise)
    c.Triangle(9, 3, 9, 13, 14, 8, col);
  else
    c.Triangle(3, 18, 13, 18, 8, 23, col);
}

Canvas ObjectCell(int kind, int counterRow) {
  Canvas c(32, 32);
  int cat = kind / 100, var = kind % 100;
  Rgb g = GROUP_COLOR[(var - 1) % 4 + 1];
  if (kind == 1) {  // start marker
    c.Fill(8, 4, 3, 26, pal::STONE);
    c.Triangle(11, 4, 26, 10, 11, 16, pal::BERRY);
  } else if (cat == 1 && var >= 1 && var <= 4) {  // anchor
    c.Disc(16, 16, 8, pal::STONE);
    c.Disc(16, 16, 4, GROUP_COLOR[var]);
  } else if (cat >= 2 && cat <= 5 && var >= 5 && var <= 8) {  // arrows
    c.Panel(1, 1, 30, 30, pal::SLATE, 4);
    c.Frame(3, 3, 26, 26, GROUP_COLOR[var - 4]);
    Rgb pulse[4] = {pal::SUN, pal::WHITE, pal::SUN, pal::EMBER};
    Arrow(c, cat - 2, pulse[counterRow & 3]);
  } else if (cat >= 2 && cat <= 5 && var >= 9 && var <= 12) {  // launchers
    Rgb charge[4] = {pal::SLATE, pal::PLUM, pal::BERRY, pal::EMBER};
    c.Blit(Facing(LauncherUp(GROUP_COLOR[var - 8], charge[counterRow & 3]), cat - 2), 0, 0);
  } else if (cat == 2) {  // platform: supports from above
    c.Fill(1, 2, 30, 10, pal::SAND);
    c.Fill(1, 2, 30, 2, Lighter(pal::SAND, 40));
    c.Fill(12, 12, 8, 6, g);
  } else if (cat == 3) {  // solid block of a turning group
    c.Panel(1, 1, 30, 30, pal::STONE, 3);
    c.Fill(10, 10, 12, 12, g);
  } else if (cat == 4) {  // carrier: a cradle the critter rides in
    c.Fill(2, 14, 28, 10, pal::BARK);
    c.Fill(2, 14, 28, 2, pal::SAND);
    c.Fill(2, 4, 4, 12, pal::BARK);
    c.Fill(26, 4, 4, 12, pal::BARK);
    c.Disc(16, 27, 3, g);
  } else if (cat == 5) {  // sticky block: green goo
    c.Panel(1, 1, 30, 30, pal::MOSS, 6);
    for (int k = 0; k < 4; ++k) c.Disc(7 + 6 * k, 29, 2, pal::MOSS);
    c.Disc(16, 14, 4, g);
  } else if (cat == 6) {  // crusher: spikes all round
    c.Fill(6, 6, 20, 20, pal::SLATE);
    for (int k = 0; k < 4; ++k) {
      int p = 6 + 5 * k;
      c.Triangle(p, 6, p + 5, 6, p + 2, 0, pal::MIST);
      c.Triangle(p, 26, p + 5, 26, p + 2, 31, pal::MIST);
      c.Triangle(6, p, 6, p + 5, 0, p + 2, pal::MIST);
      c.Triangle(26, p, 26, p + 5, 31, p + 2, pal::MIST);
    }
    c.Disc(16, 16, 4, var <= 4 ? g : pal::BERRY);
  } else if (cat == 7) {  // floor switch, coloured by channel
    c.Fill(3, 24, 26, 7, pal::STONE);
    c.Fill(7, 18, 18, 6, CHANNEL_COLOR[var % 8]);
  } else if (cat == 8) {  // closed gate
    Rgb ch = CHANNEL_COLOR[var % 8];
    c.Fill(1, 0, 30, 32, pal::SLATE);
    for (int k = 0; k < 4; ++k) c.Fill(3 + 7 * k, 0, 5, 32, ch);
    c.Fill(1, 13, 30, 5, Darker(ch, 30));
  } else if (cat == 9) {  // open gate: the bars drawn up into the lintel
    Rgb ch = CHANNEL_COLOR[var % 8];
    c.Fill(1, 0, 4, 32, pal::SLATE);
    c.Fill(27, 0, 4, 32, pal::SLATE);
    c.Fill(1, 0, 30, 7, pal::SLATE);
    for (int k = 0; k < 4; ++k) c.Fill(3 + 7 * k, 1, 5, 5, ch);
  } else if (kind == 1001 || kind == 1002) {  // rotation switches
    c.Panel(2, 2, 28, 28, pal::PLUM, 8);
    TurnArrow(c, kind == 1002, pal::SUN);
  } else if (kind == 1003) {  // spring
    c.Fill(4, 26, 24, 5, pal::STONE);
    for (int k = 0; k < 3; ++k) c.Fill(8 + (k % 2) * 2, 12 + 5 * k, 14, 3, pal::MIST);
    c.Fill(4, 7, 24, 5, pal::BERRY);
  } else if (kind == 1004 || kind == 1006) {  // bumpers
    c.Ellipse(4, 4, 24, 24, pal::EMBER);
    Arrow(c, kind == 1004 ? 1 : 3, pal::WHITE);
  } else if (kind == 1007) {  // crate
    c.Fill(1, 1, 30, 30, pal::BARK);
    c.Frame(1, 1, 30, 30, pal::SAND, 3);
    c.Line(4, 4, 27, 27, pal::SAND, 3);
  } else if (kind >= 1008 && kind <= 1015) {  // arrow switches
    int grp = (kind - 1008) % 4 + 1;
    c.Panel(2, 2, 28, 28, pal::SEA, 8);
    c.Disc(16, 16, 3, GROUP_COLOR[grp]);
    TurnArrow(c, kind >= 1012, GROUP_COLOR[grp]);
  } else {
    return c;  // nothing drawn for unused cells
  }
  Finish(c, 0, 0, 32, 32);
  return c;
}

void WriteItemSheet(int world) {
  // 32 columns x 19 rows; cell (column, row) as the object pass cuts it.
  Canvas s(1024, 608);
  for (int cat = 0; cat <= 10; ++cat)
    for (int var = 0; var < 32; ++var) {
      int kind = cat * 100 + var;
      bool used = kind == 1 || (cat == 1 && var >= 1 && var <= 4) ||
                  (cat >= 2 && cat <= 5 && var >= 1 && var <= 4) ||
                  (cat == 6 && var >= 1 && var <= 12) || cat == 7 || cat == 8 || cat == 9 ||
                  (cat == 10 && var >= 1 && var <= 15 && var != 5);
      if (used) s.Blit(ObjectCell(kind, 0), 32 * var, 32 * cat, false);
    }
  for (int frame = 0; frame < 4; ++frame)
    for (int cat = 2; cat <= 5; ++cat)
      for (int grp = 0; grp < 4; ++grp) {
        int col = 1 + 4 * (cat - 2) + grp;
        s.Blit(ObjectCell(cat * 100 + 5 + grp, frame), 32 * col, 32 * (11 + frame), false);
        s.Blit(ObjectCell(cat * 100 + 9 + grp, frame), 32 * col, 32 * (15 + frame), false);
      }
  Save("image/map/item" + std::to_string(world) + ".bmp", s);
}

}  // namespace

Canvas Backdrop(int group) {
  Canvas c(640, 480, pal::SKY);
  Rng r(77 + group);
  switch (group) {
    case 1: {  // meadow: blue sky, clouds, rolling hills
      c.VGradient(0, 0, 640, 480, pal::SKY, pal::ICE);
      c.Disc(520, 80, 34, pal::SUN);
      c.Disc(520, 80, 28, Lighter(pal::SUN, 40));
      for (int k = 0; k < 6; ++k) {
        int x = r.Range(0, 600), y = r.Range(30, 200);
        c.Ellipse(x, y, 90, 26, pal::WHITE);
        c.Ellipse(x + 20, y - 12, 50, 28, pal::WHITE);
        c.Fill(x + 8, y + 20, 76, 4, pal::MIST);
      }
      for (int x = 0; x < 640; ++x) {
        // Two rows of rolling hills: the far one dark, the near one light.
        int far = 300 - static_cast<int>(40 * std::sin(x / 70.0) + 20 * std::sin(x / 23.0 + 1));
        int near = 370 - static_cast<int>(30 * std::sin(x / 90.0 + 2) + 8 * std::sin(x / 31.0));
        c.Fill(x, far, 1, 480 - far, pal::PINE);
        c.Fill(x, near, 1, 480 - near, pal::MOSS);
        c.Set(x, near, Lighter(pal::MOSS, 30));
        c.Set(x, far, Lighter(pal::PINE, 25));
      }
      break;
    }
    case 2: {  // cavern: deep blue dark, stalactites and glowing crystals
      c.VGradient(0, 0, 640, 480, pal::INK, pal::NIGHT);
      for (int k = 0; k < 26; ++k) {
        int x = r.Range(0, 630), h = r.Range(30, 120);
        c.Triangle(x, 0, x + 24, 0, x + 12, h, pal::SLATE);
        c.Triangle(x + 4, 0, x + 12, 0, x + 8, h / 2, pal::STONE);
      }
      for (int k = 0; k < 14; ++k) {
        int x = r.Range(0, 620), y = r.Range(200, 440);
        c.Triangle(x, y + 30, x + 8, y, x + 16, y + 30, pal::PINE);
        c.Triangle(x + 4, y + 30, x + 8, y + 8, x + 10, y + 30, pal::ICE);
      }
      break;
    }
    case 3: {  // dunes at sunset
      c.Fill(0, 0, 640, 480, pal::SAND);
      c.VGradient(0, 0, 640, 300, pal::EMBER, pal::SUN);
      c.Disc(320, 290, 70, Lighter(pal::SUN, 50));
      for (int k = 0; k < 3; ++k) {
        int base = 330 + 50 * k;
        Rgb col = k == 0 ? pal::SAND : (k == 1 ? Darker(pal::SAND, 15) : pal::BARK);
        for (int x = 0; x < 640; ++x) {
          int t = (x + 173 * k) % 400;
          int h = base - (t < 200 ? t : 400 - t) / 5;
          c.Fill(x, h, 1, 480 - h, col);
        }
      }
      c.Triangle(90, 330, 150, 250, 210, 330, Darker(pal::SAND, 30));
      break;
    }
    case 4: {  // glacier: pale sky, snowy peaks, falling flakes
      c.VGradient(0, 0, 640, 480, pal::MIST, pal::WHITE);
      for (int k = 0; k < 6; ++k) {
        int x = k * 120 - 40, h = 150 + r.Range(0, 80);
        c.Triangle(x, 420, x + 110, h, x + 220, 420, pal::STONE);
        c.Triangle(x + 80, h + 30, x + 110, h, x + 140, h + 30, pal::WHITE);
      }
      c.Fill(0, 400, 640, 80, pal::ICE);
      for (int k = 0; k < 90; ++k) c.Fill(r.Range(0, 638), r.Range(0, 470), 2, 2, pal::WHITE);
      break;
    }
    default: {  // night keep: stars, moon, towers
      c.VGradient(0, 0, 640, 480, pal::INK, pal::PLUM);
      for (int k = 0; k < 120; ++k) c.Set(r.Range(0, 639), r.Range(0, 300), k % 5 ? pal::MIST : pal::SUN);
      c.Disc(120, 90, 30, pal::WHITE);
      c.Disc(132, 82, 26, pal::INK);
      for (int k = 0; k < 7; ++k) {
        int x = 40 + k * 90 + r.Range(-10, 10), h = 200 + r.Range(0, 120);
        c.Fill(x, h, 44, 480 - h, pal::SLATE);
        for (int b = 0; b < 4; ++b) c.Fill(x + b * 12, h - 8, 8, 8, pal::SLATE);
        c.Fill(x + 18, h + 30, 8, 14, pal::SUN);
      }
      break;
    }
  }
  return c;
}

void WriteTiles() {
  for (int world = 0; world <= 2; ++world) {
    WriteTileSheets(world);
    WriteItemSheet(world);
  }
  for (int g = 1; g <= 5; ++g) Save("image/bak/" + std::to_string(g) + "_256.bmp", Backdrop(g));
  // The wipe square: a solid tile of the night colour.
  Canvas sq(32, 32, Darker(pal::NIGHT, 30));
  sq.Dither(0, 0, 32, 32, pal::NIGHT, 3);
  Save("image/bak/0.bmp", sq);
}

}  // namespace gen
