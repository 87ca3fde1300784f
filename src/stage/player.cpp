// The player's frame: clock and input log, walking, pushes, walls, throws,
// jumps, the pause key and the edges; and the stepped-gravity vertical step.
#include "core/audio.h"
#include "core/config.h"
#include "core/input.h"
#include "stage/stage.h"

namespace vek {

namespace {

// The six inputs of a frame, from the keys or from the replay log.
struct PlayerInputs {
  bool left;
  bool right;
  bool up;
  bool down;
  bool attack;
  bool jump;
};

PlayerInputs ReadPlayerInputs() {
  if (ConfigBlock[cfg::replayPlayback] == 1) {
    return {replayButtons[0] == 1, replayButtons[1] == 1, replayButtons[2] == 1,
            replayButtons[3] == 1, replayButtons[4] == 1, replayButtons[6] == 1};
  }
  const bool upJump = ConfigBlock[cfg::upJumps] == 1 && KeyPressed(KEY_UP) != 0;
  return {KeyHeld(KEY_LEFT) != 0, KeyHeld(KEY_RIGHT) != 0,  KeyHeld(KEY_UP) != 0,
          KeyHeld(KEY_DOWN) != 0, KeyHeld(KEY_ATTACK) != 0, KeyPressed(KEY_JUMP) != 0 || upJump};
}

void ResetAnimation() {
  player.animTick = 0;
  player.animFrame = 0;
}

int32_t Add(int32_t a, long long b) { return ClampToInt32(static_cast<long long>(a) + b); }

// Foot columns and the row under the feet (5 px below the bottom edge).
struct FootProbe {
  long long left;
  long long right;
  long long row;
};

FootProbe Feet() {
  const long long x = player.x;
  return {(x + PLAYER_LEFT) / 32, (x + PLAYER_RIGHT) / 32,
          75 - (static_cast<long long>(player.y) + 27) / 32};
}

template <typename CellClass>
bool FootOn(const FootProbe& f, CellClass isClass) {
  return isClass(MapCell(f.left, f.row)) || isClass(MapCell(f.right, f.row));
}

// A landing on the map is silent once the player is down; one on an object
// or block always sounds.
void Land(int32_t y, bool onMap) {
  player.y = y;
  player.vLevel = VLEVEL_GROUNDED;
  SpawnDust(player.x, player.y);
  if (!onMap || player.life > 0) {
    PlaySe(SE_LANDING);
  }
  if (player.state != PLAYER_DEAD) {
    player.state = PLAYER_STAND;
    player.animFrame = 0;
  }
}

void Walk(int32_t step) {
  if (player.state == PLAYER_STAND) {
    // The first frame only turns into a walk; moving starts on the next.
    player.state = PLAYER_WALK;
    ResetAnimation();
  } else if (player.state == PLAYER_WALK || player.state == PLAYER_AIR) {
    player.x = Add(player.x, step);
  }
}

void TakeEdges() {
  const bool locked = stageWork[work::areaExitLock] == 1;
  if (player.x < 0) {
    player.x = 0;
    if (!locked && player.y <= 460 && mapHeader[hdr::leftExit] == 1) {
      EnterNeighbourArea(2, mapHeader[hdr::leftTarget]);
    }
  }
  if (player.x > 640 - PLAYER_WIDTH) {
    player.x = 608;
    // The right exit compares the pixel y with the row count, as it always has.
    if (!locked && player.y <= MAP_HEIGHT && mapHeader[hdr::rightExit] == 1) {
      EnterNeighbourArea(3, mapHeader[hdr::rightTarget]);
    }
  }
  if (player.y <= 0 && !locked && mapHeader[hdr::bottomExit] == 1) {
    EnterNeighbourArea(1, mapHeader[hdr::bottomTarget]);
  }
  if (player.y >= MAP_PIXEL_HEIGHT - PLAYER_HEIGHT && !locked && mapHeader[hdr::topExit] == 1) {
    EnterNeighbourArea(0, mapHeader[hdr::topTarget]);
  }
}

}  // namespace

void AdvanceStageClock() {
  StageClock& c = stageClock;
  if (++c.frames < 60) {
    return;
  }
  c.frames = 0;
  if (++c.seconds < 60) {
    return;
  }
  c.seconds = 0;
  c.minutes = c.minutes >= 59 ? 10 : c.minutes + 1;
}

void UpdatePlayer() {
  AdvanceStageClock();
  StepReplay();
  const PlayerInputs in = ReadPlayerInputs();

  player.invincible = player.invincible > 0 ? player.invincible - 1 : 0;
  UpdatePlayerFall();
  const int32_t surface = SurfaceUnderPlayer();
  if (surface != -1 && player.vLevel == VLEVEL_GROUNDED) {
    player.y = surface;  // riding a support object or stuck block
  }
  const int32_t oldX = player.x;

  int32_t side = 0;
  if (in.left) {
    player.faceLeft = 1;
    Walk(-WALK_STEP);
    player.throwAngle = 270;
    side = FindStuckBlockAt(Add(player.x, -10), Add(player.y, 16));
    if (side != -1) {
      player.blockSide = 3;
    }
  } else if (in.right) {
    player.faceLeft = 0;
    Walk(WALK_STEP);
    player.throwAngle = 90;
    side = FindStuckBlockAt(Add(player.x, PLAYER_RIGHT + 10), Add(player.y, 16));
    if (side != -1) {
      player.blockSide = 1;
    }
  } else {
    if (player.state == PLAYER_WALK) {
      player.state = PLAYER_STAND;
      ResetAnimation();
    }
    side = -1;
  }
  if (in.up) {
    player.blockSide =
        FindStuckBlockAt(Add(player.x, 16), Add(player.y, PLAYER_HEIGHT + 10)) != -1 ? 4 : 0;
  } else if (in.down) {
    player.blockSide = FindStuckBlockAt(Add(player.x, 16), Add(player.y, -10)) != -1 ? 2 : 0;
  } else {
    player.throwAngle = player.faceLeft == 1 ? 270 : 90;
    if (side == -1) {
      player.blockSide = 0;
    }
  }

  if (player.pushX > 0) {
    player.x = Add(player.x, player.pushX);
    player.pushX -= 1;
  } else if (player.pushX < 0) {
    player.x = Add(player.x, player.pushX);
    player.pushX += 1;
  }

  // Two separate tests: a left stop that pushes the player out of a wall to
  // the right must still be checked against a wall on that side.
  if (player.x < oldX) {
    StopAtWallLeft();
  }
  if (player.x > oldX) {
    StopAtWallRight();
  }
  player.moveX = ClampToInt32(static_cast<long long>(player.x) - oldX);

  if (in.attack && player.throwLatch == 0) {
    throwCount += 1;
    PlaySe(SE_THROW);
    SpawnShot(player.x, player.y, SHOT_FLYING, player.throwAngle);
    player.throwLatch = 1;
  }
  if (!in.attack) {
    player.throwLatch = 0;
  }

  if (in.jump && player.vLevel == VLEVEL_GROUNDED) {
    if (SurfaceUnderPlayer() == -1) {
      player.safeX = player.x;
      player.safeY = player.y;
    }
    if (CanJump() != 0) {
      player.state = PLAYER_AIR;
      player.vLevel = JUMP_VLEVEL;
      player.fallTick = 0;
      ResetAnimation();
      PlaySe(SE_JUMP);
    }
  }
  if (throwCount > 999) {
    throwCount = 999;
  }

  // The pause key (or the machine's back key) works from the buttons even
  // during playback.
  if (KeyPressed(KEY_PAUSE) != 0 || BackPressed() != 0) {
    requestedState = STAGE_PAUSE;
  }
  TakeEdges();
}

void UpdatePlayerFall() {
  player.fallTick += 1;
  if (player.fallTick > 9) {
    player.fallTick = 0;
  }

  FootProbe feet = Feet();
  if (player.vLevel == VLEVEL_GROUNDED) {
    if (FootOn(feet, IsFloorCell) && player.y % 32 == 0) {
      return;  // standing
    }
    const int32_t surface = SurfaceUnderPlayer();
    if (surface != -1) {
      player.y = surface;
      return;
    }
    if (player.state == PLAYER_STAND || player.state == PLAYER_WALK) {
      player.state = PLAYER_AIR;
      ResetAnimation();
    }
    player.fallTick = 0;
    player.vLevel = -1;
  } else if (player.state == PLAYER_STAND || player.state == PLAYER_WALK) {
    player.state = PLAYER_AIR;
    ResetAnimation();
  }

  if (player.fallTick == 0) {
    if (player.vLevel >= 1 && player.vLevel <= 4) {
      player.vLevel = -1;
    } else {
      player.vLevel = player.vLevel - 2 < -4 ? -4 : player.vLevel - 2;
    }
  }

  // Move: the speed is the cube of the level, gentler over a buoyant cell.
  feet = Feet();
  const int32_t oldY = player.y;
  const long long level = player.vLevel;
  const long long d = -(level * level * level);
  long long step = d / 20;
  if (FootOn(feet, IsBuoyantCell)) {
    step = player.vLevel <= 0 ? d / 50 : d / 15;
  }
  player.y = Add(player.y, -step);

  if (player.y >= MAP_PIXEL_HEIGHT - PLAYER_HEIGHT) {
    return;
  }
  if (player.vLevel > 0) {
    const long long head = 75 - (static_cast<long long>(player.y) + PLAYER_HEIGHT + 32) / 32;
    const int32_t over = ObjectOverHead();
    if (IsCeilingCell(MapCell(feet.left, head)) || IsCeilingCell(MapCell(feet.right, head))) {
      player.fallTick = 0;
      player.vLevel = -3;
    } else if (over != -1) {
      player.y = over;
      player.vLevel = -3;
      player.fallTick = 0;
    }
  }
  if (player.vLevel <= 0) {
    if (FootOn(feet, IsFloorCell)) {
      Land(ClampToInt32((static_cast<long long>(oldY) + 27) / 32 * 32), true);
    } else {
      const int32_t surface = SurfaceUnderPlayer();
      if (surface != -1) {
        Land(surface, false);
      }
    }
  }

  if (player.y <= FALL_LIMIT && mapHeader[hdr::bottomExit] == 0) {
    if (player.life > 0 && player.invincible == 0) {
      player.invincible = INVINCIBLE_FRAMES;
      player.life -= 1;
    }
    if (player.life <= 0) {
      player.y = FALL_LIMIT;  // held here until the down check ends the attempt
    } else {
      player.x = player.safeX;
      player.y = player.safeY;
      EnterArea(stageNo, player.x, player.y);
    }
  }
}

}  // namespace vek
