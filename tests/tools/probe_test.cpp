// vek-probe: the family of cheap scripts, the throw check and routes, on
// small stages compiled into a scratch game folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/input.h"
#include "probe.h"
#include "route.h"
#include "stagefile.h"
#include "test_support.h"

namespace vek::stages {
namespace {

using test::RunProgram;
using Grid = test::StageText;

// Stage 2: a floor and an enemy straight ahead. Stage 3: the enemy stands on
// a wall three cells high that only a block thrown against it lets the
// player climb. Stage 4: the enemy is walled in.
std::string FlatStage() {
  Grid text("start 1 1\ntarget 0:09:00 0\n");
  // Put takes the row before the column, and a layer text spends two characters on each cell, so
  // 40 characters fill 20 cells of floor. The enemy in row 13 stands right on that floor, with
  // nothing between it and the player's start.
  text.Put(Grid::LAYER1, 14, 0, std::string(40, '1')).Put(Grid::ENEMIES, 13, 12, "10");
  return text.Text();
}

std::string WallStage() {
  Grid text("start 1 1\ntarget 0:09:00 1\n");
  text.Put(Grid::LAYER1, 14, 0, std::string(40, '1'));
  // Rows 11 to 13 rest on the floor in row 14. The 20 characters are ten cells, columns 10 to 19,
  // so the top is a ledge and the enemy in row 10, column 14 stands on it.
  for (int row = 11; row <= 13; ++row) {
    text.Put(Grid::LAYER1, row, 10, "11111111111111111111");
  }
  text.Put(Grid::ENEMIES, 10, 14, "10");
  return text.Text();
}

std::string WalledInStage() {
  Grid text("start 1 1\ntarget 0:09:00 0\n");
  text.Put(Grid::LAYER1, 14, 0, std::string(40, '1'));
  // The wall is one cell wide but starts at row 0, so unlike the wall of stage 3 it leaves no top
  // to climb onto. The enemy at column 14 is behind it.
  for (int row = 0; row <= 13; ++row) {
    text.Put(Grid::LAYER1, row, 10, "11");
  }
  text.Put(Grid::ENEMIES, 13, 14, "10");
  return text.Text();
}

// Up to the wall, a block against it, onto the block and over the top.
const char* const WALL_ROUTE =
    "right until x>=280\n"
    "right throw\n"
    "wait 20\n"
    "jump\n"
    "wait ground\n"
    "right jump until ground\n"
    "right until enemies<=0\n";

// The member `dir` is constructed before SetUp runs, so the relative paths here and in the tests
// land in the scratch folder. The stages are written as text and compiled into "game", the folder
// that the probe and vek-replay are then pointed at.
class ProbeToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::MakeDirs("stages/1");
    test::WriteText("stages/1/2.stage", FlatStage());
    test::WriteText("stages/1/3.stage", WallStage());
    test::WriteText("stages/1/4.stage", WalledInStage());
    const auto build = RunProgram(VEK_MAP_BIN, {"build", "stages", "game"});
    // A fatal failure in SetUp keeps the test body from running, so no test probes a folder that
    // was not built.
    ASSERT_EQ(build.status, 0) << build.err;
  }
  // Runs the probe on one stage of set 1 in the compiled folder. `more` goes after the common
  // options; tests that need these to be absent or different call RunProgram themselves.
  static test::RunResult Probe(int stage, std::vector<std::string> more) {
    std::vector<std::string> args = {"--dir", "game", "--set", "1", "--stage",
                                     std::to_string(stage)};
    args.insert(args.end(), more.begin(), more.end());
    return RunProgram(VEK_PROBE_BIN, args);
  }
  test::TempDir dir;
};

