// The shipped stages: every stage passes the linter, survives maps -> text ->
// maps unchanged, and is cleared by its shipped solution within its targets,
// played by vek-replay against the build's game folder. The game's own stages
// (set 1; set 0 holds the demonstration) are puzzles and held to more:
// a bonus target taken by a shipped solution, tight targets with every throw
// of the solution needed, scenery that stands on something, and from stage 4
// on no cheap input script of vek-probe's family clears them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "core/config.h"
#include "core/runtime.h"
#include "core/headless.h"
#include "core/image.h"
#include "stage/replay_files.h"
#include "stage/stage.h"
#include "stagefile.h"
#include "stagerun.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace vek::stages {
namespace {

using test::RunProgram;

struct ShippedStage {
  int set;
  int stage;
  std::string file;      // content/stages/<set>/<stage>.stage
  std::string solution;  // content/solutions/<set>/<stage>.txt or .dat, or empty
  std::string bonusSolution;  // <stage>-bonus.txt where the bonus needs another route
};

// The game's stages are puzzles, held to the puzzle rules; set 0 is the
// demonstration.
bool IsPuzzle(const ShippedStage& s) { return s.set == 1; }

std::vector<ShippedStage> ListShippedStages() {
  std::vector<ShippedStage> list;
  const fs::path stages = fs::path(VEK_CONTENT_DIR) / "stages";
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(stages, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() != ".stage") {
      continue;
    }
    ShippedStage s;
    s.set = std::stoi(p.parent_path().filename().string());
    s.stage = std::stoi(p.stem().string());
    s.file = p.string();
    const fs::path solutions = fs::path(VEK_CONTENT_DIR) / "solutions" /
                               std::to_string(s.set);
    for (const char* ext : {".txt", ".dat"}) {
      const fs::path candidate = solutions / (std::to_string(s.stage) + ext);
      if (fs::exists(candidate)) {
        s.solution = candidate.string();
      }
    }
    const fs::path bonus = solutions / (std::to_string(s.stage) + "-bonus.txt");
    s.bonusSolution = fs::exists(bonus) ? bonus.string() : "";
    list.push_back(s);
  }
  std::sort(list.begin(), list.end(), [](const ShippedStage& a, const ShippedStage& b) {
    return a.set != b.set ? a.set < b.set : a.stage < b.stage;
  });
  return list;
}

void PrintTo(const ShippedStage& s, std::ostream* os) {
  *os << s.set << "/" << s.stage;
}

std::string StageName(const ::testing::TestParamInfo<ShippedStage>& info) {
  return "set" + std::to_string(info.param.set) + "_stage" + std::to_string(info.param.stage);
}

// The build compiles the stages together with the generated content.
bool GameFolderHasStages() {
  return fs::exists(LayerPath(VEK_GAME_DIR, 0, 1, LAYER_TILES1));
}

class ShippedStageTest : public ::testing::TestWithParam<ShippedStage> {
 protected:
  void SetUp() override {
    if (!GameFolderHasStages()) {
      GTEST_SKIP() << "the build compiled no stages (VEK_CONTENT=OFF)";
    }
  }
  StageMap Load() {
    const ShippedStage& s = GetParam();
    StageMap map;
    std::vector<Diagnostic> errors;
    EXPECT_TRUE(ParseStage(test::ReadText(s.file), s.file, map, errors))
        << (errors.empty() ? "" : errors[0].Text());
    return map;
  }
  test::TempDir dir;  // the tools' output is captured in the current folder
};

struct Cleared {
  int time = 0, throws = 0, bonus = 0, frames = 0;
};

// Plays a solution with vek-replay; fails the test unless it clears.
Cleared Play(const ShippedStage& s, const std::string& solution) {
  Cleared c;
  const auto run =
      RunProgram(VEK_REPLAY_BIN, {"--dir", VEK_GAME_DIR, "--set", std::to_string(s.set),
                                  "--stage", std::to_string(s.stage), solution});
  EXPECT_EQ(run.status, 0) << solution << ": " << run.out << run.err;
  EXPECT_EQ(std::sscanf(run.out.c_str(), "cleared time=%d throws=%d bonus=%d frames=%d", &c.time,
                        &c.throws, &c.bonus, &c.frames),
            4)
      << solution << ": " << run.out;
  return c;
}

