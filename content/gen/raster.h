// A small software canvas for the picture generator: 24-bit pixels, a few
// shapes, sprite finishing (shading and outlines), text through FreeType and
// a BMP writer. Everything is integer and deterministic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

using Rgb = uint32_t;  // 0xRRGGBB

constexpr Rgb KEY = 0x00FF00;  // the game's colour key: pure green

// The house palette: every picture draws from these few colours, so the
// scenes look like one game. Light falls from the upper left.
namespace pal {
constexpr Rgb INK = 0x1A1C2C;       // outlines and darkest shadows
constexpr Rgb NIGHT = 0x29366F;     // deep blue
constexpr Rgb SEA = 0x3B5DC9;       // blue
constexpr Rgb SKY = 0x41A6F6;       // light blue
constexpr Rgb ICE = 0x73EFF7;       // cyan
constexpr Rgb WHITE = 0xF4F4F4;     // highlights and text
constexpr Rgb MIST = 0x94B0C2;      // light grey-blue
constexpr Rgb STONE = 0x566C86;     // grey-blue
constexpr Rgb SLATE = 0x333C57;     // dark grey-blue
constexpr Rgb PLUM = 0x5D275D;      // purple
constexpr Rgb BERRY = 0xB13E53;     // red
constexpr Rgb EMBER = 0xEF7D57;     // orange
constexpr Rgb SUN = 0xFFCD75;       // yellow
constexpr Rgb LEAF = 0xA7F070;      // light green (never 0x00FF00)
constexpr Rgb MOSS = 0x38B764;      // green
constexpr Rgb PINE = 0x257179;      // teal
constexpr Rgb BARK = 0x7A4A2A;      // brown
constexpr Rgb SAND = 0xD9A066;      // tan
}  // namespace pal

Rgb Mix(Rgb a, Rgb b, int num, int den);  // a + (b - a) * num / den
Rgb Lighter(Rgb c, int pct);
Rgb Darker(Rgb c, int pct);

struct Canvas {
  int w = 0, h = 0;
  std::vector<Rgb> px;

  Canvas() = default;
  Canvas(int width, int height, Rgb fill = KEY);
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Rgb Get(int x, int y) const { return Inside(x, y) ? px[y * w + x] : KEY; }
  void Set(int x, int y, Rgb c) {
    if (Inside(x, y)) px[y * w + x] = c;
  }

  void Fill(int x, int y, int rw, int rh, Rgb c);
  void Frame(int x, int y, int rw, int rh, Rgb c, int thick = 1);
  // Filled ellipse inside the box (x, y, rw, rh).
  void Ellipse(int x, int y, int rw, int rh, Rgb c);
  void Disc(int cx, int cy, int r, Rgb c);
  void Line(int x0, int y0, int x1, int y1, Rgb c, int thick = 1);
  void Triangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb c);
  // A box with a 1-pixel ink border, a lit top-left edge and a shaded
  // bottom-right edge.
  void Panel(int x, int y, int rw, int rh, Rgb face, int corner = 3);
  void VGradient(int x, int y, int rw, int rh, Rgb top, Rgb bottom);
  // Ordered-dither blend of c over the area: level 0..16 of 16.
  void Dither(int x, int y, int rw, int rh, Rgb c, int level);

  // Copies src; KEY pixels of src are skipped when keyed.
  void Blit(const Canvas& src, int dx, int dy, bool keyed = true);
  void BlitPart(const Canvas& src, int sx, int sy, int sw, int sh, int dx, int dy,
                bool keyed = true);
  void BlitScaled(const Canvas& src, int dx, int dy, int scale, bool keyed = true);
  Canvas Mirrored() const;
  Canvas Sub(int x, int y, int sw, int sh) const;
  // Replaces every pixel of colour from by to.
  void Recolor(Rgb from, Rgb to);
};

// Sprite finishing on a keyed canvas area: pixels whose upper-left
// neighbour is background get lighter, those whose lower-right neighbour is
// background get darker; then every background pixel next to the shape
// becomes ink.
void Finish(Canvas& c, int x, int y, int rw, int rh, Rgb outline = pal::INK);

bool WriteBmp(const std::string& path, const Canvas& c);
// An RGBA PNG in which the key colour is transparent (for icons).
bool WritePng(const std::string& path, const Canvas& c);

// Text through FreeType with one of the DejaVu faces. Glyphs are drawn with
// a hard outline so that they stay clean on keyed pictures.
enum class Face { SANS_BOLD, SANS };
enum class Align { LEFT, CENTER, RIGHT };

struct TextStyle {
  Face face = Face::SANS_BOLD;
  int size = 16;  // pixel size of the em
  Rgb fill = pal::WHITE;
  Rgb outline = pal::INK;
  int outlineWidth = 1;  // 0: no outline
  bool mono = false;     // hard-edged glyphs for tiny text
  Rgb shade = KEY;       // when not KEY: a lower half in this colour
};

bool InitFonts(const std::string& fontDir);
void DoneFonts();
// Draws text with its baseline at y; x is the left edge, centre or right
// edge by align. Returns the advance width.
int DrawText(Canvas& c, int x, int y, const std::string& text, const TextStyle& st,
             Align align = Align::LEFT);
int TextWidth(const std::string& text, const TextStyle& st);
// Draws text vertically centred in the box (x, y, rw, rh).
void DrawTextIn(Canvas& c, int x, int y, int rw, int rh, const std::string& text,
                const TextStyle& st, Align align = Align::LEFT);

// A small deterministic random source (xorshift32).
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

}  // namespace gen