TEST(ProbeFamily, IsTheSameForTheSameOptionsAndCoversWhatItPromises) {
  ProbeOptions options;
  const auto family = ProbeFamily(options);
  const auto again = ProbeFamily(options);
  ASSERT_EQ(family.size(), again.size());
  std::set<std::string> names;
  for (size_t i = 0; i < family.size(); ++i) {
    const ProbeScript& p = family[i];
    EXPECT_EQ(p.name, again[i].name);
    // This has to be fatal: back() on an empty list of steps, just below, would be undefined.
    ASSERT_FALSE(p.steps.empty());
    EXPECT_EQ(p.steps.back().frame, options.frames - 1) << p.name << " lasts 30 s";
    for (size_t k = 0; k < p.steps.size(); ++k) {
      EXPECT_EQ(p.steps[k].frame, again[i].steps[k].frame);
      EXPECT_EQ(p.steps[k].buttons, again[i].steps[k].buttons);
      if (k > 0) {
        // Frames must rise strictly: two lines for the same frame would fail here too.
        EXPECT_LT(p.steps[k - 1].frame, p.steps[k].frame) << p.name;
      }
    }
    names.insert(p.name);
  }
  EXPECT_EQ(names.size(), family.size()) << "every script has a name of its own";
  // Two holds, four rhythm kinds at 16 rhythms each way, twenty alternations,
  // twenty-four throw-then-walk scripts and the mashing seeds.
  EXPECT_EQ(family.size(), 2u + 2 * 4 * 16 + 20 + 24 + options.seeds);
  for (const char* name : {"hold LEFT", "RIGHT jump/8", "LEFT throw/128", "RIGHT jump+throw/64",
                           "LEFT jump/40 throw+20", "alternate RIGHT/LEFT every 256 jump/20",
                           "2 throws LEFT then RIGHT jump/24", "mash seed 32"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
  // The rhythms run from 8 to 128 frames. The default step gives (128 - 8) / 8 + 1 = 16 of them, a
  // step of 1 gives 121; the alternations and throw-then-walk scripts do not depend on the step.
  options.rhythmStep = 1;
  options.seeds = 100;
  options.firstSeed = 500;
  const auto wide = ProbeFamily(options);
  EXPECT_EQ(wide.size(), 2u + 2 * 4 * 121 + 20 + 24 + 100);
  // Other seeds mash differently.
  EXPECT_NE(FormatInputScript(wide.back().steps), FormatInputScript(family.back().steps));
}

// ThrowPresses groups script lines into presses of Y, and WithoutPress takes one such press out
// while leaving the other buttons and the line frames alone.
TEST(ProbeFamily, ThrowPressesAreLeftOutOneAtATime) {
  const uint32_t Y = 1u << BUTTON_Y, RIGHT = 1u << BUTTON_RIGHT;
  // Y goes down three times: at frame 10, at frame 20, where it stays down through the line for
  // frame 21, and at frame 40. A line that keeps Y held while RIGHT changes starts no new press.
  const std::vector<ScriptStep> steps = {
      {0, RIGHT}, {10, RIGHT | Y}, {12, RIGHT}, {20, Y}, {21, Y | RIGHT}, {30, 0}, {40, Y}};
  const auto presses = ThrowPresses(steps);
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_EQ(presses[0].frame, 10u);
  EXPECT_EQ(presses[1].frame, 20u);
  // `last` is an index into the steps, not a frame: entry 4 is the line {21, Y | RIGHT}, the last
  // one that still holds Y.
  EXPECT_EQ(presses[1].last, 4u) << "a press held over two lines is one throw";
  EXPECT_EQ(presses[2].frame, 40u);
  const auto without = WithoutPress(steps, presses[1]);
  // Only entries 3 and 4 lose Y. Frame 20 becomes a line with no buttons and frame 21 keeps RIGHT,
  // while the presses at 10 and 40 stay.
  EXPECT_EQ(FormatInputScript(without), "0 RIGHT\n10 RIGHT Y\n12 RIGHT\n20\n21 RIGHT\n30\n40 Y\n");
}

// Line numbers count from 1 and include comment lines, as the case with "# a comment" shows. A
// count of 0 frames is refused just like a missing one.
TEST(Route, ParseErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"right until x>=10\nfly\n", "line 2: unknown word 'fly'"},
      {"right left\n", "line 1: a move holds one direction"},
      {"right until x=>10\n", "line 1: unknown condition 'x=>10'"},
      {"# a comment\nleft for 0\n", "line 2: 'for' needs a number of frames"},
      {"wait\n", "line 1: wait needs a number of frames or a condition"},
      {"wait sometime\n", "line 1: unknown condition 'sometime'"},
  };
  for (const Case& c : cases) {
    std::vector<RouteMove> moves;
    std::string error;
    EXPECT_FALSE(ParseRoute(c.text, moves, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::vector<RouteMove> moves;
  std::string error;
  // After `wait`, a bare number is a count of frames and a word is a condition; a move can hold
  // jump and throw together with its direction.
  ASSERT_TRUE(ParseRoute("wait 5\nwait ground\nleft jump throw until y<=30\n", moves, error));
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].until, RouteMove::FRAMES);
  EXPECT_EQ(moves[1].until, RouteMove::GROUND);
  EXPECT_TRUE(moves[2].jump && moves[2].throwing);
  EXPECT_EQ(moves[2].until, RouteMove::Y_AT_MOST);
  EXPECT_EQ(moves[2].value, 30);
}

// When running its family the probe exits with 1 if a script clears the stage and with 0 if none
// does, so a status of 0 means the stage resists cheap play.
TEST_F(ProbeToolTest, ReportsTheScriptsThatClearAndTheyReplay) {
  const auto run =
      Probe(2, {"--seeds", "2", "--rhythm-step", "64", "--frames", "600", "--save", "found"});
  EXPECT_EQ(run.status, 1) << "something cleared: " << run.out << run.err;
  EXPECT_NE(run.out.find("stage 2 cleared by \"hold RIGHT\": time=0:02:50 throws=0"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("cleared by \"hold LEFT\""), std::string::npos);
  // Every clearing script was saved and plays the same in vek-replay.
  const auto first = run.out.find("saved as ");
  ASSERT_NE(first, std::string::npos);
  // "saved as " is nine characters long, so the file name runs from there to the end of the line.
  const std::string file = run.out.substr(first + 9, run.out.find('\n', first) - first - 9);
  const auto replay = RunProgram(VEK_REPLAY_BIN, {"--dir", "game", "--set", "1", "--stage", "2",
                                                  file});
  EXPECT_EQ(replay.status, 0) << replay.out;
  // Takes three digits after "frames=". The limit of 600 frames keeps the count from needing a
  // fourth.
  const std::string figures = run.out.substr(run.out.find("frames=") + 7, 3);
  EXPECT_NE(replay.out.find("frames=" + figures), std::string::npos) << replay.out << run.out;

  const auto none = Probe(4, {"--seeds", "2", "--rhythm-step", "64", "--frames", "600"});
  EXPECT_EQ(none.status, 0) << none.out;
  // A rhythm step of 64 leaves the rhythms 8 and 72, so the family has 2 + 2 * 4 * 2 + 20 + 24 + 2
  // = 64 scripts.
  EXPECT_NE(none.out.find("stage 4: 64 scripts, 0 cleared"), std::string::npos) << none.out;
}

TEST_F(ProbeToolTest, RoutesBecomeScriptsAndEveryThrowIsChecked) {
  test::WriteText("wall.route", WALL_ROUTE);
  const auto route = Probe(3, {"--route", "wall.route", "--out", "wall.txt"});
  ASSERT_EQ(route.status, 0) << route.err;
  // With --route the probe reports each move's progress on stderr, and the script goes to the file
  // named by --out.
  EXPECT_NE(route.err.find("line 2 (right throw): frames"), std::string::npos) << route.err;
  const auto replay =
      RunProgram(VEK_REPLAY_BIN, {"--dir", "game", "--set", "1", "--stage", "3", "wall.txt"});
  ASSERT_EQ(replay.status, 0) << replay.out;
  // The text from "throws=" to the end of vek-replay's line is looked up in the probe's report, so
  // the throws, the bonus and the frame count must all agree.
  EXPECT_NE(route.err.find(replay.out.substr(replay.out.find("throws="))), std::string::npos)
      << "the route and its script play the same: " << route.err << replay.out;
  EXPECT_NE(replay.out.find("throws=1"), std::string::npos);

  // --drop-throws replays the script once per throw with that throw left out. Status 0 means that
  // no throw could be spared; here the single block is the step onto the wall.
  const auto needed = Probe(3, {"--drop-throws", "wall.txt"});
  EXPECT_EQ(needed.status, 0) << needed.out;
  EXPECT_NE(needed.out.find("without throw 1 (frame "), std::string::npos);
  EXPECT_NE(needed.out.find("): not cleared"), std::string::npos);

  // A throw to the left at the start changes nothing: it can be left out.
  test::WriteText("extra.route", std::string("left throw\nwait 2\n") + WALL_ROUTE);
  ASSERT_EQ(Probe(3, {"--route", "extra.route", "--out", "extra.txt"}).status, 0);
  const auto needless = Probe(3, {"--drop-throws", "extra.txt"});
  // The added throw comes first, so it is throw 1 and the one that builds the step is now throw 2.
  // One needless throw is enough for status 1.
  EXPECT_EQ(needless.status, 1) << needless.out;
  EXPECT_NE(needless.out.find("without throw 1 (frame 0): cleared"), std::string::npos)
      << needless.out;
  EXPECT_NE(needless.out.find("2 throws, 1 can be left out"), std::string::npos);

  // A route that cannot finish says which move got stuck.
  test::WriteText("stuck.route", "right until x>=600\n");
  // The full-height wall of stage 4 stops the walk short of x=600, so the condition never holds
  // and the move is given up after 3000 frames.
  const auto stuck = Probe(4, {"--route", "stuck.route"});
  EXPECT_EQ(stuck.status, 1);
  EXPECT_NE(stuck.err.find("line 1 (right until x>=600): not done after 3000 frames"),
            std::string::npos)
      << stuck.err;
}

TEST_F(ProbeToolTest, RejectsBadCommandLines) {
  // In order: no stage, a stage below 1, a range that ends beyond the last stage, a throw check
  // over more than one stage, a rhythm step of 0 and a frame count that is not a number.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--dir", "game", "--set", "1"},
           {"--dir", "game", "--set", "1", "--stage", "0"},
           {"--dir", "game", "--set", "1", "--stage", "3-60"},
           {"--dir", "game", "--set", "1", "--stage", "2-3", "--drop-throws", "x.txt"},
           {"--dir", "game", "--set", "1", "--stage", "2", "--rhythm-step", "0"},
           {"--dir", "game", "--set", "1", "--stage", "2", "--frames", "x"},
       }) {
    // Status 2 keeps a bad call apart from 1, which is a real finding about a stage.
    EXPECT_EQ(RunProgram(VEK_PROBE_BIN, args).status, 2) << args.back();
  }
  // Input that cannot be read, a script or a game folder, counts as a bad command line too, even
  // though the options themselves are well formed.
  EXPECT_EQ(Probe(2, {"--drop-throws", "missing.txt"}).status, 2);
  EXPECT_EQ(RunProgram(VEK_PROBE_BIN, {"--dir", "nowhere", "--set", "1", "--stage", "2"}).status,
            2);
}

}  // namespace
}  // namespace vek::stages
