#include "stagerun.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "core/config.h"
#include "core/frame.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "stage/replay_files.h"
#include "stage/stage.h"

namespace fs = std::filesystem;

namespace vek::stages {

namespace {

// Extra frames an input script gets after its last line.
constexpr uint32_t SCRIPT_GRACE_FRAMES = 3600;
// Frames the stage may take to begin play; a run that never gets there ends.
constexpr uint32_t START_FRAMES_LIMIT = 1000;

// The script's buttons advance with every frame from the first frame of play
// on, paused frames included, so a script can pause and resume; without a
// pause they are exactly the frames of play. Once the attempt has ended the
// source holds the quit combination, which closes the stage scene after the
// current frame.
class PlayButtons : public ButtonSource {
 public:
  explicit PlayButtons(std::vector<ScriptStep> steps) : script_(std::move(steps)) {}
  // Pumped at the end of every frame: the frame that ends in play is the
  // last one before play (the intro's), and from then on every frame counts.
  void Pump() override {
    if (begun_) {
      script_.Pump();
      ++frames_;
    } else if (StageState == STAGE_PLAY) {
      begun_ = true;
    }
  }
  bool Held(int button) override {
    if (finished && (button == BUTTON_START || button == BUTTON_L || button == BUTTON_R)) {
      return true;
    }
    // Nothing is held before play: a button of the script's frame 0 then goes
    // down in the sample that the first frame of play reads, so a press there
    // counts as a press (it would otherwise be spent during the intro).
    return !finished && begun_ && script_.Held(button);
  }
  // Frames run since play began, paused ones included.
  uint32_t frames() const { return frames_; }
  bool finished = false;

 private:
  ScriptButtons script_;
  bool begun_ = false;
  uint32_t frames_ = 0;
};

// The attempt in progress, reached from the frame hook.
struct Running {
  PlayButtons* buttons;
  AttemptOutcome* outcome;
  uint32_t frameLimit;
  uint32_t firstFrame;  // frameCount when the attempt began
  const std::function<void()>* onFrame;
};
Running running;

void OnAttemptFrame(uint32_t) {
  if (!running.buttons->finished) {
    const int32_t playFrames = replayFrame - 1;
    AttemptOutcome& outcome = *running.outcome;
    if (StageState == STAGE_CLEAR) {
      outcome.cleared = true;
      outcome.time = PackTime(stageClock.minutes, stageClock.seconds, stageClock.frames);
      outcome.throws = throwCount;
      outcome.bonus = bonusTaken;
      outcome.frames = playFrames;
      running.buttons->finished = true;
    } else if (StageState == STAGE_MISS || StageState == STAGE_END ||
               running.buttons->frames() >= running.frameLimit ||
               frameCount - running.firstFrame >= running.frameLimit + START_FRAMES_LIMIT) {
      outcome.frames = playFrames;
      running.buttons->finished = true;
    }
  }
  if (*running.onFrame) {
    (*running.onFrame)();
  }
}

}  // namespace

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
  char tmpl[] = "/tmp/vek-stage-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    error = "cannot make a scratch folder";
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

namespace vek::stages {

bool IsInputScript(const std::string& text) {
  // Replay files are 144000 bytes of binary words; scripts are text.
  for (unsigned char c : text) {
    if (c == 0 || (c < 32 && c != '\n' && c != '\r' && c != '\t')) {
      return false;
    }
  }
  return true;
}

bool PlayAttempt(const Attempt& attempt, AttemptOutcome& outcome, std::string& error) {
  outcome = AttemptOutcome();
  if (!fs::is_directory(attempt.gameDir / "data" / std::to_string(attempt.set))) {
    error = attempt.gameDir.string() + " has no data/" + std::to_string(attempt.set) + " folder";
    return false;
  }
  std::error_code ec;
  const bool playback = !attempt.replay.empty();
  const fs::path replayFile = playback ? fs::absolute(attempt.replay, ec) : fs::path();
  Scratch scratch;
  ScratchOptions options;
  options.linkImages = attempt.draw;
  if (!scratch.Make(attempt.gameDir, attempt.set, options, error)) {
    return false;
  }
  if (playback) {
    fs::copy_file(replayFile,
                  scratch.path() / ReplayFileName(REPLAY_TIME_RECORD, attempt.set, attempt.stage),
                  ec);
  }
  scratch.Enter();
  if (!StartHeadlessVideo(error)) {
    return false;
  }
  PlayButtons buttons(playback ? std::vector<ScriptStep>{} : attempt.script);
  uint32_t limit = attempt.frameLimit;
  if (limit == 0) {
    limit = playback ? REPLAY_WORDS
                     : (attempt.script.empty() ? 0 : attempt.script.back().frame) +
                           SCRIPT_GRACE_FRAMES;
  }
  running = Running{&buttons, &outcome, limit, frameCount, &attempt.onFrame};
  SetButtonSource(&buttons);
  SetFrameHook(OnAttemptFrame);
  SetDrawing(attempt.draw);
  PrepareAttempt(attempt.set, attempt.stage, playback);
  std::srand(1);
  StageSceneLoop();
  SetDrawing(true);
  StopHeadlessVideo();
  return true;
}

}  // namespace vek::stages
