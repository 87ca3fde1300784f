// vek-replay: plays one stage of a game folder with a replay file or an input
// script, headless and as fast as the machine allows, and tells how it ended:
//   cleared time=T throws=K bonus=B frames=F   (exit 0)
//   not cleared frames=F                       (exit 1)
// The game folder is only read: the attempt runs in a scratch folder that
// links to its maps and copies its target table.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/files.h"
#include "core/frame.h"
#include "core/headless.h"
#include "stagefile.h"
#include "stagerun.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "core/stop_signal.h"
#include "stage/replay_files.h"
#include "stage/stage.h"

namespace fs = std::filesystem;
using namespace vek;

namespace {

const char* USAGE =
    "usage: vek-replay --dir GAMEDIR --set S --stage N [--write-replay OUT] FILE\n"
    "  FILE: a replay file, or an input script in vek-headless's format whose\n"
    "  frame numbers count the frames from the first frame of play on, paused\n"
    "  frames included (0: from the first frame of play, N: from the end of the\n"
    "  N-th of those frames); X pauses, B or Y in the pause menu resumes\n";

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

struct Outcome {
  bool cleared = false;
  int32_t time = 0;
  int32_t throws = 0;
  int32_t bonus = 0;
  int32_t frames = 0;
};

PlayButtons* buttons = nullptr;
Outcome outcome;
uint32_t frameLimit = 0;

void OnFrame(uint32_t) {
  if (StopSignal() != 0) {
    buttons->finished = true;  // SIGTERM or SIGINT: end the attempt now
  }
  if (buttons->finished) {
    return;
  }
  const int32_t playFrames = replayFrame - 1;
  if (StageState == STAGE_CLEAR) {
    outcome.cleared = true;
    outcome.time = PackTime(stageClock.minutes, stageClock.seconds, stageClock.frames);
    outcome.throws = throwCount;
    outcome.bonus = bonusTaken;
    outcome.frames = playFrames;
    buttons->finished = true;
  } else if (StageState == STAGE_MISS || StageState == STAGE_END ||
             buttons->frames() >= frameLimit || frameCount >= frameLimit + START_FRAMES_LIMIT) {
    outcome.frames = playFrames;
    buttons->finished = true;
  }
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

}  // namespace

int PlayReplay(int argc, char** argv) {
  std::string gameDir, file, writeReplay;
  int set = -1, stage = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--dir" && hasValue) {
      gameDir = argv[++i];
    } else if (arg == "--set" && hasValue) {
      set = std::atoi(argv[++i]);
    } else if (arg == "--stage" && hasValue) {
      stage = std::atoi(argv[++i]);
    } else if (arg == "--write-replay" && hasValue) {
      writeReplay = argv[++i];
    } else if (file.empty() && arg.rfind("--", 0) != 0) {
      file = arg;
    } else {
      std::fputs(USAGE, stderr);
      return 2;
    }
  }
  if (gameDir.empty() || file.empty() || set < 0 || set > 2 || stage < 1 || stage > 50) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  std::string text;
  if (!stages::ReadWholeFile(file, text)) {
    std::fprintf(stderr, "vek-replay: cannot read %s\n", file.c_str());
    return 2;
  }
  const bool script = IsInputScript(text);
  std::vector<ScriptStep> steps;
  std::string error;
  if (script && !ParseInputScript(text, steps, error)) {
    std::fprintf(stderr, "vek-replay: %s: %s\n", file.c_str(), error.c_str());
    return 2;
  }
  std::error_code ec;
  const fs::path out = writeReplay.empty() ? fs::path() : fs::absolute(writeReplay, ec);
  const fs::path replayFile = fs::absolute(file, ec);
  if (!fs::is_directory(fs::path(gameDir) / "data" / std::to_string(set))) {
    std::fprintf(stderr, "vek-replay: %s has no data/%d folder\n", gameDir.c_str(), set);
    return 2;
  }
  stages::Scratch scratch;
  if (!scratch.Make(gameDir, set, {}, error)) {
    std::fprintf(stderr, "vek-replay: %s\n", error.c_str());
    return 2;
  }
  if (!script) {
    fs::copy_file(replayFile, scratch.path() / ReplayFileName(REPLAY_TIME_RECORD, set, stage), ec);
  }
  scratch.Enter();
  if (!stages::StartHeadlessVideo(error)) {
    std::fprintf(stderr, "vek-replay: %s\n", error.c_str());
    return 2;
  }
  PlayButtons playButtons(script ? steps : std::vector<ScriptStep>{});
  buttons = &playButtons;
  SetButtonSource(&playButtons);
  SetFrameHook(OnFrame);
  stages::PrepareAttempt(set, stage, !script);
  frameLimit = script ? (steps.empty() ? 0 : steps.back().frame) + SCRIPT_GRACE_FRAMES
                      : REPLAY_WORDS;

  StageSceneLoop();
  stages::StopHeadlessVideo();
  if (outcome.cleared && !out.empty() &&
      WriteFileWords(out.c_str(), ReplayLog, REPLAY_WORDS) != 0) {
    std::fprintf(stderr, "vek-replay: cannot write %s\n", out.c_str());
  }

  if (outcome.cleared) {
    std::printf("cleared time=%d throws=%d bonus=%d frames=%d\n", outcome.time, outcome.throws,
                outcome.bonus, outcome.frames);
    return 0;
  }
  std::printf("not cleared frames=%d\n", outcome.frames);
  return 1;
}

int main(int argc, char** argv) {
  CatchStopSignals();
  const int status = PlayReplay(argc, argv);
  // Stopped by a signal: the scratch folder is gone by now.
  if (StopSignal() != 0) {
    EndBySignal(StopSignal());
  }
  return status;
}
