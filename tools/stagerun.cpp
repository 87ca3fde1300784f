#include "stagerun.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "core/config.h"
#include "core/files.h"
#include "core/frame.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "stage/stage.h"

namespace fs = std::filesystem;

namespace vek::stages {

Scratch::~Scratch() {
  if (!path_.empty()) {
    std::error_code ec;
    fs::current_path("/", ec);
    fs::remove_all(path_, ec);
  }
}

bool Scratch::Make(const fs::path& gameDir, int set, const ScratchOptions& options,
                   std::string& error) {
  std::error_code ec;
  const fs::path game = fs::absolute(gameDir, ec);
  const char* tmpdir = std::getenv("TMPDIR");
  std::string tmpl = (tmpdir != nullptr && tmpdir[0] != '\0') ? tmpdir : "/tmp";
  tmpl += "/vek-stage-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) {
    error = "cannot make a scratch folder in " + tmpl.substr(0, tmpl.size() - 17);
    return false;
  }
  path_ = tmpl;
  fs::create_directories(path_ / "save");
  fs::create_directories(path_ / "replay" / std::to_string(set));
  if (options.linkData) {
    fs::create_directory_symlink(game / "data", path_ / "data", ec);
  } else {
    fs::create_directories(path_ / "data" / std::to_string(set));
  }
  if (options.linkImages && fs::is_directory(game / "image")) {
    fs::create_directory_symlink(game / "image", path_ / "image", ec);
  }
  fs::copy_file(game / "save" / "target", path_ / "save" / "target", ec);
  return true;
}

void Scratch::Enter() { fs::current_path(path_); }

bool StartHeadlessVideo(std::string& error) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The tools play without pictures and sounds on purpose.
  SetFileProblemReports(false);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    error = SDL_GetError();
    return false;
  }
  screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
  if (screen == nullptr) {
    error = SDL_GetError();
    return false;
  }
  static VirtualClock clock;
  SetClock(&clock);
  FreeAllImages();
  InitInput();
  return true;
}

void StopHeadlessVideo() {
  FreeAllImages();
  SetFrameHook(nullptr);
  SetButtonSource(nullptr);
  SDL_Quit();
  screen = nullptr;
}

void PrepareAttempt(int set, int stage, bool playback) {
  LoadSettings();
  ConfigBlock[cfg::skipIntro] = 1;  // the intro does not touch the replay log
  ConfigBlock[cfg::replayPlayback] = playback ? 1 : 0;
  ConfigBlock[cfg::replayKind] = 0;
  ConfigBlock[cfg::replaySingle] = 1;
  ConfigBlock[cfg::viewerMode] = 0;
  ConfigBlock[cfg::fromStageSelect] = 0;
  ClearWorkBlock();
  WorkBlock[work::worldNo] = set;
  WorkBlock[work::stageNo] = stage;
  WorkBlock[work::savedLife] = 3;
  WorkBlock[work::maxLife] = 3;
  WriteWorkBlock("save/work.sav");
  SceneId = SCENE_STAGE;
}

}  // namespace vek::stages
