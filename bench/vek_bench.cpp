// vek-bench: runs the game, or one stage, headless for a number of frames and
// prints what the run cost:
//   vek-bench game GAMEDIR SCRIPT FRAMES [--ending-seen] [--paced]
//     the whole program from start-up in a scratch copy of GAMEDIR, with the
//     runner's input script; stops at the end of frame FRAMES. With
//     --ending-seen the settings say the ending has been seen, so the option
//     scene opens it. With --paced it runs on SDL's clock and the video and
//     audio drivers the environment names, as the game does (for the
//     processor time of paced play under an X server).
//   vek-bench stage GAMEDIR STAGE.stage SCRIPT FRAMES [--no-draw]
//     the stage text compiled as stage 1 of set 1 and played with the script
//     (frames of play) for FRAMES frames of play, drawn with GAMEDIR's pictures
// Output: frames=F ms=T cpu_ms=C first_frame_ms=T1 peak_rss_kb=R alive=0|1
// (cpu_ms: processor time of all threads, user and system)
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

// The scratch game folder of a game run, removed when the run ends.
fs::path scratchRoot;

void Report(uint32_t frames, bool alive) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  std::printf("frames=%u ms=%.1f cpu_ms=%.1f first_frame_ms=%.1f peak_rss_kb=%ld alive=%d\n",
              frames, MsSinceStart(), cpuMs, firstFrameMs, usage.ru_maxrss, alive ? 1 : 0);
  std::fflush(stdout);
}

void RemoveScratch() {
  if (!scratchRoot.empty()) {
    std::error_code ec;
    fs::remove_all(scratchRoot, ec);
  }
}

void OnGameFrame(uint32_t frame) {
  if (frame == 1) {
    firstFrameMs = MsSinceStart();
  }
  if (frame >= frameGoal) {
    Report(frame, true);
    RemoveScratch();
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

// A scratch game folder: links to the pictures and sounds (only read), a copy
// of everything else.
bool MakeScratchGame(const fs::path& gameDir, const fs::path& scratch) {
  std::error_code ec;
  fs::create_directories(scratch, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(gameDir, ec)) {
    const fs::path name = entry.path().filename();
    if (name == "image" || name == "sound") {
      fs::create_directory_symlink(fs::absolute(entry.path()), scratch / name, ec);
    } else {
      fs::copy(entry.path(), scratch / name, fs::copy_options::recursive, ec);
    }
    if (ec) {
      return false;
    }
  }
  return !ec;
}

int RunGame(const fs::path& gameDir, const std::string& scriptPath, bool endingSeen,
            bool paced) {
  static std::vector<ScriptStep> steps;
  if (!ReadScript(scriptPath, steps)) {
    return 2;
  }
  char tmpl[] = "/tmp/vek-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    return 2;
  }
  scratchRoot = tmpl;
  const fs::path scratch = scratchRoot / "game";
  if (!MakeScratchGame(gameDir, scratch) || chdir(scratch.c_str()) != 0) {
    std::fprintf(stderr, "vek-bench: cannot copy %s\n", gameDir.c_str());
    RemoveScratch();
    return 2;
  }
  if (endingSeen) {
    LoadSettings();
    ConfigBlock[cfg::endingSeen] = 1;
    WriteConfig("save/config");
  }
  static VirtualClock clock;
  if (!paced) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetClock(&clock);
  }
  static ScriptButtons buttons(steps);
  SetButtonSource(&buttons);
  SetFrameHook(OnGameFrame);
  // The frame hook ends the run; a game that quits earlier ends here.
  const int status = GameMain();
  Report(frameCount, false);
  RemoveScratch();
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
  stages::PlayOutcome outcome;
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
  if (args.size() >= 4 && args[0] == "game") {
    bool endingSeen = false, paced = false, known = true;
    for (size_t i = 4; i < args.size(); ++i) {
      endingSeen = endingSeen || args[i] == "--ending-seen";
      paced = paced || args[i] == "--paced";
      known = known && (args[i] == "--ending-seen" || args[i] == "--paced");
    }
    if (known) {
      frameGoal = static_cast<uint32_t>(std::strtoul(args[3].c_str(), nullptr, 10));
      return RunGame(args[1], args[2], endingSeen, paced);
    }
  }
  if ((args.size() == 5 || (args.size() == 6 && args[5] == "--no-draw")) && args[0] == "stage") {
    frameGoal = static_cast<uint32_t>(std::strtoul(args[4].c_str(), nullptr, 10));
    return RunStage(args[1], args[2], args[3], args.size() == 5);
  }
  std::fputs(
      "usage: vek-bench game GAMEDIR SCRIPT FRAMES [--ending-seen] [--paced]\n"
      "       vek-bench stage GAMEDIR STAGE.stage SCRIPT FRAMES [--no-draw]\n",
      stderr);
  return 2;
}
