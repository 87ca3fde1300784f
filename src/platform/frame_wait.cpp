// The real clock: SDL's millisecond ticks. A waiting frame sleeps once until
// just before its tick, then spins on the tick counter, so it is released on
// the tick itself without costing a whole frame of processor time.
#include <SDL.h>
#include <sched.h>

#include "core/frame.h"
#include "platform/platform.h"

namespace vek {

namespace {

// A sleep can end a little late; waking this early leaves room to spin.
constexpr uint32_t WAKE_EARLY_MS = 1;

class SdlClock : public Clock {
 public:
  uint32_t Ticks() override { return SDL_GetTicks(); }
  void Yield(uint32_t deadline) override {
    const uint32_t left = deadline - SDL_GetTicks();
    // Only a deadline within one frame from now is slept towards; anything
    // else (a clock that jumped) is left to the caller's next reading.
    if (left > WAKE_EARLY_MS && left <= FRAME_PERIOD_MS) {
      SDL_Delay(left - WAKE_EARLY_MS);
    } else {
      sched_yield();
    }
  }
};

}  // namespace

Clock* PlatformClock() {
  static SdlClock clock;
  return &clock;
}

}  // namespace vek
