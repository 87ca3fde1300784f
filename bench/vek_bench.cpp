// vek-bench: runs the game, or one stage, headless for a number of frames and
// prints what the run cost:
//   vek-bench game GAMEDIR SCRIPT FRAMES [--ending-seen]
//     the whole program from start-up in a scratch copy of GAMEDIR, with the
//     runner's input script; stops at the end of frame FRAMES. With
//     --ending-seen the settings say the ending has been seen, so the option
//     scene opens it.
//   vek-bench stage GAMEDIR STAGE.stage SCRIPT FRAMES [--no-draw]
//     the stage text compiled as stage 1 of set 1 and played with the script
//     (frames of play) for FRAMES frames of play, drawn with GAMEDIR's pictures
// Output: frames=F ms=T first_frame_ms=T1 peak_rss_kb=R alive=0|1
// (alive: a stage run was still in play at its last frame). The callgrind
// script takes the difference of two run lengths, so start-up cancels.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/frame.h"
#include "core/headless.h"
#include "core/input.h"
#include "core/runtime.h"
#include "stage/stage.h"
#include "stagefile.h"
#include "stagerun.h"

namespace fs = std::filesystem;
using namespace vek;
using WallClock = std::chrono::steady_clock;

namespace {

const WallClock::time_point started = WallClock::now();
double firstFrameMs = -1;
uint32_t frameGoal = 0;

double MsSinceStart() {
  return std::chrono::duration<double, std::milli>(WallClock::now() - started).count();
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Report(uint32_t frames, bool alive) {
  std::printf("frames=%u ms=%.1f first_frame_ms=%.1f peak_rss_kb=%ld alive=%d\n", frames,
              MsSinceStart(), firstFrameMs, PeakRssKb(), alive ? 1 : 0);
  std::fflush(stdout);
}

void OnGameFrame(uint32_t frame) {
  if (frame == 1) {
    firstFrameMs = MsSinceStart();
  }
  if (frame >= frameGoal) {
    Report(frame, true);
    _exit(0);
  }
}

bool ReadScript(const std::string& path, std::vector<ScriptStep>& steps) {
  std::string text, error;
  if (!stages::ReadWholeFile(path, text) || !ParseInputScript(text, steps, error)) {
    std::fprintf(stderr, "vek-bench: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

int RunGame(const fs::path& gameDir, const std::string& scriptPath, bool endingSeen) {
  static std::vector<ScriptStep> steps;
  if (!ReadScript(scriptPath, steps)) {
    return 2;
  }
  char tmpl[] = "/tmp/vek-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    return 2;
  }
  const fs::path scratch = fs::path(tmpl) / "game";
  std::error_code ec;
  fs::copy(gameDir, scratch, fs::copy_options::recursive, ec);
  if (ec || chdir(scratch.c_str()) != 0) {
    std::fprintf(stderr, "vek-bench: cannot copy %s\n", gameDir.c_str());
    return 2;
  }
  if (endingSeen) {
    LoadSettings();
    ConfigBlock[cfg::endingSeen] = 1;
    WriteConfig("save/config");
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  static VirtualClock clock;
  static ScriptButtons buttons(steps);
  SetClock(&clock);
  SetButtonSource(&buttons);
  SetFrameHook(OnGameFrame);
  // The frame hook ends the run; a game that quits earlier ends here.
  const int status = GameMain();
  Report(frameCount, false);
  fs::remove_all(tmpl, ec);
  return status;
}

int RunStage(const fs::path& gameDir, const std::string& stagePath,
             const std::string& scriptPath, bool draw) {
  std::string text, error;
  stages::StageMap map;
  std::vector<stages::Diagnostic> errors;
  if (!stages::ReadWholeFile(stagePath, text) || !stages::ParseStage(text, stagePath, map, errors)) {
    std::fprintf(stderr, "vek-bench: cannot read the stage %s\n", stagePath.c_str());
    return 2;
  }
  char tmpl[] = "/tmp/vek-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    return 2;
  }
  const fs::path game(tmpl);
  std::error_code ec;
  fs::create_directories(game / "data" / "1");
  fs::create_directories(game / "save");
  fs::create_directory_symlink(fs::absolute(gameDir, ec) / "image", game / "image", ec);
  fs::copy_file(gameDir / "save" / "target", game / "save" / "target", ec);
  if (!stages::WriteStageMaps(map, game.string(), 1, 1, error)) {
    std::fprintf(stderr, "vek-bench: %s\n", error.c_str());
    return 2;
  }
  stages::Attempt attempt;
  attempt.gameDir = game;
  attempt.set = 1;
  attempt.stage = 1;
  if (!ReadScript(scriptPath, attempt.script)) {
    return 2;
  }
  attempt.frameLimit = frameGoal;
  attempt.draw = draw;
  attempt.onFrame = [] {
    if (firstFrameMs < 0) {
      firstFrameMs = MsSinceStart();
    }
  };
  stages::AttemptOutcome outcome;
  const bool played = stages::PlayAttempt(attempt, outcome, error);
  fs::remove_all(game, ec);
  if (!played) {
    std::fprintf(stderr, "vek-bench: %s\n", error.c_str());
    return 2;
  }
  Report(static_cast<uint32_t>(outcome.frames), !outcome.cleared && outcome.frames >= 0 &&
                                                    static_cast<uint32_t>(outcome.frames) >= frameGoal);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if ((args.size() == 4 || (args.size() == 5 && args[4] == "--ending-seen")) &&
      args[0] == "game") {
    frameGoal = static_cast<uint32_t>(std::strtoul(args[3].c_str(), nullptr, 10));
    return RunGame(args[1], args[2], args.size() == 5);
  }
  if ((args.size() == 5 || (args.size() == 6 && args[5] == "--no-draw")) && args[0] == "stage") {
    frameGoal = static_cast<uint32_t>(std::strtoul(args[4].c_str(), nullptr, 10));
    return RunStage(args[1], args[2], args[3], args.size() == 5);
  }
  std::fputs(
      "usage: vek-bench game GAMEDIR SCRIPT FRAMES [--ending-seen]\n"
      "       vek-bench stage GAMEDIR STAGE.stage SCRIPT FRAMES [--no-draw]\n",
      stderr);
  return 2;
}
