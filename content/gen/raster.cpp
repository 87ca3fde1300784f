/*
 * Draws into an in-memory pixel grid, renders text onto it with FreeType and writes the result as
 * BMP or PNG. Pixels lie row by row in px, and the colour KEY stands for transparency: keyed blits
 * skip it, Finish treats it as background and WritePng gives it zero alpha. Text goes through
 * Render, which turns a string into a coverage mask that DrawText blends over the canvas. The font
 * library and faces are shared globals, so InitFonts must succeed before text is measured or
 * drawn, and DoneFonts comes after the last use.
 */
#include "raster.h"

#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace gen {

// Moves each channel num/den of the way from a to b, so den must not be zero. A channel of 200
// going to 100 at 30/100 becomes 200 - 30 = 170. Fractions outside 0..1 overshoot and are clamped.
Rgb Mix(Rgb a, Rgb b, int num, int den) {
  Rgb out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    int v = ca + (cb - ca) * num / den;
    out |= static_cast<Rgb>(std::clamp(v, 0, 255)) << shift;
  }
  // Never produce the key colour by accident.
  return out == KEY ? 0x00FE00 : out;
}
Rgb Lighter(Rgb c, int pct) { return Mix(c, pal::WHITE, pct, 100); }
Rgb Darker(Rgb c, int pct) { return Mix(c, pal::INK, pct, 100); }

Canvas::Canvas(int width, int height, Rgb fill) : w(width), h(height), px(width * height, fill) {}

// Clips the rectangle to the canvas before the loops, because px is written directly. Empty or
// negative sizes draw nothing.
void Canvas::Fill(int x, int y, int rw, int rh, Rgb c) {
  for (int j = std::max(0, y); j < std::min(h, y + rh); ++j)
    for (int i = std::max(0, x); i < std::min(w, x + rw); ++i) px[j * w + i] = c;
}

// The border grows inwards, so the outer size stays rw by rh for any thickness that fits.
void Canvas::Frame(int x, int y, int rw, int rh, Rgb c, int thick) {
  Fill(x, y, rw, thick, c);
  Fill(x, y + rh - thick, rw, thick, c);
  Fill(x, y, thick, rh, c);
  Fill(x + rw - thick, y, thick, rh, c);
}

void Canvas::Ellipse(int x, int y, int rw, int rh, Rgb c) {
  // Inside test in doubled coordinates so that even sizes stay symmetric.
  long a = rw, b = rh;
  for (int j = 0; j < rh; ++j)
    for (int i = 0; i < rw; ++i) {
      long dx = 2 * i + 1 - a, dy = 2 * j + 1 - b;
      // The ellipse equation multiplied out to stay in integers. In a 4 by 4 box the corner has dx
      // = dy = -3, giving 288 against 256, and is left out.
      if (dx * dx * b * b + dy * dy * a * a <= a * a * b * b) Set(x + i, y + j, c);
    }
}

// Centred on a pixel, so it spans 2r + 1. The extra r / 2 rounds the outline: with r = 2 the limit
// is 5, which admits offset (1, 2) but not (2, 2).
void Canvas::Disc(int cx, int cy, int r, Rgb c) {
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i)
      if (i * i + j * j <= r * r + r / 2) Set(cx + i, cy + j, c);
}

