// The real clock: SDL's millisecond ticks. A waiting frame sleeps once until
// just before its tick, then naps a tenth of a millisecond at a time until
// the tick counter turns, so it is released within a fraction of a
// millisecond of its tick for a few wake-ups a frame (a spin on the counter
// would keep a core busy for up to a millisecond of every frame).
#include <SDL.h>

#include <ctime>

#include "core/frame.h"
#include "platform/platform.h"

namespace vek {

namespace {

// A sleep can end a little late; waking this early leaves room to nap.
constexpr uint32_t WAKE_EARLY_MS = 1;
constexpr long NAP_NS = 100000;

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
      const timespec nap = {0, NAP_NS};
      nanosleep(&nap, nullptr);
    }
  }
};

}  // namespace

Clock* PlatformClock() {
  static SdlClock clock;
  return &clock;
}

}  // namespace vek
