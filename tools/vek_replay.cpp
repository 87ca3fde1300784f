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
  const bool script = stages::IsInputScript(text);
  std::vector<ScriptStep> steps;
  std::string error;
  if (script && !ParseInputScript(text, steps, error)) {
    std::fprintf(stderr, "vek-replay: %s: %s\n", file.c_str(), error.c_str());
    return 2;
  }
  std::error_code ec;
  const fs::path out = writeReplay.empty() ? fs::path() : fs::absolute(writeReplay, ec);
  // Played without drawing: nobody looks, and play is the same.
  stages::Attempt attempt;
  attempt.gameDir = fs::absolute(gameDir, ec);
  attempt.set = set;
  attempt.stage = stage;
  if (script) {
    attempt.script = steps;
  } else {
    attempt.replay = fs::absolute(file, ec);
  }
  stages::PlayOutcome outcome;
  if (!stages::PlayAttempt(attempt, outcome, error)) {
    std::fprintf(stderr, "vek-replay: %s\n", error.c_str());
    return 2;
  }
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
  // SIGTERM or SIGINT ends the attempt after the current frame.
  CatchStopSignals();
  const int status = PlayReplay(argc, argv);
  // Stopped by a signal: the scratch folder is gone by now.
  if (StopSignal() != 0) {
    EndBySignal(StopSignal());
  }
  return status;
}
