// Which loop runs each scene number. A number without a loop ends the
// dispatcher, like SCENE_QUIT does.
#include "core/runtime.h"
#include "scenes/scenes.h"
#include "stage/stage.h"

namespace vek {

SceneLoop SceneLoopFor(int32_t id) {
  static const SceneLoop LOOPS[8] = {
      nullptr,        // SCENE_QUIT
      nullptr,        // SCENE_TITLE
      StageSceneLoop, // SCENE_STAGE
      nullptr,        // SCENE_OPTION
      nullptr,        // SCENE_ENDING
      LogoSceneLoop,  // SCENE_LOGO
      StageSceneLoop, // SCENE_STAGE_SELECT
      nullptr,        // SCENE_DEMO
  };
  return (id >= 1 && id <= 7) ? LOOPS[id] : nullptr;
}

}  // namespace vek
