#include "core/frame.h"

#include "core/audio.h"
#include "core/config.h"
#include "core/input.h"
#include "core/runtime.h"
#include "platform/platform.h"

namespace vek {

uint32_t lastFrameTick = 0;
uint32_t frameCount = 0;

namespace {
Clock* activeClock = PlatformClock();
FrameHook frameHook = nullptr;
}  // namespace

void SetClock(Clock* clock) { activeClock = clock != nullptr ? clock : PlatformClock(); }

uint32_t GetTicks() { return activeClock->Ticks(); }

void SetFrameHook(FrameHook hook) { frameHook = hook; }

namespace {

// Adds one to a clock word and tells whether it passed `limit`. In 64 bits:
// a hand-edited word may hold anything up to the int maximum.
bool Tick(int32_t& word, int32_t limit) {
  const int64_t next = static_cast<int64_t>(word) + 1;
  word = static_cast<int32_t>(next > limit ? limit + 1 : next);
  return next > limit;
}

void AdvancePlayClock() {
  int32_t* c = ConfigBlock;
  if (Tick(c[cfg::playFrames], 59)) {
    c[cfg::playFrames] = 0;
    if (Tick(c[cfg::playSeconds], 59)) {
      c[cfg::playSeconds] = 0;
      if (Tick(c[cfg::playMinutes], 59)) {
        c[cfg::playMinutes] = 0;
        if (Tick(c[cfg::playHours], 998)) {
          c[cfg::playHours] = 999;
        }
      }
    }
  }
}

}  // namespace

void WaitFrame() {
  UpdateAudio();
  PumpButtons();
  if (lastFrameTick == 0) {
    lastFrameTick = GetTicks();
  }
  // Wait until 16 ms have passed since the last release, but give up at once
  // when the clock reads far before it (a clock that jumped back or wrapped).
  const uint32_t deadline = lastFrameTick + FRAME_PERIOD_MS;
  uint32_t now = GetTicks();
  while (lastFrameTick + (FRAME_PERIOD_MS - 1) - now <= 9998u) {
    activeClock->Yield(deadline);
    now = GetTicks();
  }
  lastFrameTick = now;
  AdvancePlayClock();
  ++frameCount;
  if (frameHook != nullptr) {
    frameHook(frameCount);
  }
}

void PresentFrame() { PresentScreen(); }

int CheckSystemKeys() {
  int result = 1;
  if (IsHeld(BUTTON_START) && IsHeld(BUTTON_L) && IsHeld(BUTTON_R)) {
    SceneId = SCENE_QUIT;
    result = 0;
  }
  // 64-bit steps: a hand-edited volume near the int limits must not overflow.
  int32_t& volume = ConfigBlock[cfg::masterVolume];
  if (IsPressed(BUTTON_VOLUP)) {
    const int64_t up = static_cast<int64_t>(volume) + 10;
    volume = static_cast<int32_t>(up > 128 ? 128 : up);
    SetMasterVolume(volume);
  }
  if (IsPressed(BUTTON_VOLDOWN)) {
    const int64_t down = static_cast<int64_t>(volume) - 10;
    volume = static_cast<int32_t>(down < 0 ? 0 : down);
    SetMasterVolume(volume);
  }
  return result;
}

}  // namespace vek
