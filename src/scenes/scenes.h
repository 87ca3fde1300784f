// The menu and interlude scenes, each run by the dispatcher as one loop.
#pragma once

namespace vek {

void LogoSceneLoop();

}  // namespace vek
