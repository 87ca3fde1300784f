// The progress files: what the stage scene reads at start and writes at every
// exit, so that the next run of the scene (or a menu) knows where play stands.
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "stage/stage.h"

namespace vek {

void LoadStageProgress() {
  ClearWorkBlock();
  ReadWorkBlock("save/work.sav");
  std::memcpy(stageWork, WorkBlock, sizeof stageWork);
  static_assert(TARGET_WORDS == CONFIG_WORDS, "the target table is a block");
  ReadTargetTable(targets);
  std::memset(itemWork, 0, sizeof itemWork);
}

void SaveStageProgress() {
  WriteConfig("save/config");

  ClearWorkBlock();
  stageWork[work::savedX] = player.x;
  stageWork[work::savedY] = player.y;
  stageWork[work::worldNo] = worldNo;
  stageWork[work::savedFacing] = player.faceLeft;
  stageWork[work::savedLife] = player.life;
  std::memcpy(WorkBlock, stageWork, sizeof stageWork);
  WriteWorkBlock("save/work.sav");

  ClearWorkBlock();
  std::memcpy(WorkBlock, itemWork, sizeof itemWork);
  WriteWorkBlock("save/item_wk.sav");
}

}  // namespace vek
