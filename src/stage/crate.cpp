// The pushable crate (kind 1007): pushed by a walking player, falling under
// a stepped gravity like the player's, resting on floors, supports, other
// crates and even the player's head; gone once it falls out of the area.
#include "stage/stage.h"

namespace vek {

namespace {

constexpr int32_t CRATE_RESTING = 10;
constexpr int32_t CRATE_FALL_LIMIT = -14;

// A crate rests on more cells than the player: 120..199 and 220..299 too.
bool IsCrateFloorCell(int32_t v) { return (v >= 100 && v <= 299) || (v >= 600 && v <= 619); }

bool IsPushBlocker(int32_t v) { return (v >= 100 && v <= 119) || (v >= 200 && v <= 219); }

// The crate's bottom edge cy within the top 5 pixels of a box whose top is by + 32.
bool OnTopOf(long long cy, long long by) { return by + 27 < cy + 10 && cy - 1 < by + 32; }

// Over an object: the crate's columns x + 5 .. x + 27 against the object's square.
bool CrateOnObject(long long cx, long long cy, const ObjectRecord& k) {
  return k.x < cx + 27 && cx + 5 < k.x + 32LL && OnTopOf(cy, k.y);
}

// Over the player: the crate's square against the player's body columns.
bool CrateOnPlayer(long long cx, long long cy) {
  return player.x + 10LL < cx + 32 && cx < player.x + 22LL && OnTopOf(cy, player.y);
}

}  // namespace

void PushCrate(int32_t i) {
  ObjectRecord& c = ObjectPool[i];
  const int32_t moveX = player.moveX;
  if (moveX == 0) {
    return;
  }
  const long long probeX =
      moveX < 0 ? static_cast<long long>(c.x) + moveX : static_cast<long long>(c.x) + 32 + moveX;
  const bool bothResting = player.vLevel == VLEVEL_GROUNDED && CrateVLevel(c) == CRATE_RESTING;
  if (bothResting &&
      !IsPushBlocker(SolidAtExcept(ClampToInt32(probeX), ClampToInt32(c.y + 16LL), i))) {
    c.x = Wrap32(static_cast<long long>(c.x) + moveX);
  } else {
    // Otherwise the crate stops the player flush against its side.
    player.x = Wrap32(moveX < 0 ? c.x + 32LL - PLAYER_LEFT : c.x - 22LL);
  }
  player.pushX = 0;
}

void UpdateCrate(int32_t i) {
  ObjectRecord& c = ObjectPool[i];
  int32_t& vLevel = CrateVLevel(c);
  int32_t& fallTick = CrateFallTick(c);
  fallTick = fallTick >= 9 ? 0 : fallTick + 1;

  const long long x = c.x;
  const long long left = (x + 5) / 32;
  const long long right = (x + 27) / 32;
  const long long footRow = 75 - (static_cast<long long>(c.y) + 28) / 32;
  if (vLevel == CRATE_RESTING) {
    if ((IsCrateFloorCell(MapCell(left, footRow)) || IsCrateFloorCell(MapCell(right, footRow))) &&
        c.y % 32 == 0) {
      return;
    }
    const int32_t s = SurfaceUnderObject(i);
    if (s != -1) {
      c.y = s;
      return;
    }
    fallTick = 0;
    vLevel = -1;
  }
  if (fallTick == 0) {
    const int32_t v = vLevel;
    vLevel = Wrap32(static_cast<long long>(v) - 3);
    if (v >= 2 && v <= 5) {
      vLevel = -1;
    } else if (vLevel < -4) {
      vLevel = -4;
    }
  }
  if (c.x < 0 || c.x > MAP_PIXEL_WIDTH - 32) {
    vLevel = 0;
  }
  const int32_t oldY = c.y;
  const long long level = vLevel;
  c.y = Wrap32(c.y - (-(level * level * level)) / 20);
  if (c.y > MAP_PIXEL_HEIGHT) {
    return;
  }
  const long long column = (x + 16) / 32;
  const long long oldRow = 75 - (static_cast<long long>(oldY) + 28) / 32;
  if (IsCrateFloorCell(MapCell(column, oldRow))) {
    c.y = Wrap32((75 - oldRow) * 32);
    vLevel = CRATE_RESTING;
  } else {
    const int32_t s = SurfaceUnderObject(i);
    if (s != -1) {
      c.y = s;
      vLevel = CRATE_RESTING;
      return;
    }
  }
  if (c.y <= CRATE_FALL_LIMIT) {
    c.active = 0;
  }
}

int32_t SurfaceUnderObject(int32_t i) {
  const long long cx = ObjectPool[i].x;
  const long long cy = ObjectPool[i].y;
  for (const ObjectRecord& k : ObjectPool) {
    if (k.active == 1 && IsSupportObject(k.kind) && CrateOnObject(cx, cy, k)) {
      return Wrap32(k.y + 32LL);
    }
  }
  if (CrateOnPlayer(cx, cy)) {
    return Wrap32(player.y + 32LL);
  }
  return -1;
}

}  // namespace vek
