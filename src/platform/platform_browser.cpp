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
#include "platform/browser_page.h"
#include "platform/browser_storage.h"
#include "platform/desktop_buttons.h"
#include "platform/game_folder.h"
#include "platform/platform.h"

EM_JS(void, vek_before_pump, (uint32_t frames), {
  if (Module["vekBeforePump"]) {
    Module["vekBeforePump"](frames >>> 0);
  }
});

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

namespace {

// The desktop's buttons, read from the page's key and gamepad events. Those
// arrive only while the page has the browser: a frame that did not wait (its
// work took its whole time) hands the page a turn before the keys are read,
// so that a page whose frames all run long still takes input and shows them.
// The page may watch each pump (Module.vekBeforePump, given the frames
// released so far): key events it sends then are read by that pump, which
// is how the page's tests play a run's keys, each on its frame.
class PageButtons : public DesktopButtons {
 public:
  void Pump() override {
    if (PageTurns() == turnsSeen_) {
      WaitInPage(0);
    }
    turnsSeen_ = PageTurns();
    vek_before_pump(frameCount);
    DesktopButtons::Pump();
  }

 private:
  uint32_t turnsSeen_ = 0;
};

}  // namespace

ButtonSource* PlatformButtons() {
  static PageButtons buttons;
  return &buttons;
}

bool RunAgainAfterQuit() { return true; }

}  // namespace vek

// The frames released so far, for the page's frame-rate readout and its test.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t vek_frames() { return vek::frameCount; }
