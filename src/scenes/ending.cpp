// The ending scene: three timed pages over a common backdrop with the
// ending's own music. The first time through, attack and jump only skip ahead;
// once the last page shows, the ending counts as seen and they lead back to
// the title.
#include <cstdio>

#include "core/audio.h"
#include "core/config.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "scenes/scenes.h"

namespace vek {

int endingRunning = 0;
int endingPage = 0;
int pageTimer = 0;

namespace {

constexpr int BACKDROP_SLOT = 10;
constexpr int LAST_PAGE = 2;

struct EndingPage {
  int slot;    // picture drawn over the backdrop
  int frames;  // shown this long, or 0 for until a button
};

const EndingPage PAGES[LAST_PAGE + 1] = {
    {2, 761},
    {5, 751},
    {6, 0},
};

}  // namespace

void EndingInit() {
  endingRunning = 1;
  endingPage = 0;
  pageTimer = 0;
  LoadImage("image/bak/1_256.bmp", 1, 0);
  const int set = ConfigBlock[cfg::pictureSet];
  for (int k = 1; k <= 5; ++k) {
    char path[64];
    std::snprintf(path, sizeof path, "image/end%d/%d.bmp", set, k);
    LoadImage(path, k + 1, 1);
  }
  LoadImage("image/end0/end1.bmp", BACKDROP_SLOT, 1);
  LoadImage("image/end0/end2.bmp", 11, 1);
  LoadImage("image/sys/waku.bmp", 109, 1);
  PlayMusic(6);
  ConfigBlock[cfg::endingSeen] = 0;
}

void EndingUpdate() {
  if (KeyPressed(KEY_ATTACK) || KeyPressed(KEY_JUMP) || BackPressed()) {
    if (ConfigBlock[cfg::endingSeen] == 1) {
      ConfigBlock[cfg::returnMode] = 0;
      SceneId = SCENE_TITLE;
      endingRunning = 0;
    } else {
      pageTimer = 0;
      ++endingPage;
    }
  }
}

void EndingDraw() {
  ++pageTimer;
  if (endingPage < 0 || endingPage > LAST_PAGE) {
    endingPage = LAST_PAGE;
    ConfigBlock[cfg::endingSeen] = 1;
  } else {
    const EndingPage& page = PAGES[endingPage];
    DrawImage(BACKDROP_SLOT, 0, 0);
    DrawImage(page.slot, 0, 0);
    if (endingPage == LAST_PAGE) {
      ConfigBlock[cfg::endingSeen] = 1;
      pageTimer = 0;
    } else if (pageTimer > page.frames - 1) {
      pageTimer = 0;
      ++endingPage;
    }
  }
  ReadInput();
}

void EndingExit() {
  FreeAllImages();
  StopMusic(0);
}

void EndingSceneLoop() {
  RunSceneLoop({EndingInit, EndingUpdate, EndingDraw, EndingExit, &endingRunning, false});
}

}  // namespace vek
