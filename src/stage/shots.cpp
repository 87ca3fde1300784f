// The shot pool: the player's thrown blocks, bullets and bursts.
#include "stage/stage.h"

namespace vek {

ActorRecord ShotPool[SHOT_COUNT];

// Throwing, flight and sticking come with the map mechanics; until then a
// throw is counted by the player update and leaves the pool empty.
void SpawnShot(int32_t /*x*/, int32_t /*y*/, int32_t /*kind*/, int32_t /*angle*/) {}

void UpdateShots() {}

}  // namespace vek