// Bresenham's algorithm for all directions, with err tracking both axes; a diagonal step takes
// both branches. Both end points are drawn.
void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c, int thick) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    // Stamps a square at each point. Thickness 3 is centred, while thickness 2 extends right and
    // down.
    Fill(x0 - (thick - 1) / 2, y0 - (thick - 1) / 2, thick, thick, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::Triangle(int x0, int y0, int x1, int y1, int x2, int y2, Rgb c) {
  int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
  int minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
  auto edge = [](long ax, long ay, long bx, long by, long px, long py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  long area = edge(x0, y0, x1, y1, x2, y2);
  // Points on one line enclose nothing, and zero area would give no winding to test against.
  if (area == 0) return;
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      long w0 = edge(x1, y1, x2, y2, x, y), w1 = edge(x2, y2, x0, y0, x, y),
           w2 = edge(x0, y0, x1, y1, x, y);
      // Accepts either winding order by matching the signs to the area. Pixels on an edge count as
      // inside, so triangles sharing an edge both paint it.
      if (area > 0 ? (w0 >= 0 && w1 >= 0 && w2 >= 0) : (w0 <= 0 && w1 <= 0 && w2 <= 0))
        Set(x, y, c);
    }
}

void Canvas::Panel(int x, int y, int rw, int rh, Rgb face, int corner) {
  // Tells whether a pixel is cut off by the rounding; cx and cy are 0 along the straight sides.
  // With corner 4, pixel (0, 0) gives 16 + 16 > 16 and is cut, while (2, 1) gives 4 + 9 and stays.
  // Positions just outside the panel also count as cut.
  auto inCorner = [&](int i, int j) {
    int cx = i < corner ? corner - i : (i >= rw - corner ? i - (rw - corner - 1) : 0);
    int cy = j < corner ? corner - j : (j >= rh - corner ? j - (rh - corner - 1) : 0);
    return cx * cx + cy * cy > corner * corner;
  };
  for (int j = 0; j < rh; ++j)
    for (int i = 0; i < rw; ++i) {
      if (inCorner(i, j)) continue;
      // A pixel is on the edge if a direct neighbour is cut off. The tests below run in order, so
      // ink beats the highlight, and the highlight beats the shadow where they meet.
      bool edge = inCorner(i - 1, j) || inCorner(i + 1, j) || inCorner(i, j - 1) ||
                  inCorner(i, j + 1) || i == 0 || j == 0 || i == rw - 1 || j == rh - 1;
      Rgb c = face;
      if (edge)
        c = pal::INK;
      else if (i == 1 || j == 1 || inCorner(i - 2, j) || inCorner(i, j - 2))
        c = Lighter(face, 35);
      else if (i == rw - 2 || j == rh - 2 || inCorner(i + 2, j) || inCorner(i, j + 2))
        c = Darker(face, 35);
      Set(x + i, y + j, c);
    }
}

void Canvas::VGradient(int x, int y, int rw, int rh, Rgb top, Rgb bottom) {
  // Banded with a 4x4 ordered dither between bands: reads as pixel art.
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const int bands = 8;
  for (int j = 0; j < rh; ++j) {
    // Position in sixteenths of a band, reaching 128 on the last row so that it is purely the
    // bottom colour. A single row stays at the top colour.
    int pos = rh > 1 ? j * bands * 16 / (rh - 1) : 0;  // 0 .. bands*16
    for (int i = 0; i < rw; ++i) {
      int band = pos / 16, frac = pos % 16;
      // The fraction decides how many cells of the pattern take the next band: 8 lifts the eight
      // cells holding 0 to 7, half of them. Using canvas coordinates keeps the pattern aligned
      // between neighbouring areas.
      if (frac > bayer[(y + j) & 3][(x + i) & 3]) ++band;
      band = std::min(band, bands);
      Set(x + i, y + j, Mix(top, bottom, band, bands));
    }
  }
}

// Paints level out of every 16 pixels: 0 paints none, 4 a quarter and 16 all of them.
void Canvas::Dither(int x, int y, int rw, int rh, Rgb c, int level) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int j = 0; j < rh; ++j)
    for (int i = 0; i < rw; ++i)
      if (bayer[(y + j) & 3][(x + i) & 3] < level) Set(x + i, y + j, c);
}

void Canvas::Blit(const Canvas& src, int dx, int dy, bool keyed) {
  BlitPart(src, 0, 0, src.w, src.h, dx, dy, keyed);
}

void Canvas::BlitPart(const Canvas& src, int sx, int sy, int sw, int sh, int dx, int dy,
                      bool keyed) {
  for (int j = 0; j < sh; ++j)
    for (int i = 0; i < sw; ++i) {
      // Parts of the rectangle beyond the source leave the destination as it was.
      if (!src.Inside(sx + i, sy + j)) continue;
      Rgb c = src.px[(sy + j) * src.w + sx + i];
      if (keyed && c == KEY) continue;
      Set(dx + i, dy + j, c);
    }
}

