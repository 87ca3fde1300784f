// The white lines that join grouped objects to their anchors: three pixels
// wide, stepped out straight into the screen surface. The steps' 3 x 3 blocks
// are written as the runs of pixels they cover, clipped once per run, with
// the screen locked once for all lines of a frame; reference drawing writes
// every block's nine pixels one by one instead (the same pixels).
#include <SDL.h>

#include <cstdlib>
#include <utility>

#include "core/image.h"
#include "core/runtime.h"
#include "stage/stage.h"

namespace vek {

namespace {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// Locks the screen around direct pixel writes where the surface needs it.
class ScreenLock {
 public:
  ScreenLock() : locked_(screen != nullptr && SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) == 0) {}
  ~ScreenLock() {
    if (locked_) {
      SDL_UnlockSurface(screen);
    }
  }
  ScreenLock(const ScreenLock&) = delete;
  ScreenLock& operator=(const ScreenLock&) = delete;
  bool usable() const {
    return DrawingOn() && screen != nullptr && screen->pixels != nullptr && (locked_ || !SDL_MUSTLOCK(screen));
  }

 private:
  bool locked_;
};

// One pixel at whole-pixel (x, y); the caller holds the lock.
void Plot(long long x, long long y, uint32_t colour) {
  if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT || x >= screen->w ||
      y >= screen->h) {
    return;
  }
  const int bpp = screen->format->BytesPerPixel;
  uint8_t* p = static_cast<uint8_t*>(screen->pixels) + y * screen->pitch + x * bpp;
  switch (bpp) {
    case 1:
      *p = static_cast<uint8_t>(colour);
      break;
    case 2:
      *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(colour);
      break;
    case 3:
      p[0] = static_cast<uint8_t>(colour);
      p[1] = static_cast<uint8_t>(colour >> 8);
      p[2] = static_cast<uint8_t>(colour >> 16);
      break;
    default:
      *reinterpret_cast<uint32_t*>(p) = colour;
      break;
  }
}

// Walks `length` pixels along the major axis from (major0, minor0), taking a
// minor step whenever the error term, kept in the 16.16 units of the end
// points, goes negative; block(major, minor) plots each step before it advances.
template <typename Block>
void Walk(long long major0, long long minor0, long long length, long long drift,
          long long minorStep, Block block) {
  long long error = length * 65536 / 2;
  long long minor = minor0;
  for (long long major = major0; major < major0 + length; ++major) {
    block(major, minor);
    error -= drift * 65536;
    if (error < 0) {
      minor += minorStep;
      error += length * 65536;
    }
  }
}

// Pixels left .. right of row y (whole pixels, inclusive), clipped to the
// screen; the caller holds the lock.
void Span(long long y, long long left, long long right, uint32_t colour) {
  const long long width = screen->w < SCREEN_WIDTH ? screen->w : SCREEN_WIDTH;
  const long long height = screen->h < SCREEN_HEIGHT ? screen->h : SCREEN_HEIGHT;
  if (y < 0 || y >= height) {
    return;
  }
  left = left < 0 ? 0 : left;
  right = right >= width ? width - 1 : right;
  if (screen->format->BytesPerPixel != 4) {
    for (long long x = left; x <= right; ++x) {
      Plot(x, y, colour);
    }
    return;
  }
  uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch);
  for (long long x = left; x <= right; ++x) {
    row[x] = colour;
  }
}

// The same walk as Walk, told as runs: run(first, last, minor) for every
// stretch of steps first .. last that share one minor position. Steps past
// `stop` on the major axis are left out (they draw nothing on screen).
template <typename Run>
void WalkRuns(long long major0, long long minor0, long long length, long long drift,
              long long minorStep, long long stop, Run run) {
  long long error = length * 65536 / 2;
  long long minor = minor0;
  long long first = major0;
  const long long end = major0 + length < stop + 1 ? major0 + length : stop + 1;
  for (long long major = major0; major < end; ++major) {
    error -= drift * 65536;
    if (error < 0) {
      run(first, major, minor);
      minor += minorStep;
      error += length * 65536;
      first = major + 1;
    }
  }
  if (first < end) {
    run(first, end - 1, minor);
  }
}

