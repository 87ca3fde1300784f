#include "core/runtime.h"

#include <SDL.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>

#include "core/audio.h"
#include "core/config.h"
#include "core/frame.h"
#include "core/image.h"
#include "core/input.h"
#include "core/trace.h"
#include "platform/platform.h"

namespace vek {

int32_t SceneId = SCENE_QUIT;
SDL_Surface* screen = nullptr;
const char* MENU_DIR = "/usr/gp2x";
const char* MENU_PROGRAM = "/usr/gp2x/gp2xmenu";

int GameMain() {
#ifdef __GLIBC__
  // Scenes load and free screen-sized pictures. A fixed threshold keeps every
  // large block in a mapping of its own, given back when it is freed; glibc's
  // sliding threshold would move such blocks into the heap after the first
  // free, where the space stays with the process.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    std::fprintf(stderr, "vek: cannot start the video: %s\n", SDL_GetError());
    return 1;
  }
  LoadSettings();
  ConfigBlock[cfg::displayScale] = 1;
  screen = OpenScreen();
  if (screen != nullptr) {
    SDL_Rect clip;
    clip.x = 0;
    clip.y = 0;
    clip.w = static_cast<Uint16>(640 * ConfigBlock[cfg::displayScale]);
    clip.h = static_cast<Uint16>(480 * ConfigBlock[cfg::displayScale]);
    SDL_SetClipRect(screen, &clip);
  }
  if (screen == nullptr) {
    std::fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
    return 1;
  }
  SDL_WM_SetCaption("vek", "");
  SDL_ShowCursor(0);
  InitFramework();
  LoadSounds();
  RunScenes();
  Shutdown();
  return 0;
}

void InitFramework() {
  lastFrameTick = 0;
  FreeAllImages();
  InitInput();
  OpenAudio();
}

void RunScenes() {
  for (;;) {
    const int32_t id = SceneId;
    const SceneLoop loop = SceneLoopFor(id);
    if (loop == nullptr) {
      return;
    }
    Trace("scene %d", id);
    loop();
  }
}

void Shutdown() {
  StopMusic(0);
  StopAllSe();
  CloseAudio();
  WriteConfig("save/config");
  CloseJoystick();
  CloseScreen();
  SDL_Quit();
  screen = nullptr;
  TraceFlush();
  std::fflush(stdout);
  // Hand the console back to its menu program; on a machine without it both
  // calls fail and the program simply ends.
  if (chdir(MENU_DIR) != 0) {
    // No menu folder: execl below fails the same way.
  }
  execl(MENU_PROGRAM, MENU_PROGRAM, static_cast<char*>(nullptr));
}

void RunSceneLoop(const SceneHooks& scene) {
  scene.init();
  while (*scene.running != 0) {
    scene.update();
    scene.draw();
    if (scene.presentBeforeWait) {
      PresentFrame();
      WaitFrame();
    } else {
      WaitFrame();
      PresentFrame();
    }
    if (CheckSystemKeys() == 0) {
      *scene.running = 0;
    }
  }
  scene.exit();
}

}  // namespace vek