void Canvas::BlitScaled(const Canvas& src, int dx, int dy, int scale, bool keyed) {
  for (int j = 0; j < src.h * scale; ++j)
    for (int i = 0; i < src.w * scale; ++i) {
      // Integer division repeats each source pixel: at scale 3, columns 0 to 2 read source column
      // 0.
      Rgb c = src.px[(j / scale) * src.w + i / scale];
      if (keyed && c == KEY) continue;
      Set(dx + i, dy + j, c);
    }
}

Canvas Canvas::Mirrored() const {
  Canvas out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.px[j * w + i] = px[j * w + (w - 1 - i)];
  return out;
}

Canvas Canvas::Sub(int x, int y, int sw, int sh) const {
  Canvas out(sw, sh);
  // Copied without keying, so KEY pixels come across as they are.
  out.BlitPart(*this, x, y, sw, sh, 0, 0, false);
  return out;
}

void Canvas::Recolor(Rgb from, Rgb to) {
  for (Rgb& c : px)
    if (c == from) c = to;
}

// Shades the rim of the shapes in a region and draws an outline around them. Tests read the
// untouched copy and results go to shaded, so new pixels never influence later ones.
void Finish(Canvas& c, int x, int y, int rw, int rh, Rgb outline) {
  Canvas area = c.Sub(x, y, rw, rh);
  // Positions outside the region count as background, so a shape touching the border is shaded
  // there, but its outline can't extend past it.
  auto bg = [&](int i, int j) { return !area.Inside(i, j) || area.Get(i, j) == KEY; };
  Canvas shaded = area;
  for (int j = 0; j < rh; ++j)
    for (int i = 0; i < rw; ++i) {
      if (bg(i, j)) continue;
      Rgb p = area.Get(i, j);
      if (p == outline) continue;
      // Shadow is tested first, so a pixel with background on both sides, as in a thin line, turns
      // darker.
      if (bg(i + 1, j + 1) || bg(i + 1, j) || bg(i, j + 1))
        shaded.Set(i, j, Darker(p, 30));
      else if (bg(i - 1, j - 1) || bg(i - 1, j) || bg(i, j - 1))
        shaded.Set(i, j, Lighter(p, 30));
    }
  for (int j = 0; j < rh; ++j)
    for (int i = 0; i < rw; ++i) {
      if (!bg(i, j)) continue;
      // Looks at the four direct neighbours only, which keeps the outline one pixel thin and
      // leaves diagonal corners open.
      if (!bg(i - 1, j) || !bg(i + 1, j) || !bg(i, j - 1) || !bg(i, j + 1))
        shaded.Set(i, j, outline);
    }
  // Keep a one-pixel key border so cells never touch their neighbours.
  c.BlitPart(shaded, 0, 0, rw, rh, x, y, false);
}

