#include "stagerun.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/files.h"
#include "core/headless.h"
#include "core/frame.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "core/stop_signal.h"
#include "stage/replay_files.h"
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
  // $TMPDIR when it is set; else in memory where the system offers it (an
  // attempt reads and writes a dozen files), else /tmp.
  const char* tmpdir = std::getenv("TMPDIR");
  const std::vector<std::string> parents =
      tmpdir != nullptr && tmpdir[0] != '\0' ? std::vector<std::string>{tmpdir}
                                              : std::vector<std::string>{"/dev/shm", "/tmp"};
  for (const std::string& parent : parents) {
    std::string tmpl = parent + "/vek-stage-XXXXXX";
    if (mkdtemp(tmpl.data()) != nullptr) {
      path_ = tmpl;
      break;
    }
  }
  if (path_.empty()) {
    error = "cannot make a scratch folder in " + parents.back();
    return false;
  }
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

void Scratch::Enter() {
  fs::current_path(path_);
  // Nothing in a scratch folder outlives the tool.
  SetStorageFlush(false);
}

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

namespace {

// The input's buttons advance with every frame from the first frame of play
// on, paused frames included, so a script can pause and resume; without a
// pause they are exactly the frames of play. Once the attempt has ended the
// quit combination is held, which closes the stage scene after the current
// frame.
class PlayButtons : public ButtonSource {
 public:
  explicit PlayButtons(PlayInput* input) : input_(input) {
    held_ = input_ != nullptr ? input_->Buttons(0) : 0;
  }
  // Pumped at the end of every frame: the frame that ends in play is the
  // last one before play (the intro's), and from then on every frame counts.
  void Pump() override {
    ++pumps_;
    if (begun_) {
      ++frames_;
      held_ = input_ != nullptr ? input_->Buttons(frames_) : 0;
    } else if (StageState == STAGE_PLAY) {
      begun_ = true;
    }
  }
  bool Held(int button) override {
    if (finished && (button == BUTTON_START || button == BUTTON_L || button == BUTTON_R)) {
      return true;
    }
    // Nothing is held before play: a button of frame 0 then goes down in the
    // sample that the first frame of play reads, so a press there counts as
    // a press (it would otherwise be spent during the intro).
    return !finished && begun_ && button >= 0 && button < 32 && ((held_ >> button) & 1u) != 0;
  }
  bool Over() const { return input_ != nullptr && input_->Over(); }
  // Frames run since play began, paused ones included; frames of the attempt.
  uint32_t frames() const { return frames_; }
  uint32_t pumps() const { return pumps_; }
  bool finished = false;

 private:
  PlayInput* input_;
  uint32_t held_ = 0;
  bool begun_ = false;
  uint32_t frames_ = 0;
  uint32_t pumps_ = 0;
};

// Frames the stage may take to begin play; an attempt that never gets there ends.
constexpr uint32_t START_FRAMES_LIMIT = 1000;

// The attempt under way, reached from the frame hook.
PlayButtons* attemptButtons = nullptr;
PlayOutcome* attemptOutcome = nullptr;
uint32_t attemptLimit = 0;
// Called at the end of every frame of the attempt, when set.
const std::function<void()>* attemptOnFrame = nullptr;

void CheckEnd();

void EndOfFrame(uint32_t) {
  CheckEnd();
  if (attemptOnFrame != nullptr && *attemptOnFrame) {
    (*attemptOnFrame)();
  }
}

void CheckEnd() {
  if (attemptButtons->finished) {
    return;
  }
  const int32_t playFrames = replayFrame - 1;
  if (StageState == STAGE_CLEAR) {
    attemptOutcome->cleared = true;
    attemptOutcome->time = PackTime(stageClock.minutes, stageClock.seconds, stageClock.frames);
    attemptOutcome->throws = throwCount;
    attemptOutcome->bonus = bonusTaken;
    attemptOutcome->frames = playFrames;
    attemptButtons->finished = true;
  } else if (StageState == STAGE_MISS || StageState == STAGE_END ||
             attemptButtons->frames() >= attemptLimit ||
             attemptButtons->pumps() >= attemptLimit + START_FRAMES_LIMIT ||
             attemptButtons->Over() || StopSignal() != 0) {
    attemptOutcome->frames = playFrames;
    attemptButtons->finished = true;
  }
}

}  // namespace

uint32_t ScriptInput::Buttons(uint32_t frame) {
  while (pumps_ < frame) {
    script_.Pump();
    ++pumps_;
  }
  uint32_t held = 0;
  for (int b = 0; b < CONSOLE_BUTTONS; ++b) {
    held |= script_.Held(b) ? 1u << b : 0u;
  }
  return held;
}

PlayOutcome PlayAttempt(int set, int stage, const std::vector<ScriptStep>* script,
                        uint32_t frameLimit) {
  if (script == nullptr) {
    return PlayAttempt(set, stage, static_cast<PlayInput*>(nullptr), frameLimit);
  }
  ScriptInput input(*script);
  return PlayAttempt(set, stage, &input, frameLimit);
}

PlayOutcome PlayAttempt(int set, int stage, PlayInput* input, uint32_t frameLimit) {
  PlayOutcome outcome;
  PlayButtons buttons(input);
  attemptButtons = &buttons;
  attemptOutcome = &outcome;
  attemptLimit = frameLimit;
  // No edge carries over from an attempt before.
  std::memset(buttonHeld, 0, sizeof buttonHeld);
  std::memset(buttonPrev, 0, sizeof buttonPrev);
  std::memset(buttonPressed, 0, sizeof buttonPressed);
  SetButtonSource(&buttons);
  SetFrameHook(EndOfFrame);
  PrepareAttempt(set, stage, input == nullptr);
  StageSceneLoop();
  SetFrameHook(nullptr);
  SetButtonSource(nullptr);
  attemptButtons = nullptr;
  attemptOutcome = nullptr;
  return outcome;
}

bool PlayAttempt(const Attempt& attempt, PlayOutcome& outcome, std::string& error) {
  outcome = PlayOutcome();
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
  uint32_t limit = attempt.frameLimit;
  if (limit == 0) {
    limit = playback ? REPLAY_WORDS
                     : (attempt.script.empty() ? 0 : attempt.script.back().frame) +
                           SCRIPT_GRACE_FRAMES;
  }
  SetDrawing(attempt.draw);
  std::srand(1);
  attemptOnFrame = &attempt.onFrame;
  outcome = PlayAttempt(attempt.set, attempt.stage, playback ? nullptr : &attempt.script, limit);
  attemptOnFrame = nullptr;
  SetDrawing(true);
  StopHeadlessVideo();
  return true;
}

bool IsInputScript(const std::string& text) {
  // Replay files are 144000 bytes of binary words; scripts are text.
  for (unsigned char c : text) {
    if (c == 0 || (c < 32 && c != '\n' && c != '\r' && c != '\t')) {
      return false;
    }
  }
  return true;
}

}  // namespace vek::stages