// The three-pixel-wide line between two whole-pixel points: its first pixel,
// then the walk of a mostly horizontal line from its left end, told as
// alongX(x, y, dx, dy, yStep), or of a mostly vertical one from the end with
// the smaller y, told as alongY(y, x, dy, dx, xStep).
template <typename AlongX, typename AlongY>
void ThickLine(long long x0, long long y0, long long x1, long long y1, uint32_t colour,
               AlongX alongX, AlongY alongY) {
  Plot(x0, y0, colour);
  const long long dx = std::llabs(x1 - x0);
  const long long dy = std::llabs(y1 - y0);
  if (dx > dy) {
    if (x0 > x1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    alongX(x0, y0, dx, dy, y1 > y0 ? 1 : -1);
  } else {
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    alongY(y0, x0, dy, dx, x1 > x0 ? 1 : -1);
  }
}

// In runs: a run of blocks along x covers three rows from its first column to
// two past its last; one along y covers three columns of every row from its
// first to two past its last.
void SpanLine(long long x0, long long y0, long long x1, long long y1, uint32_t colour) {
  ThickLine(
      x0, y0, x1, y1, colour,
      [colour](long long x, long long y, long long dx, long long dy, long long yStep) {
        WalkRuns(x, y, dx, dy, yStep, SCREEN_WIDTH,
                 [colour](long long first, long long last, long long row) {
                   for (long long py = row - 1; py <= row + 1; ++py) {
                     Span(py, first, last + 2, colour);
                   }
                 });
      },
      [colour](long long y, long long x, long long dy, long long dx, long long xStep) {
        WalkRuns(y, x, dy, dx, xStep, SCREEN_HEIGHT,
                 [colour](long long first, long long last, long long column) {
                   for (long long py = first; py <= last + 2; ++py) {
                     Span(py, column - 1, column + 1, colour);
                   }
                 });
      });
}

// Block by block: a 3 x 3 block from each step's column on (mostly
// horizontal) or from each step's row on (mostly vertical).
void StepLine(long long x0, long long y0, long long x1, long long y1, uint32_t colour) {
  const auto block = [colour](long long left, long long top) {
    for (long long px = left; px <= left + 2; ++px) {
      for (long long py = top; py <= top + 2; ++py) {
        Plot(px, py, colour);
      }
    }
  };
  ThickLine(
      x0, y0, x1, y1, colour,
      [block](long long x, long long y, long long dx, long long dy, long long yStep) {
        Walk(x, y, dx, dy, yStep, [block](long long px, long long py) { block(px, py - 1); });
      },
      [block](long long y, long long x, long long dy, long long dx, long long xStep) {
        Walk(y, x, dy, dx, xStep, [block](long long py, long long px) { block(px - 1, py); });
      });
}

// The centre of an object on screen, one pixel above the middle of its sprite.
long long CentreX(const ObjectRecord& o) { return o.x + 16LL - cameraX; }
long long CentreY(const ObjectRecord& o) {
  return static_cast<long long>(MAP_PIXEL_HEIGHT) - o.y - 32 - cameraY + 16 - 1;
}

}  // namespace

void PutPixel(int32_t x, int32_t y, uint32_t colour) {
  const ScreenLock lock;
  if (lock.usable()) {
    Plot(x >> 16, y >> 16, colour);
  }
}

namespace {

// One line; the caller holds the lock.
void LockedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  if (ReferenceDrawing()) {
    StepLine(x0 >> 16, y0 >> 16, x1 >> 16, y1 >> 16, colour);
  } else {
    SpanLine(x0 >> 16, y0 >> 16, x1 >> 16, y1 >> 16, colour);
  }
}

}  // namespace

void DrawThickLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  const ScreenLock lock;
  if (lock.usable()) {
    LockedLine(x0, y0, x1, y1, colour);
  }
}

void DrawLinkLines() {
  if (!DrawingOn() || screen == nullptr) {
    return;
  }
  const uint32_t white = SDL_MapRGB(screen->format, 255, 255, 255);
  const ScreenLock lock;
  if (!lock.usable()) {
    return;
  }
  for (const ObjectRecord& o : ObjectPool) {
    if (o.active != 1 || !IsGroupedKind(o.kind) || o.anchor < 0 || o.anchor >= OBJECT_COUNT) {
      continue;
    }
    const ObjectRecord& a = ObjectPool[o.anchor];
    LockedLine(ToFixed16(CentreX(o)), ToFixed16(CentreY(o)), ToFixed16(CentreX(a)),
               ToFixed16(CentreY(a)), white);
  }
}

}  // namespace vek