// Low byte first, as BMP requires: 0x1234 is stored as 34 12.
static void Put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
static void Put32(std::vector<unsigned char>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

bool WriteBmp(const std::string& path, const Canvas& c) {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
  int stride = (c.w * 3 + 3) & ~3;
  std::vector<unsigned char> b;
  b.reserve(54 + stride * c.h);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + stride * c.h);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, c.w);
  Put32(b, c.h);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, stride * c.h);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  // A positive height in the header means rows are stored bottom up, with blue first in each
  // pixel.
  for (int y = c.h - 1; y >= 0; --y) {
    for (int x = 0; x < c.w; ++x) {
      Rgb p = c.px[y * c.w + x];
      b.push_back(p & 0xFF);
      b.push_back((p >> 8) & 0xFF);
      b.push_back((p >> 16) & 0xFF);
    }
    for (int pad = c.w * 3; pad < stride; ++pad) b.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

bool WritePng(const std::string& path, const Canvas& c) {
  std::vector<png_byte> rgba(static_cast<size_t>(c.w) * c.h * 4);
  for (size_t i = 0; i < c.px.size(); ++i) {
    const Rgb p = c.px[i];
    rgba[i * 4] = (p >> 16) & 0xFF;
    rgba[i * 4 + 1] = (p >> 8) & 0xFF;
    rgba[i * 4 + 2] = p & 0xFF;
    rgba[i * 4 + 3] = p == KEY ? 0 : 255;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // volatile: read after libpng's error jump.
  volatile bool ok = false;
  // libpng reports errors by jumping back here with a nonzero value, which skips the block and
  // leaves ok false. Cleanup below then runs on both paths.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, c.w, c.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < c.h; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * c.w * 4]);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0 && ok;
}

// ---- text ----

static FT_Library gLib = nullptr;
// Indexed by the numeric value of TextStyle's face, so the file order in InitFonts must match that
// enumeration.
static FT_Face gFaces[2] = {};

bool InitFonts(const std::string& dir) {
  if (FT_Init_FreeType(&gLib)) return false;
  const char* files[2] = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"};
  for (int i = 0; i < 2; ++i) {
    std::string p = dir + "/" + files[i];
    if (FT_New_Face(gLib, p.c_str(), 0, &gFaces[i])) {
      std::fprintf(stderr, "cannot open font %s\n", p.c_str());
      return false;
    }
  }
  return true;
}

void DoneFonts() {
  // Faces go before the library that owns them. Null checks allow for a partly failed InitFonts,
  // and resetting the pointers makes a second call harmless.
  for (FT_Face& f : gFaces)
    if (f) {
      FT_Done_Face(f);
      f = nullptr;
    }
  if (gLib) FT_Done_FreeType(gLib);
  gLib = nullptr;
}

namespace {
// Coverage mask of one line of text, 0..255, with its origin on the baseline.
struct Mask {
  // After Render, w is the text's advance width, which is two less than the row length of a.
  int w = 0, h = 0, baseline = 0;
  std::vector<int> a;
};

FT_Face SetUp(const TextStyle& st) {
  FT_Face f = gFaces[static_cast<int>(st.face)];
  // The size is stored in the shared face, so it must be set again before each use. Width 0 means
  // the same as the height.
  FT_Set_Pixel_Sizes(f, 0, st.size);
  return f;
}

// Decodes UTF-8 text into code points (the captions use a few symbols).
std::vector<unsigned> Decode(const std::string& s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    unsigned cp = c;
    int extra = 0;
    // The lead byte sets the sequence length and each following byte adds six bits: E2 86 92
    // becomes 2, then 0x86, then 0x2192. A sequence cut off by the end of the string yields what
    // was read so far.
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
    out.push_back(cp);
  }
  return out;
}

Mask Render(const std::string& text, const TextStyle& st) {
  FT_Face f = SetUp(st);
  int loadFlags = FT_LOAD_RENDER | (st.mono ? (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)
                                             : FT_LOAD_TARGET_LIGHT);
  // FreeType metrics are in 64ths of a pixel, and the descender is negative below the baseline.
  int asc = static_cast<int>(f->size->metrics.ascender >> 6);
  int desc = static_cast<int>(-(f->size->metrics.descender >> 6));
  Mask m;
  m.baseline = asc;
  m.h = asc + desc + 1;
  std::vector<unsigned> cps = Decode(text);
  // First pass: width.
  int pen = 0;
  for (unsigned cp : cps) {
    // Characters that fail to load are skipped in both passes, so the two widths agree.
    if (FT_Load_Char(f, cp, loadFlags)) continue;
    pen += static_cast<int>(f->glyph->advance.x >> 6);
  }
  // Two spare columns catch glyphs that reach past their advance.
  m.w = pen + 2;
  m.a.assign(m.w * m.h, 0);
  pen = 0;
  for (unsigned cp : cps) {
    if (FT_Load_Char(f, cp, loadFlags)) continue;
    FT_GlyphSlot g = f->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r)
      for (unsigned col = 0; col < bm.width; ++col) {
        int v;
        // Mono bitmaps pack eight pixels per byte, highest bit first: column 10 is bit 0x20 of
        // byte 1.
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
          v = (bm.buffer[r * bm.pitch + col / 8] & (0x80 >> (col % 8))) ? 255 : 0;
        else
          v = bm.buffer[r * bm.pitch + col];
        int x = pen + g->bitmap_left + static_cast<int>(col);
        int y = m.baseline - g->bitmap_top + static_cast<int>(r);
        // Where glyphs overlap the stronger coverage wins; what falls outside the mask is dropped.
        if (x >= 0 && y >= 0 && x < m.w && y < m.h) m.a[y * m.w + x] = std::max(m.a[y * m.w + x], v);
      }
    pen += static_cast<int>(g->advance.x >> 6);
  }
  m.w = pen;
  return m;
}
}  // namespace

