// Start-up, the scene dispatcher, the common scene loop and shutdown.
#pragma once

#include <cstdint>

struct SDL_Surface;

namespace vek {

enum SceneNumber : int32_t {
  SCENE_QUIT = 0,
  SCENE_TITLE = 1,
  SCENE_STAGE = 2,
  SCENE_OPTION = 3,
  SCENE_ENDING = 4,
  SCENE_LOGO = 5,
  SCENE_STAGE_SELECT = 6,
  SCENE_DEMO = 7,
};

// The scene to run next; any value outside 1..7 ends the dispatcher.
extern int32_t SceneId;
// The video surface everything draws into; never replaced while running.
extern SDL_Surface* screen;

// Start-up, dispatch and shutdown in order; the process exit status.
// fromTitle: the dispatcher starts at the title instead of the start-up
// pictures (a game run again after a quit).
int GameMain(bool fromTitle = false);
void InitFramework();
void RunScenes();
void Shutdown();

// One scene's parts for the common loop shape: init, then per frame update,
// draw (ending in ReadInput), wait and present (or present and wait), and the
// system keys; then exit.
struct SceneHooks {
  void (*init)();
  void (*update)();
  void (*draw)();
  void (*exit)();
  int* running;
  bool presentBeforeWait;
};
void RunSceneLoop(const SceneHooks& scene);

// The loop that runs scene number id, or nullptr when there is none.
using SceneLoop = void (*)();
SceneLoop SceneLoopFor(int32_t id);

// Where the console menu lives; the shutdown hands over to it.
extern const char* MENU_DIR;
extern const char* MENU_PROGRAM;

}  // namespace vek
