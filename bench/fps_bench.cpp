// Frames per second, unpaced, with and without drawing: the bench stages
// played with their scripts, and the whole program from start-up through the
// title. Run from the build folder: build/bench/vek-fps (it finds the game
// folder and the fixtures through paths compiled in).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/headless.h"
#include "core/image.h"
#include "core/runtime.h"
#include "stagefile.h"
#include "stagerun.h"

namespace fs = std::filesystem;
using namespace vek;

namespace {

constexpr uint32_t STAGE_FRAMES = 600;

std::vector<ScriptStep> Script(const std::string& name) {
  std::string text, error;
  std::vector<ScriptStep> steps;
  stages::ReadWholeFile(std::string(VEK_BENCH_DIR) + "/scripts/" + name, text);
  ParseInputScript(text, steps, error);
  return steps;
}

// A game folder with the fixture compiled as stage 1 of set 1.
fs::path StageFolder(const std::string& stage) {
  const fs::path game = fs::temp_directory_path() / ("vek-fps-" + stage);
  std::error_code ec;
  fs::remove_all(game, ec);
  fs::create_directories(game / "data" / "1");
  fs::create_directories(game / "save");
  fs::create_directory_symlink(fs::path(VEK_GAME_DIR) / "image", game / "image", ec);
  fs::copy_file(fs::path(VEK_GAME_DIR) / "save" / "target", game / "save" / "target", ec);
  std::string text, error;
  stages::StageMap map;
  std::vector<stages::Diagnostic> errors;
  stages::ReadWholeFile(std::string(VEK_BENCH_DIR) + "/stages/" + stage + ".stage", text);
  stages::ParseStage(text, stage, map, errors);
  stages::WriteStageMaps(map, game.string(), 1, 1, error);
  return game;
}

void StageFrames(benchmark::State& state, const std::string& stage, bool draw) {
  stages::Attempt attempt;
  attempt.gameDir = StageFolder(stage);
  attempt.script = Script(stage + ".txt");
  attempt.frameLimit = STAGE_FRAMES;
  attempt.draw = draw;
  long frames = 0;
  for (auto _ : state) {
    stages::PlayOutcome outcome;
    std::string error;
    if (!stages::PlayAttempt(attempt, outcome, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    frames += outcome.frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames),
                                             benchmark::Counter::kIsRate);
  std::error_code ec;
  fs::remove_all(attempt.gameDir, ec);
}

// The whole program in a scratch copy of the game folder until the script quits.
void GameFrames(benchmark::State& state, const std::string& script, bool draw) {
  const std::vector<ScriptStep> steps = Script(script);
  const fs::path game = fs::temp_directory_path() / "vek-fps-game";
  const fs::path back = fs::current_path();
  long frames = 0;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(game, ec);
    fs::copy(VEK_GAME_DIR, game, fs::copy_options::recursive, ec);
    fs::current_path(game);
    state.ResumeTiming();
    VirtualClock clock;
    ScriptButtons buttons(steps);
    SetClock(&clock);
    SetButtonSource(&buttons);
    SetDrawing(draw);
    const uint32_t before = frameCount;
    SceneId = SCENE_LOGO;
    GameMain();
    frames += frameCount - before;
    SetDrawing(true);
    SetButtonSource(nullptr);
    SetClock(nullptr);
    fs::current_path(back);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames),
                                             benchmark::Counter::kIsRate);
  std::error_code ec;
  fs::remove_all(game, ec);
}

void BM_BusyStage(benchmark::State& s) { StageFrames(s, "busy", true); }
void BM_BusyStageNoDrawing(benchmark::State& s) { StageFrames(s, "busy", false); }
void BM_SimpleStage(benchmark::State& s) { StageFrames(s, "simple", true); }
void BM_SimpleStageNoDrawing(benchmark::State& s) { StageFrames(s, "simple", false); }
void BM_LogoAndTitle(benchmark::State& s) { GameFrames(s, "title.txt", true); }
void BM_LogoAndTitleNoDrawing(benchmark::State& s) { GameFrames(s, "title.txt", false); }

BENCHMARK(BM_BusyStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyStageNoDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleStageNoDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogoAndTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogoAndTitleNoDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
