#include "probe.h"

#include "core/input.h"
#include "stage/stage.h"

namespace vek::stages {

namespace {

constexpr int FIRST_RHYTHM = 8;
constexpr int LAST_RHYTHM = 128;
// A tap holds its button this many frames; a press needs a release before it.
constexpr uint32_t TAP_FRAMES = 2;

const char* DirectionName(uint32_t direction) { return direction == RIGHT ? "RIGHT" : "LEFT"; }

uint32_t Opposite(uint32_t direction) { return direction == RIGHT ? LEFT : RIGHT; }

// The buttons held in every frame of play; turned into script lines at the end.
class Timeline {
 public:
  explicit Timeline(uint32_t frames) : held_(frames, 0) {}
  uint32_t size() const { return static_cast<uint32_t>(held_.size()); }
  void Hold(uint32_t from, uint32_t to, uint32_t buttons) {
    for (uint32_t f = from; f < to && f < size(); ++f) {
      held_[f] |= buttons;
    }
  }
  void Tap(uint32_t frame, uint32_t buttons) { Hold(frame, frame + TAP_FRAMES, buttons); }
  // Taps every `period` frames from `phase` on.
  void TapEvery(uint32_t period, uint32_t phase, uint32_t buttons) {
    for (uint32_t f = phase; f < size(); f += period) {
      Tap(f, buttons);
    }
  }
  std::vector<ScriptStep> Steps() const {
    std::vector<ScriptStep> steps;
    for (uint32_t f = 0; f < size(); ++f) {
      if (steps.empty() || steps.back().buttons != held_[f]) {
        steps.push_back({f, held_[f]});
      }
    }
    if (steps.empty() || steps.back().frame + 1 < size()) {
      // The last line marks the script's length.
      steps.push_back({size() - 1, held_.empty() ? 0 : held_.back()});
    }
    return steps;
  }

 private:
  std::vector<uint32_t> held_;
};

// A small deterministic generator (SplitMix64): the same seed gives the same
// scripts on every machine and in every build.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint32_t Below(uint32_t n) {
    state_ += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<uint32_t>(z % n);
  }

 private:
  uint64_t state_;
};

void AddScript(std::vector<ProbeScript>& family, std::string name, const Timeline& timeline,
               uint32_t periodStart = 0, uint32_t period = 0) {
  family.push_back({std::move(name), timeline.Steps(), periodStart, period});
}

uint32_t Gcd(uint32_t a, uint32_t b) { return b == 0 ? a : Gcd(b, a % b); }

// Walking one way with taps at a fixed rhythm: jump, throw, both at once, or
// a jump with a throw half a period later (at the top of a short rhythm's jump).
void AddRhythms(std::vector<ProbeScript>& family, const ProbeOptions& o, uint32_t direction) {
  const std::string dir = DirectionName(direction);
  for (int r = FIRST_RHYTHM; r <= LAST_RHYTHM; r += o.rhythmStep) {
    const uint32_t period = static_cast<uint32_t>(r);
    const std::string every = "/" + std::to_string(r);
    Timeline jump(o.frames), throwing(o.frames), both(o.frames), offset(o.frames);
    for (Timeline* t : {&jump, &throwing, &both, &offset}) {
      t->Hold(0, o.frames, direction);
    }
    jump.TapEvery(period, 0, JUMP);
    throwing.TapEvery(period, 0, THROW);
    both.TapEvery(period, 0, JUMP | THROW);
    offset.TapEvery(period, 0, JUMP);
    offset.TapEvery(period, period / 2, THROW);
    AddScript(family, dir + " jump" + every, jump, 0, period);
    AddScript(family, dir + " throw" + every, throwing, 0, period);
    AddScript(family, dir + " jump+throw" + every, both, 0, period);
    AddScript(family, dir + " jump" + every + " throw+" + std::to_string(r / 2), offset, 0,
              period);
  }
}

// Back and forth: one way for `span` frames, then the other, with or without
// jumps every 20 frames.
void AddAlternations(std::vector<ProbeScript>& family, const ProbeOptions& o) {
  for (uint32_t first : {RIGHT, LEFT}) {
    for (uint32_t span : {16u, 32u, 64u, 128u, 256u}) {
      for (bool jumping : {false, true}) {
        Timeline t(o.frames);
        for (uint32_t f = 0, k = 0; f < o.frames; f += span, ++k) {
          t.Hold(f, f + span, k % 2 == 0 ? first : Opposite(first));
        }
        uint32_t period = 2 * span;
        if (jumping) {
          t.TapEvery(20, 0, JUMP);
          period = period / Gcd(period, 20) * 20;
        }
        AddScript(family,
                  std::string("alternate ") + DirectionName(first) + "/" +
                      DirectionName(Opposite(first)) + " every " + std::to_string(span) +
                      (jumping ? " jump/20" : ""),
                  t, 0, period);
      }
    }
  }
}

