// Which loop runs each scene number. A number without a loop ends the
// dispatcher, like SCENE_QUIT does.
#include "core/runtime.h"
#include "scenes/scenes.h"
#include "stage/stage.h"

namespace vek {

SceneLoop SceneLoopFor(int32_t id) {
  static const SceneLoop LOOPS[8] = {
      nullptr,               // SCENE_QUIT
      TitleSceneLoop,        // SCENE_TITLE
      StageSceneLoop,        // SCENE_STAGE
      OptionSceneLoop,       // SCENE_OPTION
      EndingSceneLoop,       // SCENE_ENDING
      LogoSceneLoop,         // SCENE_LOGO
      StageSelectSceneLoop,  // SCENE_STAGE_SELECT
      DemoSceneLoop,         // SCENE_DEMO
  };
  return (id >= 1 && id <= 7) ? LOOPS[id] : nullptr;
}

}  // namespace vek
