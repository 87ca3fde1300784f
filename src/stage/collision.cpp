// The player's questions about the world: walls beside the body, ceilings and
// objects over the head, surfaces under the feet, and what is at a point.
#include "stage/stage.h"

namespace vek {

bool IsFloorCell(int32_t v) {
  return (v >= 100 && v <= 119) || (v >= 200 && v <= 219) || (v >= 600 && v <= 619);
}

bool IsCeilingCell(int32_t v) { return (v >= 100 && v <= 119) || (v >= 200 && v <= 219); }

bool IsWallCell(int32_t v) { return v >= 100 && v <= 299; }

bool IsBuoyantCell(int32_t v) {
  return v == 318 || v == 319 || v == 418 || v == 419 || v == 718 || v == 719;
}

bool IsWallObject(int32_t kind) {
  const int32_t category = kind / 100;
  const int32_t variant = kind % 100;
  return (category == 3 && variant >= 1 && variant <= 4) || category == 8;
}

bool IsHeadObject(int32_t kind) { return IsWallObject(kind) || kind == 1007; }

bool IsSupportObject(int32_t kind) {
  const int32_t category = kind / 100;
  const int32_t variant = kind % 100;
  return ((category == 2 || category == 3) && variant >= 1 && variant <= 4) || category == 8 ||
         kind == 1007;
}

namespace {

// 64-bit coordinates: object and block positions come from files and moves.
struct Box {
  long long x;
  long long y;
};

// The player's body (x + 10 .. x + 22) overlaps the object's column.
bool OverlapsBodyColumn(const Box& o) {
  const long long px = player.x;
  return o.x < px + PLAYER_RIGHT && px + PLAYER_LEFT < o.x + OBJECT_SIZE;
}

// Stands on the top of the box: the feet are within the box's top 5 pixels.
bool StandsOn(const Box& o) {
  const long long py = player.y;
  return OverlapsBodyColumn(o) && o.y + 27 < py + 10 && py - 1 < o.y + 32;
}

Box BlockBox(const ActorRecord& s) { return {s[shot::x] >> 16, s[shot::y] >> 16}; }

void WallProbeRows(long long& mid, long long& low) {
  if (player.y >= 480) {
    // Above the visible area the top visible row stands for everything higher.
    mid = 60;
    low = 60;
    return;
  }
  mid = 75 - (static_cast<long long>(player.y) + 48) / 32;
  low = 75 - (static_cast<long long>(player.y) + 37) / 32;
}

bool WallObjectBesideBody(const ObjectRecord& o) {
  const long long bx = static_cast<long long>(player.x) + player.pushX;
  const long long py = player.y;
  return o.active != 0 && IsWallObject(o.kind) && o.x < bx + PLAYER_RIGHT &&
         bx + PLAYER_LEFT < static_cast<long long>(o.x) + 32 && o.y < py + 27 &&
         py + 5 < static_cast<long long>(o.y) + 32;
}

bool WallCellAt(long long column) {
  long long mid = 0;
  long long low = 0;
  WallProbeRows(mid, low);
  return IsWallCell(MapCell(column, mid)) || IsWallCell(MapCell(column, low));
}

int32_t SolidCellOrObject(int32_t px, int32_t py, int32_t skip) {
  if (px < 0) {
    return 101;
  }
  long long row = 74 - py / 32;
  if (row < 0) {
    row = 0;
  }
  // No upper bound on the column: right of the view the hidden columns are read.
  const int32_t cell = Layer1Word(row * MAP_WIDTH + px / 32);
  for (int i = 0; i < OBJECT_COUNT; ++i) {
    const ObjectRecord& o = ObjectPool[i];
    const long long ox = o.x;
    const long long oy = o.y;
    // The position first: it rules out nearly every object at once.
    if (ox < px && px < ox + 31 && oy < py && py < oy + 32 && i != skip && o.active != 0 &&
        IsHeadObject(o.kind)) {
      return 101;
    }
  }
  return cell;
}

}  // namespace

void StopAtWallLeft() {
  const long long column = (static_cast<long long>(player.x) + PLAYER_LEFT + player.pushX) / 32;
  if (WallCellAt(column)) {
    player.x = ClampToInt32((static_cast<long long>(player.x) + 16) / 32 * 32 - 10);
    player.pushX = 0;
  }
  for (const ObjectRecord& o : ObjectPool) {
    if (WallObjectBesideBody(o)) {
      player.x = ClampToInt32(static_cast<long long>(o.x) + 32 - 10);
      player.pushX = 0;
    }
  }
}

void StopAtWallRight() {
  const long long column = (static_cast<long long>(player.x) + PLAYER_RIGHT + player.pushX) / 32;
  if (WallCellAt(column)) {
    player.x = ClampToInt32((static_cast<long long>(player.x) + 16) / 32 * 32 + 9);
    player.pushX = 0;
  }
  for (const ObjectRecord& o : ObjectPool) {
    if (WallObjectBesideBody(o)) {
      player.x = ClampToInt32(static_cast<long long>(o.x) - 22);
      player.pushX = 0;
    }
  }
}

int CanJump() {
  const long long x = player.x;
  const long long head = 75 - (static_cast<long long>(player.y) + 64) / 32;
  if (IsCeilingCell(MapCell((x + 12) / 32, head)) || IsCeilingCell(MapCell((x + 20) / 32, head))) {
    return 0;
  }
  return ObjectOverHead() != -1 ? 0 : 1;
}

int32_t ObjectOverHead() {
  const long long py = player.y;
  for (const ObjectRecord& o : ObjectPool) {
    if (o.active == 0 || !IsHeadObject(o.kind)) {
      continue;
    }
    const Box b{o.x, o.y};
    if (OverlapsBodyColumn(b) && b.y < py + 33 && py + 20 < b.y + 32) {
      return ClampToInt32(b.y - 32);
    }
  }
  return -1;
}

int32_t SurfaceUnderPlayer() {
  for (const ObjectRecord& o : ObjectPool) {
    if (o.active != 0 && IsSupportObject(o.kind) && StandsOn({o.x, o.y})) {
      return ClampToInt32(static_cast<long long>(o.y) + 32);
    }
  }
  for (const ActorRecord& s : ShotPool) {
    if (s[shot::active] == 0 || s[shot::kind] != SHOT_STUCK) {
      continue;
    }
    const Box b = BlockBox(s);
    if (!StandsOn(b)) {
      continue;
    }
    // A block buried under a filled cell at the player's columns holds nothing.
    const int32_t above = ClampToInt32(b.y + 63);
    const int32_t left = SolidAt(ClampToInt32(static_cast<long long>(player.x) + 10), above);
    const int32_t right = SolidAt(ClampToInt32(static_cast<long long>(player.x) + 22), above);
    if ((left >= 100 && left <= 220) || (right >= 100 && right <= 220)) {
      continue;
    }
    return ClampToInt32(b.y + 32);
  }
  return -1;
}

int32_t SolidAt(int32_t px, int32_t py) { return SolidCellOrObject(px, py, -1); }

int32_t SolidAtExcept(int32_t px, int32_t py, int32_t skip) {
  return SolidCellOrObject(px, py, skip);
}

int32_t FindStuckBlockAt(int32_t px, int32_t py) {
  for (int i = SHOT_COUNT - 1; i >= 0; --i) {
    const ActorRecord& s = ShotPool[i];
    if (s[shot::active] == 0 || s[shot::kind] != SHOT_STUCK) {
      continue;
    }
    const Box b = BlockBox(s);
    if (b.x < px && px < b.x + 32 && b.y < py && py < b.y + 32) {
      return i;
    }
  }
  return -1;
}

}  // namespace vek
