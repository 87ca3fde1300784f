// The page's clock: SDL's millisecond ticks. A waiting frame hands the page
// back to the browser, which shows the canvas and takes input meanwhile: one
// timer that ends a little before the frame's tick, then short turns through
// the browser's message queue until the tick itself. Timers in a page are
// coarse (never under 4 ms once nested, often a millisecond late), so the
// frame's release is never left to them. (A frame whose work took its whole
// time does not wait: the page's buttons give the browser its turn then.)
#include <SDL.h>
#include <emscripten.h>

#include "core/frame.h"
#include "platform/browser_page.h"
#include "platform/platform.h"

EM_ASYNC_JS(void, vek_wait_in_page, (int ms), {
  await new Promise(function(wake) {
    if (ms > 0) {
      setTimeout(wake, ms);
      return;
    }
    if (!Module.vekTurn) {
      Module.vekTurn = new MessageChannel();
    }
    Module.vekTurn.port1.onmessage = function() { wake(); };
    Module.vekTurn.port2.postMessage(0);
  });
});

namespace vek {

namespace {

// A timer may end this much late; the rest is waited in message turns.
constexpr uint32_t TIMER_SLACK_MS = 2;

uint32_t turns = 0;

class PageClock : public Clock {
 public:
  uint32_t Ticks() override { return SDL_GetTicks(); }
  void Yield(uint32_t deadline) override {
    const uint32_t left = deadline - SDL_GetTicks();
    // A deadline more than a frame away (a clock that jumped) is left to the
    // caller's next reading, after one turn.
    const bool nearTick = left <= FRAME_PERIOD_MS;
    WaitInPage(nearTick && left > TIMER_SLACK_MS ? static_cast<int>(left - TIMER_SLACK_MS) : 0);
  }
};

}  // namespace

void WaitInPage(int ms) {
  ++turns;
  vek_wait_in_page(ms);
}

uint32_t PageTurns() { return turns; }

Clock* PlatformClock() {
  static PageClock clock;
  return &clock;
}

}  // namespace vek
