// The enemies: stationary targets caught by touch; the stage is cleared once
// no counted enemy is left. The bonus target counts for nothing and shows
// itself only while exactly one counted enemy remains.
#include <cstring>

#include "core/audio.h"
#include "core/config.h"
#include "core/image.h"
#include "stage/stage.h"

namespace vek {

EnemyRecord EnemyPool[ENEMY_POOL_SIZE];

void SpawnEnemy(int32_t code, int32_t x, int32_t y) {
  for (EnemyRecord& e : EnemyPool) {
    if (e.active != 0) {
      continue;
    }
    std::memset(&e, 0, sizeof e);
    e.active = 1;
    e.posX = x;
    e.posY = y;
    e.kind = code / 100;
    e.variant = code % 100;
    // Record words 5 and up: stored for the record's layout, read by nothing.
    const auto setWord = [&e](int word, int32_t value) { e.words[word - 5] = value; };
    setWord(5, 1);
    setWord(11, code);
    setWord(14, x);
    setWord(15, y);
    setWord(18, 1);
    if (e.kind != ENEMY_KIND_BONUS) {
      countedEnemyPlaced = 1;
    }
    return;
  }
}

namespace {

bool Touches(const EnemyRecord& e, long long size) {
  const long long ex = e.posX;
  const long long ey = e.posY;
  const long long px = player.x;
  const long long py = player.y;
  return ex + 5 < px + PLAYER_RIGHT && px + PLAYER_LEFT < ex + size - 5 && ey + 10 < py + 32 &&
         py + 5 < ey + size - 20;
}

void Catch(EnemyRecord& e) {
  e.active = 0;
  PlaySe(SE_CATCH);
  SpawnSparks(e.posX, e.posY, 0);
  if (e.kind == ENEMY_KIND_BONUS) {
    player.bonusBannerTimer = 180;
  }
  player.cutInTimer = 70;
  player.cutInFrame = 0;
  if (e.kind == ENEMY_KIND_BONUS) {
    bonusTaken = 1;
  }
}

}  // namespace

void UpdateEnemies() {
  // Nothing is caught or cleared while the pause menu is up, and the map
  // viewer only looks: it never clears a stage.
  const bool paused = StageState == STAGE_PAUSE;
  const bool viewing = ConfigBlock[cfg::viewerMode] != 0;
  bool sawCounted = false;
  // Kinds without a size of their own keep the one of the record before.
  long long size = 0;
  for (EnemyRecord& e : EnemyPool) {
    if (e.active != 1) {
      continue;
    }
    if (e.kind != ENEMY_KIND_BONUS) {
      sawCounted = true;
    }
    if (e.kind >= 1 && e.kind <= 6) {
      size = ENEMY_SIZE;
    }
    const long long top = MAP_PIXEL_HEIGHT - static_cast<long long>(e.posY);
    const bool inView = cameraX - size <= e.posX && e.posX <= cameraX + 640 + size &&
                        cameraY - size <= top && top <= cameraY + 480 + size;
    const bool bonusShown = e.kind != ENEMY_KIND_BONUS || enemyCount == 1;
    if (inView && bonusShown) {
      DrawImagePart(40, static_cast<int>(e.posX - cameraX), static_cast<int>(top - size - cameraY),
                    static_cast<int>(static_cast<long long>(e.kind) * 128 - 128),
                    static_cast<int>(static_cast<long long>(e.variant) * size),
                    static_cast<int>(size), static_cast<int>(size));
    }
    if (!paused && !viewing && Touches(e, size) && player.invincible == 0 && bonusShown) {
      Catch(e);
    }
  }
  // An enemy caught in this pass still counted as seen: the clear comes on
  // the next pass.
  if (!sawCounted && !paused && !viewing) {
    StageState = STAGE_CLEAR;
    stageSeq.timer = 0;
  }
}

}  // namespace vek
