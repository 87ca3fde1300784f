// The logo scene: two full-screen pictures for 180 frames each, in silence,
// then the title. Each press of attack or jump cuts the current picture short.
#include "core/audio.h"
#include "core/config.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "scenes/scenes.h"

namespace vek {

int logoRunning = 0;
int logoStep = 0;
int logoTimer = 0;

namespace {

constexpr int LOGO_FRAMES = 180;

void LogoFinish() {
  SceneId = SCENE_TITLE;
  logoRunning = 0;
  ConfigBlock[cfg::returnMode] = 0;
}

}  // namespace

void LogoInit() {
  logoRunning = 1;
  logoStep = 0;
  logoTimer = 0;
  LoadImage("image/z_logo.bmp", 2, 1);
  LoadImage("image/zl_256.bmp", 3, 0);
  StopMusic(0);
}

void LogoUpdate() {
  if (KeyPressed(KEY_ATTACK) || KeyPressed(KEY_JUMP) || BackPressed()) {
    // A press skips ahead but does not restart the timer.
    if (logoStep <= 1) {
      ++logoStep;
    } else {
      LogoFinish();
    }
  } else if (logoStep > 1) {
    LogoFinish();
  }
}

void LogoDraw() {
  ClearScreen();
  ++logoTimer;
  if (logoStep == 0) {
    DrawImage(3, 0, 0);
    if (logoTimer > LOGO_FRAMES - 1) {
      logoTimer = 0;
      logoStep = 1;
    }
  } else if (logoStep == 1) {
    DrawImage(2, 0, 0);
    if (logoTimer > LOGO_FRAMES - 1) {
      logoTimer = 0;
      logoStep = 2;
    }
  }
  ReadInput();
}

void LogoExit() {
  FreeAllImages();
  StopMusic(0);
}

void LogoSceneLoop() {
  RunSceneLoop({LogoInit, LogoUpdate, LogoDraw, LogoExit, &logoRunning, false});
}

}  // namespace vek
