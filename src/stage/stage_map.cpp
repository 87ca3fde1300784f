// Map layers: loading the four files of a stage, the cell lookups, the shot
// point query, and placing the objects and enemies of the spawn layers.
#include <cstdio>
#include <cstring>

#include "core/bounds.h"
#include "core/files.h"
#include "stage/stage.h"

namespace vek {

int32_t layer1[LAYER_WORDS];
int32_t layer2[LAYER_WORDS];
int32_t spawnLayer[LAYER_WORDS];
int32_t mapHeader[HEADER_WORDS];

int LoadLayer(int32_t* layer, const char* format, long long a, long long b) {
  char path[1024];
  std::snprintf(path, sizeof path, format, static_cast<long long>(worldNo), a, b);
  std::memset(layer, 0, LAYER_BYTES);
  const int result = ReadFileWords(path, layer, LAYER_WORDS);
  // Past the last stage of a set there are no maps: that is how the set ends.
  if (result != 0 && b >= 1 && b <= STAGE_COUNT) {
    ReportFileProblem(path, "stage map missing");
  }
  return result;
}

int LoadLayer1(int32_t stage) {
  const int result = LoadLayer(layer1, "data/%lld/%lld_%lld.map", 1, stage);
  for (int i = 0; i < HEADER_WORDS; ++i) {
    mapHeader[i] = layer1[MAP_CELLS + i];
  }
  return result;
}

namespace {

// Columns left to right, and within a column the file rows top to bottom.
template <typename Spawn>
void ScanSpawnLayer(Spawn spawn) {
  for (int k = 0; k < MAP_WIDTH; ++k) {
    for (int r = 0; r < MAP_HEIGHT; ++r) {
      spawn(spawnLayer[r * MAP_WIDTH + k], CELL_SIZE * k, CELL_SIZE * (MAP_HEIGHT - 1 - r));
    }
  }
}

}  // namespace

void LoadSpawnLayers(int32_t stage) {
  LoadLayer(layer2, "data/%lld/%lld_%lld.map", 2, stage);
  LoadLayer(spawnLayer, "data/%lld/i%lld_%lld.map", 1, stage);
  ScanSpawnLayer([](int32_t v, int32_t x, int32_t y) {
    // Kind 1 is the start marker, placed only by the map viewer.
    if (v != 0 && v != 1) {
      SpawnMapObject(v, x, y);
    }
  });
  LoadLayer(spawnLayer, "data/%lld/e%lld_%lld.map", 1, stage);
  ScanSpawnLayer([](int32_t v, int32_t x, int32_t y) {
    if (v != 0) {
      SpawnEnemy(v, x, y);
    }
  });
}

int32_t Layer1Word(long long index) { return ReadAt(layer1, index); }

int32_t MapCell(long long column, long long row) {
  if (column < 0 || column >= MAP_WIDTH || row < 0 || row >= MAP_HEIGHT) {
    return 0;
  }
  return layer1[row * MAP_WIDTH + column];
}

int32_t TileAt(int32_t px, int32_t py) {
  if (px < 0 || px > 640) {
    return 0;
  }
  const long long column = px / CELL_SIZE;
  long long row = 74 - py / CELL_SIZE;
  if (row < 0) {
    row = 0;
  }
  // Below the map the header words are read as they stand; past the end of
  // the layer nothing is there.
  int32_t v = Layer1Word(row * MAP_WIDTH + column);
  // The cheap position tests first: most objects and blocks are elsewhere.
  for (const ObjectRecord& o : ObjectPool) {
    const long long ox = o.x;
    const long long oy = o.y;
    if (!(ox < px && px < ox + 31 && oy < py && py < oy + 32) || o.active == 0) {
      continue;
    }
    const int32_t category = o.kind / 100;
    const int32_t variant = o.kind % 100;
    if ((category == 3 && variant >= 1 && variant <= 4) || category == 8 || o.kind == 1007) {
      v = 101;
    }
  }
  for (const ActorRecord& s : ShotPool) {
    const long long bx = s[shot::x] >> 16;
    const long long by = s[shot::y] >> 16;
    if (bx < px && px < bx + 32 && by < py && py < by + 32 && s[shot::active] == 1 &&
        s[shot::kind] == SHOT_STUCK) {
      return 101;
    }
  }
  return v;
}

// ---- Map-object pool -------------------------------------------------------

ObjectRecord ObjectPool[OBJECT_COUNT];

void SpawnMapObject(int32_t code, int32_t x, int32_t y) {
  const int32_t category = code / 100;
  int found = -1;
  if (category == 5) {
    for (int i = 0; i < OBJECT_COUNT; ++i) {
      if (ObjectPool[i].active == 0) {
        found = i;
        break;
      }
    }
  } else {
    // Counting down, and never record 0: that one is left to category 5.
    for (int i = OBJECT_COUNT - 1; i >= 1; --i) {
      if (ObjectPool[i].active == 0) {
        found = i;
        break;
      }
    }
  }
  if (found < 0) {
    return;
  }
  ObjectRecord& o = ObjectPool[found];
  o.active = 1;
  o.x = x;
  o.y = y;
  o.kind = code;
  o.offsetX = 0;
  o.offsetY = 0;
  o.steps = 0;
  o.anchor = -1;
  o.stepX = 0;
  o.stepY = 0;
  o.rider = -1;
  if (category != 5) {
    o.counter = 0;
  }
}

namespace {

bool SolidForTiles(int32_t kind) {
  const int32_t category = kind / 100;
  const int32_t variant = kind % 100;
  return (category == 3 && variant >= 1 && variant <= 4) || category == 8 || kind == 1007;
}

}  // namespace

TileLine::TileLine(bool vertical, int32_t fixed) : vertical_(vertical) {
  static_assert(sizeof objects_ / sizeof objects_[0] == OBJECT_COUNT, "one entry an object");
  static_assert(sizeof blocks_ / sizeof blocks_[0] == SHOT_COUNT, "one entry a shot");
  const long long f = fixed;
  for (int i = 0; i < OBJECT_COUNT; ++i) {
    const ObjectRecord& o = ObjectPool[i];
    const long long lo = vertical ? o.x : o.y;
    const long long hi = lo + (vertical ? 31 : 32);
    if (lo < f && f < hi && o.active != 0 && SolidForTiles(o.kind)) {
      objects_[objectCount_++] = i;
    }
  }
  for (int i = 0; i < SHOT_COUNT; ++i) {
    const ActorRecord& s = ShotPool[i];
    const long long lo = (vertical ? s[shot::x] : s[shot::y]) >> 16;
    if (lo < f && f < lo + 32 && s[shot::active] == 1 && s[shot::kind] == SHOT_STUCK) {
      blocks_[blockCount_++] = i;
    }
  }
}

int32_t TileLine::At(int32_t px, int32_t py) const {
  if (px < 0 || px > 640) {
    return 0;
  }
  long long row = 74 - py / CELL_SIZE;
  if (row < 0) {
    row = 0;
  }
  const long long p = vertical_ ? py : px;
  for (int n = 0; n < objectCount_; ++n) {
    const ObjectRecord& o = ObjectPool[objects_[n]];
    const long long lo = vertical_ ? o.y : o.x;
    if (lo < p && p < lo + (vertical_ ? 32 : 31)) {
      return 101;
    }
  }
  for (int n = 0; n < blockCount_; ++n) {
    const ActorRecord& s = ShotPool[blocks_[n]];
    const long long lo = (vertical_ ? s[shot::y] : s[shot::x]) >> 16;
    if (lo < p && p < lo + 32) {
      return 101;
    }
  }
  return Layer1Word(row * MAP_WIDTH + px / CELL_SIZE);
}

}  // namespace vek