// A second of the packed time, carried into the minutes.
int32_t PlusOneSecond(int32_t packed) {
  const int32_t seconds = (packed / 100) % 100 + 1;
  return seconds < 60 ? packed + 100 : packed - 5900 + 10000;
}

TEST_P(ShippedStageTest, SolutionClearsWithinTheTargets) {
  const ShippedStage& s = GetParam();
  ASSERT_FALSE(s.solution.empty()) << s.file << " has no solution";
  const StageMap map = Load();
  ASSERT_TRUE(map.hasTarget) << s.file << " has no target line";

  const Cleared c = Play(s, s.solution);
  ASSERT_FALSE(HasFailure());
  EXPECT_LE(c.time, map.targetTime) << FormatTime(c.time) << " over the target "
                                    << FormatTime(map.targetTime);
  EXPECT_LE(c.throws, map.targetThrows);
  if (!IsPuzzle(s)) {
    return;
  }
  // The targets are the solution's own: its throws, its time and at most a second more.
  EXPECT_EQ(c.throws, map.targetThrows) << "the throw target is the solution's throw count";
  EXPECT_LE(map.targetTime, PlusOneSecond(c.time))
      << "target " << FormatTime(map.targetTime) << " is more than a second over the solution's "
      << FormatTime(c.time);
  // The bonus target: taken by the solution, or else by the bonus solution.
  if (c.bonus == 1) {
    EXPECT_TRUE(s.bonusSolution.empty()) << "the solution takes the bonus; "
                                         << s.bonusSolution << " is not needed";
    return;
  }
  ASSERT_FALSE(s.bonusSolution.empty()) << s.solution << " misses the bonus target and there is "
                                        << "no bonus solution";
  EXPECT_EQ(Play(s, s.bonusSolution).bonus, 1) << s.bonusSolution << " misses the bonus target";
}

