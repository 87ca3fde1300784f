// The white lines that join grouped objects to their anchors: three pixels
// wide, stepped out pixel by pixel straight into the screen surface.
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

// The three-pixel-wide line between two whole-pixel points.
void StepLine(long long x0, long long y0, long long x1, long long y1, uint32_t colour) {
  Plot(x0, y0, colour);
  const long long dx = std::llabs(x1 - x0);
  const long long dy = std::llabs(y1 - y0);
  if (dx > dy) {
    // Mostly horizontal: from the left end; a 3 x 3 block from each step's column on.
    if (x0 > x1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    Walk(x0, y0, dx, dy, y1 > y0 ? 1 : -1, [colour](long long x, long long y) {
      for (long long px = x; px <= x + 2; ++px) {
        for (long long py = y - 1; py <= y + 1; ++py) {
          Plot(px, py, colour);
        }
      }
    });
  } else {
    // Mostly vertical: from the end with the smaller y; the block from each step's row on.
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    Walk(y0, x0, dy, dx, x1 > x0 ? 1 : -1, [colour](long long y, long long x) {
      for (long long px = x - 1; px <= x + 1; ++px) {
        for (long long py = y; py <= y + 2; ++py) {
          Plot(px, py, colour);
        }
      }
    });
  }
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

void DrawThickLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  const ScreenLock lock;
  if (lock.usable()) {
    StepLine(x0 >> 16, y0 >> 16, x1 >> 16, y1 >> 16, colour);
  }
}

void DrawLinkLines() {
  if (!DrawingOn() || screen == nullptr) {
    return;
  }
  const uint32_t white = SDL_MapRGB(screen->format, 255, 255, 255);
  for (const ObjectRecord& o : ObjectPool) {
    if (o.active != 1 || !IsGroupedKind(o.kind) || o.anchor < 0 || o.anchor >= OBJECT_COUNT) {
      continue;
    }
    const ObjectRecord& a = ObjectPool[o.anchor];
    DrawThickLine(ToFixed16(CentreX(o)), ToFixed16(CentreY(o)), ToFixed16(CentreX(a)),
                  ToFixed16(CentreY(a)), white);
  }
}

}  // namespace vek
