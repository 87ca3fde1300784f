// Turning groups: objects of categories 2..6 hang on the anchor of their
// group (kinds 101..104) and swing a quarter turn about it when a rotation
// switch is pressed, gliding to the new place over eleven frames.
#include "stage/stage.h"

namespace vek {

namespace {

constexpr int GLIDE_DIVISOR = 10;

// Variants 1..4, 5..8 (arrows) and 9..12 (launchers) share groups 1..4.
int32_t GroupNumber(int32_t variant) { return (variant - 1) % 4 + 1; }

bool IsCarrier(int32_t kind) { return kind >= 401 && kind <= 404; }

// Platforms and blocks wait rather than glide into the player.
bool HeldByPlayer(const ObjectRecord& o, long long nx, long long ny) {
  if (!((o.kind >= 201 && o.kind <= 204) || (o.kind >= 301 && o.kind <= 304))) {
    return false;
  }
  const long long px = player.x;
  const long long py = player.y;
  return nx <= px + PLAYER_RIGHT && px + PLAYER_LEFT < nx + 32 && ny < py + 32 && py < ny + 32;
}

void LookUpLinks(ObjectRecord& o) {
  if (o.anchor == -1) {
    o.anchor = -2;
    const int32_t group = GroupNumber(o.kind % 100);
    for (int32_t k = 0; k < OBJECT_COUNT; ++k) {
      const ObjectRecord& a = ObjectPool[k];
      if (a.active == 1 && a.kind / 100 == 1 && a.kind % 100 == group) {
        o.offsetX = Wrap32(static_cast<long long>(o.x) - a.x);
        o.offsetY = Wrap32(static_cast<long long>(o.y) - a.y);
        o.anchor = k;
        break;
      }
    }
  }
  if (IsCarrier(o.kind) && o.rider == -1) {
    o.rider = -2;
    // The last enemy standing exactly on the carrier's place rides it.
    for (int32_t e = 0; e < ENEMY_POOL_SIZE; ++e) {
      const EnemyRecord& enemy = EnemyPool[e];
      if (enemy.active == 1 && enemy.posX == o.x && enemy.posY == o.y) {
        o.rider = e;
      }
    }
  }
}

const ObjectRecord& AnchorOf(const ObjectRecord& o) { return ObjectPool[o.anchor]; }

}  // namespace

void StepGroupedObject(int32_t i) {
  ObjectRecord& o = ObjectPool[i];
  if (o.anchor < 0 || o.anchor >= OBJECT_COUNT) {
    LookUpLinks(o);
    return;  // no movement on the look-up frame
  }
  if (o.steps <= 0) {
    return;
  }
  const long long nx = static_cast<long long>(o.x) + o.stepX;
  const long long ny = static_cast<long long>(o.y) + o.stepY;
  if (!HeldByPlayer(o, nx, ny)) {
    o.x = Wrap32(nx);
    o.y = Wrap32(ny);
    o.steps -= 1;
  }
  if (o.steps == 1) {
    // The last step lands exactly on the target, player or not.
    const ObjectRecord& a = AnchorOf(o);
    o.x = Wrap32(static_cast<long long>(a.x) + o.offsetX);
    o.y = Wrap32(static_cast<long long>(a.y) + o.offsetY);
    o.steps = 0;
  }
  if (o.rider >= 0 && o.rider < ENEMY_POOL_SIZE) {
    EnemyPool[o.rider].posX = o.x;
    EnemyPool[o.rider].posY = o.y;
  }
}

void RotateLinkedObjects(int32_t angle) {
  for (ObjectRecord& o : ObjectPool) {
    if (o.active != 1 || !IsGroupedKind(o.kind) || o.anchor < 0 || o.anchor >= OBJECT_COUNT) {
      continue;
    }
    int32_t nx = 0;
    int32_t ny = 0;
    RotatePoint(o.offsetX, o.offsetY, angle, nx, ny, 0, 0);
    o.offsetX = nx;
    o.offsetY = ny;
    o.steps = GLIDE_STEPS;
    const ObjectRecord& a = AnchorOf(o);
    // A tenth of the way per frame, truncated; the landing makes up the rest.
    o.stepX = Wrap32(static_cast<long long>(a.x) + o.offsetX - o.x) / GLIDE_DIVISOR;
    o.stepY = Wrap32(static_cast<long long>(a.y) + o.offsetY - o.y) / GLIDE_DIVISOR;
  }
}

void TurnArrows(int32_t angle, int32_t group) {
  for (ObjectRecord& o : ObjectPool) {
    if (o.active != 1 || !IsGroupedKind(o.kind) || o.kind % 100 != group + 4) {
      continue;
    }
    // The category is the direction: up, right, down, left = 2, 3, 4, 5.
    o.kind = Wrap32(static_cast<long long>(o.kind) + (angle / 90) * 100LL);
    if (o.kind >= 600) {
      o.kind -= 400;
    }
    if (o.kind <= 199) {
      o.kind += 400;
    }
  }
}

}  // namespace vek