TEST_P(ShippedStageTest, EveryThrowOfTheSolutionIsNeeded) {
  const ShippedStage& s = GetParam();
  if (!IsPuzzle(s) || fs::path(s.solution).extension() != ".txt") {
    GTEST_SKIP() << "checked on the game's stages with a script solution";
  }
  const auto run =
      RunProgram(VEK_PROBE_BIN, {"--dir", VEK_GAME_DIR, "--set", std::to_string(s.set), "--stage",
                                 std::to_string(s.stage), "--drop-throws", s.solution});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST_P(ShippedStageTest, NoCheapScriptClearsIt) {
  const ShippedStage& s = GetParam();
  if (!IsPuzzle(s) || s.stage < 4) {
    GTEST_SKIP() << "checked on the game's stages from stage 4 on";
  }
  std::vector<std::string> args = {"--dir", VEK_GAME_DIR, "--set", std::to_string(s.set),
                                   "--stage", std::to_string(s.stage)};
  // VEK_PROBE_FAMILY is empty (the default family) in the build that probes,
  // a small family in the builds that only exercise the prober.
  std::istringstream family(VEK_PROBE_FAMILY);
  for (std::string word; family >> word;) {
    args.push_back(word);
  }
  const auto run = RunProgram(VEK_PROBE_BIN, args);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// A solution made from a route is what the route still makes.
TEST_P(ShippedStageTest, RouteMakesTheSolution) {
  const ShippedStage& s = GetParam();
  const fs::path route = fs::path(s.solution).replace_extension(".route");
  if (s.solution.empty() || !fs::exists(route)) {
    GTEST_SKIP() << "no route";
  }
  const auto run =
      RunProgram(VEK_PROBE_BIN, {"--dir", VEK_GAME_DIR, "--set", std::to_string(s.set), "--stage",
                                 std::to_string(s.stage), "--route", route.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<ScriptStep> made, shipped;
  std::string error;
  ASSERT_TRUE(ParseInputScript(run.out, made, error)) << error;
  ASSERT_TRUE(ParseInputScript(test::ReadText(s.solution), shipped, error)) << error;
  EXPECT_EQ(FormatInputScript(made), FormatInputScript(shipped))
      << route << " makes another script than " << s.solution;
}

TEST_P(ShippedStageTest, SceneryStandsOnSomething) {
  const ShippedStage& s = GetParam();
  if (!IsPuzzle(s)) {
    GTEST_SKIP() << "checked on the game's stages";
  }
  std::string all;
  for (const Diagnostic& d : SceneryWarnings(Load(), s.file)) {
    all += d.Text() + "\n";
  }
  EXPECT_EQ(all, "");
}

// The state of play that drawing must not touch: everything play reads or
// writes, as raw bytes per named part.
struct PlayPart {
  const char* name;
  const void* data;
  size_t size;
};

std::vector<PlayPart> FramePlayState() {
  return {{"player", &player, sizeof player},
          {"shots", ShotPool, sizeof ShotPool},
          {"dust", DustPool, sizeof DustPool},
          {"sparks", SparkPool, sizeof SparkPool},
          {"objects", ObjectPool, sizeof ObjectPool},
          {"enemies", EnemyPool, sizeof EnemyPool},
          {"state", &StageState, sizeof StageState},
          {"camera x", &cameraX, sizeof cameraX},
          {"camera y", &cameraY, sizeof cameraY},
          {"throws", &throwCount, sizeof throwCount},
          {"enemy count", &enemyCount, sizeof enemyCount},
          {"bonus", &bonusTaken, sizeof bonusTaken},
          {"sequence", &stageSeq, sizeof stageSeq},
          {"stage clock", &stageClock, sizeof stageClock},
          {"stage work", stageWork, sizeof stageWork},
          {"item work", itemWork, sizeof itemWork},
          {"settings", ConfigBlock, sizeof ConfigBlock},
          {"replay buttons", replayButtons, sizeof replayButtons},
          {"replay frame", &replayFrame, sizeof replayFrame},
          {"replay limit", &replayLimit, sizeof replayLimit}};
}

// The parts too big to copy every frame, compared when the attempt ends.
std::vector<PlayPart> FinalPlayState() {
  return {{"replay log", ReplayLog, sizeof ReplayLog},
          {"layer 1", layer1, sizeof layer1},
          {"layer 2", layer2, sizeof layer2},
          {"spawn layer", spawnLayer, sizeof spawnLayer}};
}

using Snapshot = std::vector<unsigned char>;

Snapshot Take(const std::vector<PlayPart>& parts) {
  Snapshot s;
  for (const PlayPart& p : parts) {
    const auto* b = static_cast<const unsigned char*>(p.data);
    s.insert(s.end(), b, b + p.size);
  }
  // The log words around the frame being recorded or played back.
  for (long long i = replayFrame - 1LL; i <= replayFrame + 1LL; ++i) {
    const int32_t w = i >= 0 && i < REPLAY_WORDS ? ReplayLog[i] : 0;
    const auto* b = reinterpret_cast<const unsigned char*>(&w);
    s.insert(s.end(), b, b + sizeof w);
  }
  return s;
}

// The name of the first part in which two snapshots of the parts differ.
std::string FirstDifference(const std::vector<PlayPart>& parts, const Snapshot& a,
                            const Snapshot& b) {
  size_t at = 0;
  for (const PlayPart& p : parts) {
    if (std::memcmp(a.data() + at, b.data() + at, p.size) != 0) {
      return p.name;
    }
    at += p.size;
  }
  return "replay log";
}

long drawCalls = 0;
void CountDraws(const char* event, const char*, int, int, int, int, int) {
  drawCalls += std::strcmp(event, "draw") == 0 ? 1 : 0;
}

// Headless play skips drawing; the solution must play exactly the same,
// frame by frame, as when every frame is drawn with the game's pictures.
TEST_P(ShippedStageTest, PlaysTheSameWithoutDrawing) {
  const ShippedStage& s = GetParam();
  ASSERT_FALSE(s.solution.empty()) << s.file << " has no solution";
  Attempt attempt;
  attempt.gameDir = VEK_GAME_DIR;
  attempt.set = s.set;
  attempt.stage = s.stage;
  const std::string text = test::ReadText(s.solution);
  if (IsInputScript(text)) {
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, attempt.script, error)) << error;
  } else {
    attempt.replay = s.solution;
  }
  const std::vector<PlayPart> parts = FramePlayState();
  std::vector<Snapshot> drawn;
  attempt.draw = true;
  attempt.onFrame = [&] { drawn.push_back(Take(parts)); };
  PlayOutcome withDrawing;
  std::string error;
  drawCalls = 0;
  SetImageObserver(CountDraws);
  ASSERT_TRUE(PlayAttempt(attempt, withDrawing, error)) << error;
  ASSERT_TRUE(withDrawing.cleared);
  EXPECT_GT(drawCalls, 0) << "frames were drawn";
  const Snapshot drawnEnd = Take(FinalPlayState());

  size_t frame = 0;
  std::string firstDifference;
  attempt.draw = false;
  attempt.onFrame = [&] {
    if (firstDifference.empty()) {
      const Snapshot now = Take(parts);
      if (frame >= drawn.size()) {
        firstDifference = "frame " + std::to_string(frame) + ": more frames than with drawing";
      } else if (now != drawn[frame]) {
        firstDifference = "frame " + std::to_string(frame) + ": " +
                          FirstDifference(parts, drawn[frame], now);
      }
    }
    ++frame;
  };
  PlayOutcome withoutDrawing;
  drawCalls = 0;
  const bool played = PlayAttempt(attempt, withoutDrawing, error);
  SetImageObserver(nullptr);
  ASSERT_TRUE(played) << error;
  EXPECT_EQ(drawCalls, 0) << "nothing was drawn";
  EXPECT_EQ(firstDifference, "");
  EXPECT_EQ(frame, drawn.size());
  const std::vector<PlayPart> finalParts = FinalPlayState();
  const Snapshot undrawnEnd = Take(finalParts);
  EXPECT_TRUE(undrawnEnd == drawnEnd) << FirstDifference(finalParts, drawnEnd, undrawnEnd);
  EXPECT_EQ(withoutDrawing.cleared, withDrawing.cleared);
  EXPECT_EQ(withoutDrawing.time, withDrawing.time);
  EXPECT_EQ(withoutDrawing.throws, withDrawing.throws);
  EXPECT_EQ(withoutDrawing.bonus, withDrawing.bonus);
  EXPECT_EQ(withoutDrawing.frames, withDrawing.frames);
}

// The bench's busy stage (two turning groups of 48 objects with their link
// lines, 30 enemies, launchers, a hero who throws and jumps all the time),
// drawn the plain way and the fast way: the same pixels in every frame.
TEST(BusyStage, FastDrawingGivesThePlainDrawingsPixelsInEveryFrame) {
  test::TempDir dir;
  StageMap map;
  std::vector<Diagnostic> errors;
  const std::string bench = VEK_BENCH_DIR;
  ASSERT_TRUE(ParseStage(test::ReadText(bench + "/stages/busy.stage"), "busy", map, errors));
  test::MakeDirs("game/data/1");
  test::MakeDirs("game/save");
  fs::create_directory_symlink(fs::path(VEK_GAME_DIR) / "image", "game/image");
  std::string error;
  ASSERT_TRUE(WriteStageMaps(map, "game", 1, 1, error)) << error;
  Attempt attempt;
  attempt.gameDir = fs::absolute("game");
  ASSERT_TRUE(ParseInputScript(test::ReadText(bench + "/scripts/busy.txt"), attempt.script, error));
  attempt.frameLimit = 1500;
  attempt.draw = true;
  std::vector<uint64_t> plain, fast;
  for (std::vector<uint64_t>* hashes : {&plain, &fast}) {
    SetReferenceDrawing(hashes == &plain);
    attempt.onFrame = [hashes] { hashes->push_back(test::ScreenHash()); };
    PlayOutcome outcome;
    ASSERT_TRUE(PlayAttempt(attempt, outcome, error)) << error;
    EXPECT_EQ(outcome.frames, 1500) << "the hero lives through the run";
  }
  SetReferenceDrawing(false);
  ASSERT_EQ(plain.size(), fast.size());
  for (size_t f = 0; f < plain.size(); ++f) {
    ASSERT_EQ(plain[f], fast[f]) << "frame " << f + 1;
  }
}

// The buttons a script holds from the end of frame f on.
uint32_t HeldAfter(const std::vector<ScriptStep>& steps, uint32_t f) {
  uint32_t held = 0;
  for (const ScriptStep& step : steps) {
    if (step.frame > f) {
      break;
    }
    held = step.buttons;
  }
  return held;
}

// The script with a pause of `length` frames pressed in frame p: X goes down
// with the buttons of frame p - 1, the held buttons stay as they are through
// the pause, and a press of `resume` (B on Resume, or Y) closes the menu;
// every later line moves on by the pause. Frame p must hold what frame p - 1
// held and must not hold `resume`, so that no press changes.
std::vector<ScriptStep> WithPause(const std::vector<ScriptStep>& steps, uint32_t p,
                                  uint32_t length, int resume) {
  const uint32_t held = HeldAfter(steps, p);
  std::vector<ScriptStep> out;
  for (const ScriptStep& step : steps) {
    if (step.frame < p - 1) {
      out.push_back(step);
    }
  }
  out.push_back({p - 1, HeldAfter(steps, p - 1) | 1u << BUTTON_X});
  out.push_back({p, held});
  out.push_back({p + length - 1, held | 1u << resume});
  out.push_back({p + length, held});
  for (const ScriptStep& step : steps) {
    if (step.frame > p) {
      out.push_back({step.frame + length, step.buttons});
    }
  }
  return out;
}

// A frame at or after `from` (before `clear`) where a pause changes no press
// and which keeps clear of the pauses already taken.
uint32_t PauseFrame(const std::vector<ScriptStep>& steps, uint32_t from, uint32_t clear,
                    const std::vector<uint32_t>& taken) {
  constexpr uint32_t B_AND_Y = 1u << BUTTON_B | 1u << BUTTON_Y;
  for (uint32_t p = from < 2 ? 2 : from; p < clear; ++p) {
    const uint32_t held = HeldAfter(steps, p);
    const bool near = std::any_of(taken.begin(), taken.end(),
                                  [p](uint32_t t) { return p + 3 > t && t + 3 > p; });
    if (!near && held == HeldAfter(steps, p - 1) && (held & B_AND_Y) != B_AND_Y) {
      return p;
    }
  }
  return 0;
}

// The first frame whose buttons newly hold `button`, or `otherwise`.
uint32_t FirstPress(const std::vector<ScriptStep>& steps, int button, uint32_t otherwise) {
  uint32_t before = 0;
  for (const ScriptStep& step : steps) {
    if ((step.buttons & ~before) >> button & 1u) {
      return step.frame + 1;  // the frame that reads it
    }
    before = step.buttons;
  }
  return otherwise;
}

// The solution paused in the frame of the last catch, mid-throw, mid-jump and
// half-way, resumed alternately with B and with Y, plays exactly as the
// solution does, records the same log, and that log plays back the same.
TEST_P(ShippedStageTest, PausedAttemptsRecordTheSameReplay) {
  const ShippedStage& s = GetParam();
  if (fs::path(s.solution).extension() != ".txt") {
    GTEST_SKIP() << "the solution is a replay file";
  }
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseInputScript(test::ReadText(s.solution), steps, error)) << error;
  const std::vector<std::string> where = {"--dir", VEK_GAME_DIR, "--set", std::to_string(s.set),
                                          "--stage", std::to_string(s.stage)};
  auto play = [&where](const std::vector<std::string>& extra) {
    std::vector<std::string> args = where;
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(VEK_REPLAY_BIN, args);
  };
  const auto plain = play({"--write-replay", "plain.dat", s.solution});
  ASSERT_EQ(plain.status, 0) << plain.out;
  uint32_t clear = 0;
  ASSERT_EQ(std::sscanf(plain.out.c_str(), "cleared %*s %*s %*s frames=%u", &clear), 1);

  const uint32_t wanted[] = {clear - 1, FirstPress(steps, BUTTON_Y, clear / 3) + 3,
                             FirstPress(steps, BUTTON_B, clear / 4) + 10, clear / 2};
  std::vector<uint32_t> pauses;
  for (uint32_t w : wanted) {
    const uint32_t p = PauseFrame(steps, w, clear, pauses);
    if (p != 0) {
      pauses.push_back(p);
    }
  }
  ASSERT_FALSE(pauses.empty());
  EXPECT_EQ(pauses[0], clear - 1) << "no pause in the frame of the last catch";
  std::sort(pauses.rbegin(), pauses.rend());  // later pauses first: earlier frames stay put
  std::vector<ScriptStep> paused = steps;
  for (size_t i = 0; i < pauses.size(); ++i) {
    const int resume = HeldAfter(steps, pauses[i]) >> BUTTON_B & 1u ? BUTTON_Y
                       : HeldAfter(steps, pauses[i]) >> BUTTON_Y & 1u ? BUTTON_B
                       : i % 2 == 0 ? BUTTON_B : BUTTON_Y;
    paused = WithPause(paused, pauses[i], 25 + 7 * static_cast<uint32_t>(i), resume);
  }
  test::WriteText("paused.txt", FormatInputScript(paused));

  const auto recorded = play({"--write-replay", "paused.dat", "paused.txt"});
  EXPECT_EQ(recorded.out, plain.out) << FormatInputScript(paused);
  EXPECT_TRUE(test::ReadBytes("paused.dat") == test::ReadBytes("plain.dat"))
      << "the paused attempt recorded another log";
  const auto replayed = play({"paused.dat"});
  EXPECT_EQ(replayed.out, plain.out);
}

TEST(ShippedStages, PassTheLinter) {
  test::TempDir dir;
  std::vector<std::string> args = {"lint"};
  for (const ShippedStage& s : ListShippedStages()) {
    args.push_back(s.file);
  }
  ASSERT_GT(args.size(), 1u);
  const auto lint = RunProgram(VEK_MAP_BIN, args);
  EXPECT_EQ(lint.status, 0) << lint.err;
}

TEST_P(ShippedStageTest, MapsTurnIntoTextThatCompilesToTheSameMaps) {
  const ShippedStage& s = GetParam();
  const std::string set = std::to_string(s.set), stage = std::to_string(s.stage);
  const auto text = RunProgram(VEK_MAP_BIN, {"text", VEK_GAME_DIR, set, stage});
  ASSERT_EQ(text.status, 0) << text.err;

  test::WriteText("again.stage", text.out);
  const auto compile = RunProgram(VEK_MAP_BIN, {"compile", "again.stage", "game", set, stage});
  ASSERT_EQ(compile.status, 0) << compile.err;
  for (int layer = 0; layer < LAYER_COUNT; ++layer) {
    const std::string built = LayerPath(VEK_GAME_DIR, s.set, s.stage, layer);
    const std::string again = LayerPath("game", s.set, s.stage, layer);
    EXPECT_EQ(test::ReadBytes(again), test::ReadBytes(built)) << again;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedStageTest, ::testing::ValuesIn(ListShippedStages()),
                         StageName);

TEST(ShippedStages, TheInstalledDemonstrationReplayClearsItsStage) {
  if (!GameFolderHasStages()) {
    GTEST_SKIP() << "the build compiled no stages (VEK_CONTENT=OFF)";
  }
  test::TempDir dir;
  const std::string replay = std::string(VEK_GAME_DIR) + "/replay/0/replay_data_1.dat";
  const auto run =
      RunProgram(VEK_REPLAY_BIN, {"--dir", VEK_GAME_DIR, "--set", "0", "--stage", "1", replay});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST(ShippedStages, TheDemonstrationAndAllFiftyStagesAreThere) {
  std::vector<std::string> missing;
  const auto list = ListShippedStages();
  auto has = [&](int set, int stage) {
    return std::any_of(list.begin(), list.end(), [&](const ShippedStage& s) {
      return s.set == set && s.stage == stage;
    });
  };
  if (!has(0, 1)) {
    missing.push_back("0/1");
  }
  for (int n = 1; n <= 50; ++n) {
    if (!has(1, n)) {
      missing.push_back("1/" + std::to_string(n));
    }
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " stages missing, first "
                               << (missing.empty() ? "" : missing[0]);
}

}  // namespace
}  // namespace vek::stages

namespace vek::stages {
namespace {

// The whole game in order: every solution becomes the time-record replay of
// its stage, and the title's Replay item then plays stage 1, 2, ... 50 back to
// back through the real program (intros, result screens and all); after the
// 50th there is no stage 51, and playback returns to the title.
TEST(ShippedStages, AllFiftyPlayInOrderThroughTheGame) {
  if (!fs::exists(fs::path(VEK_GAME_DIR) / "data" / "1" / "1_50.map")) {
    GTEST_SKIP() << "the build has no compiled stages (VEK_CONTENT=OFF)";
  }
  test::TempDir dir;
  test::MakeDirs("game/save");
  test::MakeDirs("game/replay/1");
  fs::create_directory_symlink(fs::path(VEK_GAME_DIR) / "data", "game/data");
  for (const ShippedStage& s : ListShippedStages()) {
    if (s.set != 1) {
      continue;
    }
    const std::string replay = "game/replay/1/replay_data_" + std::to_string(s.stage) + ".dat";
    if (fs::path(s.solution).extension() == ".dat") {
      fs::copy_file(s.solution, replay);
      continue;
    }
    const auto made = RunProgram(VEK_REPLAY_BIN, {"--dir", VEK_GAME_DIR, "--set", "1", "--stage",
                                                  std::to_string(s.stage), "--write-replay",
                                                  replay, s.solution});
    ASSERT_EQ(made.status, 0) << s.stage << ": " << made.out << made.err;
  }
  // Skip the logo, take the title's Replay item, and confirm every result.
  std::string script = "5 B\n6\n10 B\n11\n400 DOWN\n401\n410 DOWN\n411\n420 B\n421\n";
  for (int frame = 500; frame < 150000; frame += 60) {
    script += std::to_string(frame) + " B\n" + std::to_string(frame + 1) + "\n";
  }
  test::WriteText("in.txt", script);
  const auto run = test::RunHeadlessProgram(
      {"--dir", "game", "--input", "in.txt", "--trace", "t.txt", "--frames", "150000"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> scenes;
  std::ifstream trace("t.txt");
  for (std::string line; std::getline(trace, line);) {
    const size_t at = line.find(" scene ");
    if (at != std::string::npos) {
      scenes.push_back(line.substr(at + 7));
    }
  }
  // Logo, title, then the stage scene once per stage and once more for the
  // missing stage 51, then the title.
  std::vector<std::string> expected = {"5", "1"};
  expected.insert(expected.end(), 51, "2");
  expected.push_back("1");
  ASSERT_GE(scenes.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + expected.size()), expected);
}

}  // namespace
}  // namespace vek::stages

namespace vek::stages {
namespace {

// The title's Demo play item: the installed demonstration replay plays set 0's
// stage and, once it is cleared and the result confirmed, returns to the title.
TEST(ShippedStages, TheTitlesDemonstrationPlayClearsItsStage) {
  if (!fs::exists(fs::path(VEK_GAME_DIR) / "replay" / "0" / "replay_data_1.dat")) {
    GTEST_SKIP() << "the build has no demonstration replay (VEK_CONTENT=OFF)";
  }
  test::TempDir dir;
  test::MakeDirs("game/save");
  fs::create_directory_symlink(fs::path(VEK_GAME_DIR) / "data", "game/data");
  fs::create_directory_symlink(fs::path(VEK_GAME_DIR) / "replay", "game/replay");
  std::string script = "5 B\n6\n10 B\n11\n";
  for (int i = 0; i < 4; ++i) {  // down to Demo play
    script += std::to_string(400 + i * 10) + " DOWN\n" + std::to_string(401 + i * 10) + "\n";
  }
  script += "450 B\n451\n";
  for (int frame = 600; frame < 8000; frame += 60) {
    script += std::to_string(frame) + " B\n" + std::to_string(frame + 1) + "\n";
  }
  test::WriteText("in.txt", script);
  const auto run = test::RunHeadlessProgram(
      {"--dir", "game", "--input", "in.txt", "--trace", "t.txt", "--frames", "8000"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> scenes;
  std::vector<long> frames;
  std::ifstream trace("t.txt");
  for (std::string line; std::getline(trace, line);) {
    if (line.find(" scene ") != std::string::npos) {
      scenes.push_back(line.substr(line.find(" scene ") + 7));
      frames.push_back(std::stol(line));
    }
  }
  ASSERT_GE(scenes.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4),
            (std::vector<std::string>{"5", "1", "2", "1"}));
  // Intro, play and the result screen: a replay that failed to load would be
  // back at the title at once.
  EXPECT_GT(frames[3] - frames[2], 400) << "the demonstration stage was not played";
}

}  // namespace
}  // namespace vek::stages
