// The shot pool: the player's thrown blocks (records 0..4, newest first),
// bullets fired by launchers (5..14) and the short bursts (15..49).
#include "core/audio.h"
#include "core/image.h"
#include "stage/stage.h"

namespace vek {

ActorRecord ShotPool[SHOT_COUNT];

namespace {

constexpr int SHOT_IMAGE = 4;
constexpr int BULLET_FIRST = 5;
constexpr int BULLET_LAST = 14;
constexpr int BURST_FIRST = 15;
constexpr int BURST_LAST = 49;
constexpr int BURST_FRAMES = 10;
constexpr int SHOT_SPEED = 4;

void FillShot(ActorRecord& r, int32_t x, int32_t y, int32_t kind, int32_t angle) {
  r[shot::active] = 1;
  r[shot::x] = ToFixed16(x);
  r[shot::y] = ToFixed16(y);
  r[3] = 0;
  r[shot::angle] = angle;
  r[shot::vx] = SinDeg(angle) * SHOT_SPEED;
  r[shot::vy] = CosDeg(angle) * SHOT_SPEED;
  r[shot::kind] = kind;
  r[shot::age] = 0;
  r[9] = 0;
}

void FillFirstFree(int first, int last, int32_t x, int32_t y, int32_t kind, int32_t angle) {
  for (int i = first; i <= last; ++i) {
    if (ShotPool[i][shot::active] == 0) {
      FillShot(ShotPool[i], x, y, kind, angle);
      return;
    }
  }
}

// Solid for a shot: a wall or floor cell, a solid object or a stuck block.
bool Solid(int32_t v) { return v >= 100 && v <= 220; }

// One sweep of a shot along an axis, from `from` to `to`: the points 32
// pixels ahead when it moves up or right, on its edge otherwise, on its two
// lines across at `across` + 10 and + 22 (TileLine: TileAt along a line).
// hit() is called on the first solid point.
template <typename Hit>
void SweepAxis(bool vertical, int32_t from, int32_t to, int32_t across, Hit hit) {
  if (to == from) {
    return;
  }
  const int32_t a1 = ClampToInt32(across + 10LL);
  const int32_t a2 = ClampToInt32(across + 22LL);
  const TileLine line1(vertical, a1);
  const TileLine line2(vertical, a2);
  const long long step = to > from ? 1 : -1;
  const long long ahead = to > from ? 32 : 0;
  for (long long j = from; j != to + step; j += step) {
    const int32_t p = ClampToInt32(j + ahead);
    const bool solid = vertical ? Solid(line1.At(a1, p)) || Solid(line2.At(a2, p))
                                : Solid(line1.At(p, a1)) || Solid(line2.At(p, a2));
    if (solid) {
      hit();
      return;
    }
  }
}

// Runs the horizontal and then the vertical sweep of a shot that moved from
// (oldPx, oldPy); hit() is called on every solid point found (at most once
// per sweep) and may move the shot, which the vertical sweep then starts from.
template <typename Hit>
void Sweep(ActorRecord& s, int32_t oldPx, int32_t oldPy, Hit hit) {
  SweepAxis(false, oldPx, ShotPixelX(s), ShotPixelY(s), hit);
  SweepAxis(true, oldPy, ShotPixelY(s), ShotPixelX(s), hit);
}

void DrawShot(const ActorRecord& s, int srcX, int srcY) {
  DrawImagePart(SHOT_IMAGE, ClampToInt32(static_cast<long long>(ShotPixelX(s)) - cameraX),
                ClampToInt32(static_cast<long long>(MAP_PIXEL_HEIGHT) - ShotPixelY(s) - 32 - cameraY),
                srcX, srcY, 32, 32);
}

// Moves by the velocity while play runs.
void Advance(ActorRecord& s, bool moving) {
  if (moving) {
    s[shot::x] = Wrap32(static_cast<long long>(s[shot::x]) + s[shot::vx]);
    s[shot::y] = Wrap32(static_cast<long long>(s[shot::y]) + s[shot::vy]);
  }
}

void UpdateFlyingBlock(ActorRecord& s, bool moving) {
  DrawShot(s, 0, 0);
  const int32_t oldPx = ShotPixelX(s);
  const int32_t oldPy = ShotPixelY(s);
  Advance(s, moving);
  // The cell a stick snaps to is the one nearest the position after the move.
  const int32_t cellX = (ShotPixelX(s) + 16) / 32;
  const int32_t cellY = (ShotPixelY(s) + 16) / 32;
  Sweep(s, oldPx, oldPy, [&s, cellX, cellY] { StickShot(s, cellX, cellY); });
}

void UpdateBullet(ActorRecord& s, bool moving) {
  DrawShot(s, 64, 0);
  const int32_t oldPx = ShotPixelX(s);
  const int32_t oldPy = ShotPixelY(s);
  Advance(s, moving);
  Sweep(s, oldPx, oldPy, [&s] {
    SpawnShot(ShotPixelX(s), ShotPixelY(s), SHOT_BURST, 0);
    s[shot::active] = 0;
  });
}

void UpdateBurst(ActorRecord& s, bool paused) {
  DrawShot(s, 32, 32);
  if (paused) {
    return;
  }
  s[shot::age] += 1;
  if (s[shot::age] == 1) {
    PlaySe(SE_BURST);
  }
  if (s[shot::age] > BURST_FRAMES - 1) {
    s[shot::age] = 0;
    s[shot::active] = 0;
  }
}

}  // namespace

int32_t ShotPixelX(const ActorRecord& s) { return s[shot::x] >> 16; }

int32_t ShotPixelY(const ActorRecord& s) { return s[shot::y] >> 16; }

void StickShot(ActorRecord& s, int32_t cellX, int32_t cellY) {
  PlaySe(SE_STICK);
  s[shot::x] = ToFixed16(static_cast<long long>(cellX) * 32);
  s[shot::y] = ToFixed16(static_cast<long long>(cellY) * 32);
  s[shot::kind] = SHOT_STUCK;
}

void SpawnShot(int32_t x, int32_t y, int32_t kind, int32_t angle) {
  switch (kind) {
    case SHOT_FLYING: {
      // A sixth block replaces the oldest, which bursts where it stands.
      const ActorRecord& oldest = ShotPool[PLAYER_BLOCK_SLOTS - 1];
      if (oldest[shot::active] != 0) {
        SpawnShot(ShotPixelX(oldest), ShotPixelY(oldest), SHOT_BURST, 0);
      }
      for (int i = PLAYER_BLOCK_SLOTS - 1; i >= 1; --i) {
        ShotPool[i] = ShotPool[i - 1];
      }
      FillShot(ShotPool[0], x, y, kind, angle);
      break;
    }
    case SHOT_BULLET:
      FillFirstFree(BULLET_FIRST, BULLET_LAST, x, y, kind, angle);
      break;
    case SHOT_BURST:
      FillFirstFree(BURST_FIRST, BURST_LAST, x, y, kind, angle);
      break;
    default:
      break;
  }
}

void UpdateShots() {
  const bool moving = StageState == STAGE_PLAY || StageState == STAGE_VIEWER;
  for (ActorRecord& s : ShotPool) {
    if (s[shot::active] != 1) {
      continue;
    }
    switch (s[shot::kind]) {
      case SHOT_FLYING:
        UpdateFlyingBlock(s, moving);
        break;
      case SHOT_STUCK:
        DrawShot(s, 32, 0);
        break;
      case SHOT_BULLET:
        UpdateBullet(s, moving);
        break;
      case SHOT_BURST:
        UpdateBurst(s, StageState == STAGE_PAUSE);
        break;
      default:
        break;
    }
    // Off the visible area: gone without a burst.
    const int32_t px = ShotPixelX(s);
    const int32_t py = ShotPixelY(s);
    if (px < -32 || px > 640 || py < -32 || py > 480) {
      s[shot::active] = 0;
    }
  }
}

}  // namespace vek