// One to three throws one way, then a walk (with or without jumps).
void AddThrowThenWalk(std::vector<ProbeScript>& family, const ProbeOptions& o) {
  for (uint32_t aim : {RIGHT, LEFT}) {
    for (uint32_t walk : {RIGHT, LEFT}) {
      for (uint32_t count = 1; count <= 3; ++count) {
        for (bool jumping : {false, true}) {
          Timeline t(o.frames);
          // A one-frame tap of the direction turns without a step.
          for (uint32_t k = 0; k < count; ++k) {
            t.Hold(12 * k, 12 * k + 1, aim | THROW);
          }
          const uint32_t start = 12 * count;
          t.Hold(start, o.frames, walk);
          if (jumping) {
            t.TapEvery(24, start, JUMP);
          }
          AddScript(family,
                    std::to_string(count) + " throw" + (count > 1 ? "s " : " ") +
                        DirectionName(aim) + " then " + DirectionName(walk) +
                        (jumping ? " jump/24" : ""),
                    t, start, jumping ? 24 : 1);
        }
      }
    }
  }
}

// Button mashing: a direction (or none) held 8..64 frames at a time, with
// random taps of jump and throw at a rate the seed picks.
void AddMashing(std::vector<ProbeScript>& family, const ProbeOptions& o) {
  static constexpr uint32_t JUMP_ODDS[] = {4, 8, 16, 32};
  static constexpr uint32_t THROW_ODDS[] = {8, 16, 32, 64, 0};
  for (int k = 0; k < o.seeds; ++k) {
    const uint32_t seed = o.firstSeed + static_cast<uint32_t>(k);
    Random random(seed);
    const uint32_t jumpOdds = JUMP_ODDS[random.Below(4)];
    const uint32_t throwOdds = THROW_ODDS[random.Below(5)];
    Timeline t(o.frames);
    for (uint32_t f = 0; f < o.frames;) {
      const uint32_t span = 8 + random.Below(57);
      const uint32_t pick = random.Below(5);
      t.Hold(f, f + span, pick < 2 ? RIGHT : pick < 4 ? LEFT : 0);
      f += span;
    }
    for (uint32_t f = 0; f < o.frames; ++f) {
      uint32_t taps = 0;
      if (random.Below(jumpOdds) == 0) {
        taps |= JUMP;
      }
      if (throwOdds != 0 && random.Below(throwOdds) == 0) {
        taps |= THROW;
      }
      if (taps != 0) {
        t.Tap(f, taps);
        f += TAP_FRAMES;  // and a frame's release before the next tap
      }
    }
    AddScript(family, "mash seed " + std::to_string(seed), t);
  }
}

}  // namespace

std::vector<ProbeScript> ProbeFamily(const ProbeOptions& options) {
  ProbeOptions o = options;
  if (o.rhythmStep < 1) {
    o.rhythmStep = 1;
  }
  std::vector<ProbeScript> family;
  for (uint32_t direction : {RIGHT, LEFT}) {
    Timeline hold(o.frames);
    hold.Hold(0, o.frames, direction);
    AddScript(family, std::string("hold ") + DirectionName(direction), hold, 0, 1);
  }
  for (uint32_t direction : {RIGHT, LEFT}) {
    AddRhythms(family, o, direction);
  }
  AddAlternations(family, o);
  AddThrowThenWalk(family, o);
  AddMashing(family, o);
  return family;
}

namespace {

// FNV-1a over the bytes of play records.
class Hasher {
 public:
  template <typename T>
  void Add(const T& value) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof value; ++i) {
      hash_ = (hash_ ^ p[i]) * 0x100000001B3ULL;
    }
  }
  uint64_t hash() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ULL;
};

}  // namespace

uint64_t PlayStateHash() {
  Hasher h;
  for (int32_t v : {player.x, player.y, player.state, player.faceLeft, player.life,
                    player.fallTick, player.vLevel, player.safeX, player.safeY, player.invincible,
                    player.throwAngle, player.throwLatch, player.rideFlag, player.blockSide,
                    player.pushX, player.moveX}) {
    h.Add(v);
  }
  h.Add(ObjectPool);
  h.Add(ShotPool);
  h.Add(EnemyPool);
  for (int32_t v : {StageState, enemyCount, bonusTaken, static_cast<int32_t>(stageNo)}) {
    h.Add(v);
  }
  return h.hash();
}

uint32_t ProbeInput::Buttons(uint32_t frame) {
  const uint32_t p = script_.period;
  // From two periods in, the buttons before every compared frame repeat too,
  // so equal worlds a period apart go on equal for ever.
  if (p != 0 && frame >= script_.periodStart + p && (frame - script_.periodStart) % p == 0) {
    const uint64_t hash = PlayStateHash();
    looped_ = frame >= script_.periodStart + 2 * p && hash == lastHash_;
    lastHash_ = hash;
  }
  return ScriptInput::Buttons(frame);
}

std::vector<ThrowPress> ThrowPresses(const std::vector<ScriptStep>& steps) {
  std::vector<ThrowPress> presses;
  bool held = false;
  for (size_t i = 0; i < steps.size(); ++i) {
    const bool now = (steps[i].buttons & THROW) != 0;
    if (now && !held) {
      presses.push_back({steps[i].frame, i, i});
    } else if (now) {
      presses.back().last = i;
    }
    held = now;
  }
  return presses;
}

std::vector<ScriptStep> WithoutPress(std::vector<ScriptStep> steps, const ThrowPress& press) {
  for (size_t i = press.first; i <= press.last && i < steps.size(); ++i) {
    steps[i].buttons &= ~THROW;
  }
  return steps;
}

}  // namespace vek::stages
