// The landing-dust and spark pools.
#include "stage/stage.h"

namespace vek {

ActorRecord DustPool[DUST_COUNT];
ActorRecord SparkPool[SPARK_COUNT];

// The effects come with the map mechanics; they have no influence on play.
void SpawnDust(int32_t /*x*/, int32_t /*y*/) {}

void SpawnSparks(int32_t /*x*/, int32_t /*y*/, int32_t /*style*/) {}

void DrawDust() {}

void DrawSparks() {}

}  // namespace vek
