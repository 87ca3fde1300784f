// The landing-dust and spark pools. Effects only show: nothing in play reads
// them, which is why the sparks alone may take a random start angle.
#include <cstdlib>

#include "core/image.h"
#include "stage/stage.h"

namespace vek {

ActorRecord DustPool[DUST_COUNT];
ActorRecord SparkPool[SPARK_COUNT];

namespace {

constexpr int EFFECT_IMAGE = 5;
constexpr int SPARKS_PER_RING = 20;
constexpr int SPARK_SPEED = 2;

ActorRecord* FirstFree(ActorRecord* pool, int count, int activeWord) {
  for (int i = 0; i < count; ++i) {
    if (pool[i][activeWord] == 0) {
      return &pool[i];
    }
  }
  return nullptr;
}

// Screen position of a 32 x 32 picture at a world position.
void DrawEffect(long long x, long long y, int srcX, int srcY) {
  DrawImagePart(EFFECT_IMAGE, ClampToInt32(x - cameraX),
                ClampToInt32(MAP_PIXEL_HEIGHT - y - 32 - cameraY), srcX, srcY, 32, 32);
}

}  // namespace

void SpawnDust(int32_t x, int32_t y) {
  ActorRecord* r = FirstFree(DustPool, DUST_COUNT, dust::active);
  if (r == nullptr) {
    return;
  }
  (*r)[dust::active] = 1;
  (*r)[dust::x] = x;
  (*r)[dust::y] = y;
  (*r)[dust::tick] = 0;
  (*r)[dust::frame] = 0;
}

void SpawnSparks(int32_t x, int32_t y, int32_t style) {
  const int32_t start = std::rand() % 360;
  for (int n = 0; n < SPARKS_PER_RING; ++n) {
    ActorRecord* r = FirstFree(SparkPool, SPARK_COUNT, spark::active);
    if (r == nullptr) {
      continue;  // this spark is dropped
    }
    const int32_t a = start + (n * 360) / SPARKS_PER_RING;
    ActorRecord& s = *r;
    s[spark::vx] = SinDeg(a) * SPARK_SPEED;
    s[spark::vy] = CosDeg(a) * SPARK_SPEED;
    s[spark::active] = 1;
    s[3] = 1;
    s[spark::frame] = 0;
    s[spark::x] = ToFixed16(x);
    s[spark::y] = ToFixed16(y);
    s[spark::tick] = 0;
    s[spark::period] = 10;
    s[spark::style] = style;
  }
}

// A puff: four pictures of five frames.
void DrawDust() {
  for (ActorRecord& d : DustPool) {
    if (d[dust::active] == 0) {
      continue;
    }
    DrawEffect(d[dust::x], d[dust::y], ClampToInt32(128 + 32LL * d[dust::frame]), 0);
    d[dust::tick] += 1;
    if (d[dust::tick] > 4) {
      d[dust::tick] = 0;
      d[dust::frame] += 1;
      if (d[dust::frame] > 3) {
        d[dust::frame] = 0;
        d[dust::active] = 0;
      }
    }
  }
}

// A spark: eight pictures of four frames, drawn before it moves.
void DrawSparks() {
  for (ActorRecord& s : SparkPool) {
    if (s[spark::active] == 0) {
      continue;
    }
    DrawEffect(s[spark::x] >> 16, s[spark::y] >> 16, ClampToInt32(32LL * s[spark::frame]), 32);
    s[spark::x] = Wrap32(static_cast<long long>(s[spark::x]) + s[spark::vx]);
    s[spark::y] = Wrap32(static_cast<long long>(s[spark::y]) + s[spark::vy]);
    s[spark::tick] += 1;
    if (s[spark::tick] > 3) {
      s[spark::tick] = 0;
      s[spark::frame] += 1;
      if (s[spark::frame] > 7) {
        s[spark::active] = 0;
      }
    }
  }
}

}  // namespace vek
