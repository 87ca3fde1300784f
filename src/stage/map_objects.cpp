// The map objects' per-frame pass: each object is drawn and then runs its
// behaviour, in record order. What every kind looks like and does is given by
// one table, KIND_RULES, below; which kinds are solid is up to the collision queries.
#include "core/audio.h"
#include "core/config.h"
#include "core/image.h"
#include "stage/stage.h"

namespace vek {

namespace {

constexpr int ITEM_IMAGE = 12;
constexpr int SPRING_VLEVEL = 7;
constexpr int ARROW_SPEED = 8;
constexpr int ARROW_CYCLE = 40;
constexpr int LAUNCH_PERIOD = 200;

// What an object does in the pass (its group step comes from its category).
enum ObjectRole {
  ROLE_NONE,             // drawn only
  ROLE_STICKY,           // a flying block sticks to it, a bullet vanishes
  ROLE_CRUSHER,          // blocks and bullets burst on it
  ROLE_ARROW,            // sends blocks and bullets toward `param` degrees
  ROLE_LAUNCHER,         // fires a bullet toward `param` degrees every 200 frames
  ROLE_FLOOR_SWITCH,     // a press pulses `signal` for the gates of its channel
  ROLE_CLOSED_GATE,      // solid until its channel pulses
  ROLE_OPEN_GATE,        // open until its channel pulses
  ROLE_ROTATION_SWITCH,  // turns every group by `param` degrees
  ROLE_ARROW_SWITCH,     // turns the arrows of group (variant - groupBase) by `param`
  ROLE_SPRING,           // throws the player upward
  ROLE_BUMPER,           // pushes the player by `param` pixels
  ROLE_CRATE,            // pushed by the player, falls
};

// How the sprite's cell on the item sheet is found.
enum SpriteRule {
  SPRITE_PLAIN,     // column = variant, row = category
  SPRITE_ARROW,     // animated by `counter` over four rows
  SPRITE_LAUNCHER,  // the fire timer picks one of four rows
};

struct KindRule {
  int32_t first;  // kinds first..last
  int32_t last;
  ObjectRole role;
  SpriteRule sprite;
  int32_t param;
  int32_t groupBase;
};

// Every kind with a look or a behaviour of its own. Categories 2..6 also
// turn with their group (the group step), whatever their row says; a kind
// found nowhere is drawn as a plain cell and does nothing else.
constexpr KindRule KIND_RULES[] = {
    {1, 1, ROLE_NONE, SPRITE_PLAIN, 0, 0},      // start marker (map viewer)
    {101, 104, ROLE_NONE, SPRITE_PLAIN, 0, 0},  // anchors: the pivots of groups 1..4
    {201, 204, ROLE_NONE, SPRITE_PLAIN, 0, 0},  // platforms: stood on from above
    {301, 304, ROLE_NONE, SPRITE_PLAIN, 0, 0},  // blocks: solid
    {401, 404, ROLE_NONE, SPRITE_PLAIN, 0, 0},  // carriers: take their enemy along
    {501, 504, ROLE_STICKY, SPRITE_PLAIN, 0, 0},
    {601, 604, ROLE_CRUSHER, SPRITE_PLAIN, 0, 0},
    {605, 612, ROLE_NONE, SPRITE_PLAIN, 0, 0},  // only turn with their group
    {205, 208, ROLE_ARROW, SPRITE_ARROW, 0, 0},
    {305, 308, ROLE_ARROW, SPRITE_ARROW, 90, 0},
    {405, 408, ROLE_ARROW, SPRITE_ARROW, 180, 0},
    {505, 508, ROLE_ARROW, SPRITE_ARROW, 270, 0},
    {209, 212, ROLE_LAUNCHER, SPRITE_LAUNCHER, 0, 0},
    {309, 312, ROLE_LAUNCHER, SPRITE_LAUNCHER, 90, 0},
    {409, 412, ROLE_LAUNCHER, SPRITE_LAUNCHER, 180, 0},
    {509, 512, ROLE_LAUNCHER, SPRITE_LAUNCHER, 270, 0},
    {700, 799, ROLE_FLOOR_SWITCH, SPRITE_PLAIN, 0, 0},  // channel = variant
    {800, 899, ROLE_CLOSED_GATE, SPRITE_PLAIN, 0, 0},   // solid
    {900, 999, ROLE_OPEN_GATE, SPRITE_PLAIN, 0, 0},
    {1001, 1001, ROLE_ROTATION_SWITCH, SPRITE_PLAIN, 270, 0},
    {1002, 1002, ROLE_ROTATION_SWITCH, SPRITE_PLAIN, 90, 0},
    {1003, 1003, ROLE_SPRING, SPRITE_PLAIN, 0, 0},
    {1004, 1004, ROLE_BUMPER, SPRITE_PLAIN, 20, 0},
    {1006, 1006, ROLE_BUMPER, SPRITE_PLAIN, -20, 0},
    {1007, 1007, ROLE_CRATE, SPRITE_PLAIN, 0, 0},
    {1008, 1011, ROLE_ARROW_SWITCH, SPRITE_PLAIN, 270, 7},   // groups 1..4
    {1012, 1015, ROLE_ARROW_SWITCH, SPRITE_PLAIN, 90, 11},  // groups 1..4
};

constexpr KindRule NO_RULE = {0, 0, ROLE_NONE, SPRITE_PLAIN, 0, 0};

const KindRule& SearchRule(int32_t kind) {
  for (const KindRule& r : KIND_RULES) {
    if (kind >= r.first && kind <= r.last) {
      return r;
    }
  }
  return NO_RULE;
}

// The first rule of every kind below 1100, looked up once (every object asks
// every frame); other kinds are searched.
constexpr int32_t LISTED_KINDS = 1100;

const KindRule& RuleFor(int32_t kind) {
  static const KindRule* byKind[LISTED_KINDS];
  if (kind < 0 || kind >= LISTED_KINDS) {
    return SearchRule(kind);
  }
  if (byKind[0] == nullptr) {
    for (int32_t k = 0; k < LISTED_KINDS; ++k) {
      byKind[k] = &SearchRule(k);
    }
  }
  return *byKind[kind];
}

bool Playing() { return StageState == STAGE_PLAY; }

// The player's body against the object's square shrunk by `inset` on every
// side: 0 is the outer box, 5 the contact box, 10 the inner box.
bool PlayerTouches(const ObjectRecord& o, int inset) {
  const long long ox = o.x;
  const long long oy = o.y;
  const long long px = player.x;
  const long long py = player.y;
  return Playing() && ox + inset <= px + PLAYER_RIGHT && px + PLAYER_LEFT < ox + 32 - inset &&
         oy + inset < py + 22 && py + 5 < oy + 32 - inset;
}
constexpr int OUTER_BOX = 0;
constexpr int CONTACT_BOX = 5;
constexpr int INNER_BOX = 10;

// A shot's whole-pixel box (sx, sy) against the object's square: the shot's
// square shrunk by `inset` overlaps the object.
bool ShotOverlaps(const ObjectRecord& o, const ActorRecord& s, int inset) {
  const long long ox = o.x;
  const long long oy = o.y;
  const long long sx = ShotPixelX(s);
  const long long sy = ShotPixelY(s);
  return ox < sx + 32 - inset && sx + inset < ox + 32 && oy < sy + 32 - inset &&
         sy + inset < oy + 32;
}

bool ShotCentreInside(const ObjectRecord& o, const ActorRecord& s) {
  const long long cx = ShotPixelX(s) + 16LL;
  const long long cy = ShotPixelY(s) + 16LL;
  return o.x < cx && cx < o.x + 32LL && o.y < cy && cy < o.y + 32LL;
}

bool ObjectsOverlap(const ObjectRecord& a, const ObjectRecord& b) {
  return a.x < b.x + 32LL && b.x < a.x + 32LL && a.y < b.y + 32LL && b.y < a.y + 32LL;
}

void DrawObject(const ObjectRecord& o, const KindRule& rule) {
  if (!DrawingOn()) {
    return;
  }
  const long long top = static_cast<long long>(MAP_PIXEL_HEIGHT) - o.y;
  if (o.x < cameraX - 32LL || o.x > cameraX + 672LL || top < cameraY - 32LL ||
      top > cameraY + 512LL) {
    return;
  }
  const long long category = o.kind / 100;
  const long long variant = o.kind % 100;
  long long column = variant;
  long long row = category;
  if (rule.sprite == SPRITE_ARROW) {
    column = variant + 4 * category - 12;
    row = o.counter / 10 + 11;
  } else if (rule.sprite == SPRITE_LAUNCHER) {
    column = variant + 4 * category - 16;
    row = o.counter / 50 + 15;
  }
  DrawImagePart(ITEM_IMAGE, ClampToInt32(o.x - static_cast<long long>(cameraX)),
                ClampToInt32(top - 32 - cameraY), ClampToInt32(32 * column),
                ClampToInt32(32 * row), 32, 32);
}

void Bounce(const KindRule& rule) {
  PlaySe(SE_JUMP);
  if (rule.role == ROLE_SPRING) {
    player.state = PLAYER_AIR;
    player.animFrame = 0;
    player.animTick = 0;
    player.vLevel = SPRING_VLEVEL;
    player.fallTick = 0;
  } else {
    player.pushX = rule.param;
  }
}

// Rotation and arrow switches: the player or any shot presses; one action per
// press, and the switch must be let go before it acts again.
void PressSwitch(ObjectRecord& o, const KindRule& rule) {
  bool pressed = false;
  const auto press = [&o, &rule, &pressed] {
    pressed = true;
    if (o.counter != 0) {
      return;
    }
    o.counter = 1;
    PlaySe(SE_SWITCH);
    if (rule.role == ROLE_ROTATION_SWITCH) {
      RotateLinkedObjects(rule.param);
    } else {
      TurnArrows(rule.param, o.kind % 100 - rule.groupBase);
    }
  };
  if (PlayerTouches(o, INNER_BOX)) {
    press();
  }
  for (const ActorRecord& s : ShotPool) {
    if (s[shot::active] == 1 && ShotCentreInside(o, s)) {
      press();
    }
  }
  if (!pressed) {
    o.counter = 0;
  }
}

void TurnShots(ObjectRecord& o, int32_t direction) {
  o.counter = o.counter >= ARROW_CYCLE - 1 ? 0 : o.counter + 1;
  for (ActorRecord& s : ShotPool) {
    const int32_t kind = s[shot::kind];
    if (s[shot::active] != 1 || (kind != SHOT_FLYING && kind != SHOT_BULLET) ||
        !ShotOverlaps(o, s, 14)) {
      continue;
    }
    // Aligned with the arrow across the new direction of travel.
    if (direction == 0 || direction == 180) {
      s[shot::x] = ToFixed16(o.x);
    } else {
      s[shot::y] = ToFixed16(o.y);
    }
    s[shot::vx] = SinDeg(direction) * ARROW_SPEED;
    s[shot::vy] = CosDeg(direction) * ARROW_SPEED;
  }
}

void CatchShots(const ObjectRecord& o) {
  for (ActorRecord& s : ShotPool) {
    if (s[shot::active] != 1 || !ShotOverlaps(o, s, 0)) {
      continue;
    }
    if (s[shot::kind] == SHOT_FLYING) {
      StickShot(s, (ShotPixelX(s) + 16) / 32, (ShotPixelY(s) + 16) / 32);
    } else if (s[shot::kind] == SHOT_BULLET) {
      s[shot::active] = 0;
    }
  }
}

void CrushShots(const ObjectRecord& o) {
  for (ActorRecord& s : ShotPool) {
    const int32_t kind = s[shot::kind];
    if (s[shot::active] != 1 || kind < SHOT_FLYING || kind > SHOT_BULLET ||
        !ShotOverlaps(o, s, 0)) {
      continue;
    }
    s[shot::active] = 0;
    SpawnShot(ShotPixelX(s), ShotPixelY(s), SHOT_BURST, 0);
  }
}

// At rest: no anchor, or standing on its place in the group.
bool AtRest(const ObjectRecord& o) {
  if (o.anchor < 0 || o.anchor >= OBJECT_COUNT) {
    return true;
  }
  const ObjectRecord& a = ObjectPool[o.anchor];
  return o.x == Wrap32(static_cast<long long>(a.x) + o.offsetX) &&
         o.y == Wrap32(static_cast<long long>(a.y) + o.offsetY);
}

void RunLauncher(ObjectRecord& o, int32_t direction) {
  if (ConfigBlock[cfg::viewerMode] == 0) {
    o.counter += 1;
  }
  if (o.counter <= LAUNCH_PERIOD - 1) {
    return;
  }
  o.counter = 0;
  // A launcher on the move loses this shot.
  if (AtRest(o)) {
    PlaySe(SE_THROW);
    SpawnShot(o.x, o.y, SHOT_BULLET, direction);
  }
}

bool FloorSwitchPressed(const ObjectRecord& o) {
  if (PlayerTouches(o, OUTER_BOX)) {
    return true;
  }
  for (const ObjectRecord& other : ObjectPool) {
    if (other.active == 1 && (other.kind == 1007 || IsGroupedKind(other.kind)) &&
        ObjectsOverlap(o, other)) {
      return true;
    }
  }
  for (const ActorRecord& s : ShotPool) {
    if (s[shot::active] == 1 && ShotOverlaps(o, s, 2)) {
      return true;
    }
  }
  return false;
}

// `signal` is 1 from the switch's turn in the frame of a press to its turn in
// the next frame, so every gate sees exactly one pulse per press whether it
// comes before or after the switch in record order.
void RunFloorSwitch(ObjectRecord& o) {
  int32_t& signal = SwitchSignal(o);
  if (!FloorSwitchPressed(o)) {
    o.counter = 0;
    signal = 0;
  } else if (o.counter == 0) {
    o.counter = 1;
    if (signal == 0) {
      PlaySe(SE_SWITCH);
      signal = 1;
    }
  } else {
    signal = 0;
  }
}

void RunGate(ObjectRecord& o, ObjectRole role) {
  const int32_t channel = o.kind % 100;
  for (ObjectRecord& s : ObjectPool) {
    if (s.active == 1 && s.kind / 100 == 7 && s.kind % 100 == channel &&
        SwitchSignal(s) != 0) {
      o.kind = (role == ROLE_CLOSED_GATE ? 900 : 800) + channel;
      return;
    }
  }
}

// The part of the pass that runs only while the world moves.
void Behave(int32_t i, const KindRule& rule) {
  ObjectRecord& o = ObjectPool[i];
  if (IsGroupedKind(o.kind)) {
    StepGroupedObject(i);
  }
  switch (rule.role) {
    case ROLE_ARROW:
      TurnShots(o, rule.param);
      break;
    case ROLE_STICKY:
      CatchShots(o);
      break;
    case ROLE_CRUSHER:
      CrushShots(o);
      break;
    case ROLE_LAUNCHER:
      RunLauncher(o, rule.param);
      break;
    case ROLE_FLOOR_SWITCH:
      RunFloorSwitch(o);
      break;
    case ROLE_CLOSED_GATE:
    case ROLE_OPEN_GATE:
      RunGate(o, rule.role);
      break;
    case ROLE_CRATE:
      if (ConfigBlock[cfg::viewerMode] == 0) {
        UpdateCrate(i);
      }
      break;
    default:
      break;
  }
}

}  // namespace

bool IsGroupedKind(int32_t kind) {
  const int32_t category = kind / 100;
  return category >= 2 && category <= 6;
}

void UpdateMapObjects() {
  const bool worldMoves = StageState == STAGE_PLAY || StageState == STAGE_VIEWER;
  for (int32_t i = 0; i < OBJECT_COUNT; ++i) {
    ObjectRecord& o = ObjectPool[i];
    if (o.active != 1) {
      continue;
    }
    const KindRule& rule = RuleFor(o.kind);
    DrawObject(o, rule);
    if (rule.role == ROLE_CRATE && PlayerTouches(o, OUTER_BOX)) {
      PushCrate(i);
    }
    // Springs and bumpers act on every frame of contact.
    if ((rule.role == ROLE_SPRING || rule.role == ROLE_BUMPER) &&
        PlayerTouches(o, CONTACT_BOX)) {
      Bounce(rule);
    }
    // A pause leaves a held switch held, so resuming does not press it again.
    if ((rule.role == ROLE_ROTATION_SWITCH || rule.role == ROLE_ARROW_SWITCH) &&
        StageState != STAGE_PAUSE) {
      PressSwitch(o, rule);
    }
    if (worldMoves) {
      Behave(i, rule);
    }
  }
}

}  // namespace vek
