// The demo scene: the story pictures before the first stage, read at leisure
// and left with Decide or Cancel. Before the first stage of the other groups
// it hands over to the stage at once.
#include <cstdio>

#include "core/audio.h"
#include "core/config.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "scenes/menu_common.h"
#include "scenes/scenes.h"

namespace vek {

int demoRunning = 0;
int demoTimer = 0;

namespace {

constexpr int SECOND_PICTURE = 300;  // demoTimer at which the second picture shows
constexpr int PICTURES_END = 600;

bool ShowsPictures() {
  const int32_t stage = ConfigBlock[cfg::menuStage];
  return stage >= 1 && stage <= 10;
}

void LeaveForStage() {
  SceneId = SCENE_STAGE;
  demoRunning = 0;
}

}  // namespace

void DemoInit() {
  demoRunning = 1;
  const int set = ConfigBlock[cfg::pictureSet];
  char path[64];
  std::snprintf(path, sizeof path, "image/demo%d/demo1_1.bmp", set);
  LoadImage(path, 1, 1);
  std::snprintf(path, sizeof path, "image/demo%d/demo1_2.bmp", set);
  LoadImage(path, 2, 1);
  LoadImage("image/bak/1_256.bmp", 11, 1);
  LoadImage("image/demo0/mesh.bmp", 20, 1);
  const int32_t stage = ConfigBlock[cfg::menuStage];
  if (ConfigBlock[cfg::musicFromMenu] == 0 && stage >= 1 && stage <= STAGE_COUNT) {
    PlayMusic(0);
  }
  demoTimer = 0;
}

void DemoUpdate() {
  if (DecidePressed()) {
    if (demoTimer < SECOND_PICTURE) {
      demoTimer = SECOND_PICTURE;
    } else {
      LeaveForStage();
    }
  }
  if (CancelPressed()) {
    LeaveForStage();
  }
  const int32_t stage = ConfigBlock[cfg::menuStage];
  if (stage >= 11 && stage <= STAGE_COUNT) {
    LeaveForStage();
  }
}

void DemoDraw() {
  ++demoTimer;
  if (ShowsPictures()) {
    // The backdrop, the mesh over it and the page: still pictures.
    StillLayer layers[3] = {{11, 0, 0}, {20, 0, 0}, {0, 0, 0}};
    int count = 2;
    if (demoTimer < SECOND_PICTURE) {
      layers[count++] = {1, 0, 0};
    } else if (demoTimer < PICTURES_END) {
      layers[count++] = {2, 0, 0};
    }
    DrawStillLayers(layers, count);
  } else {
    ClearScreen();
  }
  ReadInput();
}

void DemoExit() {
  FreeAllImages();
  StopMusic(0);
}

void DemoSceneLoop() {
  RunSceneLoop({DemoInit, DemoUpdate, DemoDraw, DemoExit, &demoRunning, false});
}

}  // namespace vek