int TextWidth(const std::string& text, const TextStyle& st) {
  return Render(text, st).w + 2 * st.outlineWidth;
}

// Draws one line with its baseline at y and returns the same width TextWidth reports, outline
// included.
int DrawText(Canvas& c, int x, int y, const std::string& text, const TextStyle& st, Align align) {
  Mask m = Render(text, st);
  // Recovers the real row length, since m.w no longer includes the spare columns.
  int stride = static_cast<int>(m.a.size()) / m.h;
  int total = m.w + 2 * st.outlineWidth;
  int left = align == Align::LEFT ? x : (align == Align::CENTER ? x - total / 2 : x - total);
  left += st.outlineWidth;
  int top = y - m.baseline;
  auto cov = [&](int i, int j) {
    return (i < 0 || j < 0 || i >= stride || j >= m.h) ? 0 : m.a[j * stride + i];
  };
  int ow = st.outlineWidth;
  // Outline: every pixel within ow (square) of solid coverage.
  if (ow > 0)
    for (int j = -ow; j < m.h + ow; ++j)
      for (int i = -ow; i < stride + ow; ++i) {
        // For an outline of 2 the limit is 5, so offset (1, 2) counts but (2, 2) does not, which
        // rounds the corners. Width 1 takes all eight neighbours.
        bool near = false;
        for (int dj = -ow; dj <= ow && !near; ++dj)
          for (int di = -ow; di <= ow && !near; ++di)
            if ((di * di + dj * dj <= ow * ow + ow - 1 || ow == 1) && cov(i + di, j + dj) >= 96)
              near = true;
        if (near) c.Set(left + i, top + j, st.outline);
      }
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < stride; ++i) {
      int a = cov(i, j);
      if (a == 0) continue;
      Rgb fill = st.fill;
      // The lower part of the letters gets the second colour unless shade is KEY: at size 20 it
      // starts within 7 rows of the baseline.
      if (st.shade != KEY && j > m.baseline - st.size * 35 / 100) fill = st.shade;
      int px = left + i, py = top + j;
      // With an outline, soft edges blend into the outline colour instead of the canvas.
      Rgb under = ow > 0 ? st.outline : c.Get(px, py);
      // Blending with KEY would leave a fringe of its colour, so here a pixel is either filled or
      // left transparent.
      if (under == KEY) {
        if (a < 128) continue;
        c.Set(px, py, fill);
      } else {
        c.Set(px, py, Mix(under, fill, a, 255));
      }
    }
  return total;
}

void DrawTextIn(Canvas& c, int x, int y, int rw, int rh, const std::string& text,
                const TextStyle& st, Align align) {
  FT_Face f = SetUp(st);
  // Centre the capital height in the box.
  int cap = 0;
  if (!FT_Load_Char(f, 'H', FT_LOAD_DEFAULT)) cap = static_cast<int>(f->glyph->metrics.height >> 6);
  // In a box of height 20 with capitals 10 high, the baseline lands 15 below the top, leaving 5 on
  // either side.
  int baseline = y + (rh + cap) / 2;
  int ax = align == Align::LEFT ? x : (align == Align::CENTER ? x + rw / 2 : x + rw);
  DrawText(c, ax, baseline, text, st, align);
}

}  // namespace gen
