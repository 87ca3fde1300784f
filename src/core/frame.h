// Frame pacing (at most one frame every 16 ms, no catch-up), the play clock,
// presenting, and the buttons that work everywhere (quit combination, volume).
#pragma once

#include <cstdint>

namespace vek {

constexpr uint32_t FRAME_PERIOD_MS = 16;

// The millisecond tick source (the first seam). While a frame waits, Yield()
// is called between two readings of Ticks() with the tick the frame waits
// for; it may give the processor away, but must return by that tick so the
// release happens on the first reading at or after it. The platform supplies
// the real clock (PlatformClock).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Ticks() = 0;
  virtual void Yield(uint32_t deadline) = 0;
};

// A clock that moves only when yielded to (one millisecond per yield) or set:
// frames cost no real time and pacing is exact.
class VirtualClock : public Clock {
 public:
  uint32_t Ticks() override { return now; }
  void Yield(uint32_t) override { now += 1; }
  uint32_t now = 0;
};

// nullptr restores the platform's clock.
void SetClock(Clock* clock);
uint32_t GetTicks();

extern uint32_t lastFrameTick;
// Number of WaitFrame calls since start-up; frame N ends with the N-th call.
extern uint32_t frameCount;

// Called at the end of every WaitFrame with the new frameCount (the runner's
// screenshots and frame cut hang here); nullptr for none.
using FrameHook = void (*)(uint32_t frame);
void SetFrameHook(FrameHook hook);

void WaitFrame();
void PresentFrame();
int CheckSystemKeys();

}  // namespace vek
