// Starting in a page: the packed content is read from /content (the page
// loads it before the game starts); what the game writes lives in /saves,
// which is kept in the browser's IndexedDB and loaded from it here. The
// keyboard and a gamepad work as on the desktop.
#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/frame.h"
#include "platform/browser_storage.h"
#include "platform/desktop_buttons.h"
#include "platform/game_folder.h"
#include "platform/platform.h"

namespace vek {

namespace {

constexpr const char* CONTENT_FOLDER = "/content";
constexpr const char* SAVES_FOLDER = "/saves";

}  // namespace

int StartPlatform(int, char**) {
  const std::string loadProblem = LoadStoredFiles(SAVES_FOLDER);
  if (!loadProblem.empty()) {
    // The game still runs; what it writes lasts until the page is left.
    std::fprintf(stderr, "vek: %s\n", loadProblem.c_str());
  }
  const GameFolders folders{CONTENT_FOLDER, SAVES_FOLDER};
  std::string error;
  if (!PrepareDataFolder(folders, error)) {
    std::fprintf(stderr, "vek: %s\n", error.c_str());
    return 1;
  }
  if (chdir(SAVES_FOLDER) != 0) {
    std::fprintf(stderr, "vek: cannot enter %s: %s\n", SAVES_FOLDER, std::strerror(errno));
    return 1;
  }
  SetContentFolder(folders);
  return -1;
}

ButtonSource* PlatformButtons() {
  static DesktopButtons buttons;
  return &buttons;
}

bool RunAgainAfterQuit() { return true; }

}  // namespace vek

// The frames released so far, for the page's frame-rate readout and its test.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t vek_frames() { return vek::frameCount; }
