/*
 * Checks the stage text format against the word-per-cell map layout it compiles to. The tests
 * start from the GOOD stage or from one built with test::StageText, turn it into a StageMap
 * through ParseStage, then inspect its words, write it out and read it back, or hand it to
 * LintStage and SceneryWarnings. Broken variants come from replacing one piece of GOOD, so GOOD
 * itself has to parse and lint without complaint for their results to mean anything. Defects that
 * the text cannot easily express are written straight into the parsed layers. The last test runs
 * the map tool as a program and checks its exit status and error output.
 */
#include <gtest/gtest.h>

#include <string>

#include "stagefile.h"
#include "test_support.h"

namespace vek::stages {
namespace {

// A small valid stage: floor, a wall, a gate with its switch, a turning group,
// a walkable enemy and a bonus target.
const char* const GOOD = R"(name Test stage
start 1 1
exit right 2
target 0:12:30 3
legend layer1 ww 230
layer1
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
..........ww............................
........................................
1111111111111111111111111111111111111111
layer2
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
items   # switch s3, gate G3, anchor A1 with block B1 and arrow >1
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
..........A1B1>1........................
........................................
....s3..G3..............[]..@+..**......
........................................
enemies
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
..........................10......40..21
........................................
)";

// Uses EXPECT rather than ASSERT because a fatal gtest assertion can only stand in a function
// returning void. After a failed parse the test is marked failed but still carries on with
// whatever the map holds.
StageMap Parse(const std::string& text) {
  StageMap map;
  std::vector<Diagnostic> errors;
  // The message guards against an empty list, so a parse that fails without a diagnostic does not
  // index errors[0].
  EXPECT_TRUE(ParseStage(text, "t.stage", map, errors)) << (errors.empty() ? "" : errors[0].Text());
  return map;
}

// Changes the first match only. Several GOOD rows are identical, so a pattern must contain
// something distinctive to hit the intended row.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // std::string::replace throws when given npos, so a missing pattern returns the text unchanged
  // after the failure is recorded.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A cell's word is at file row * 100 + column. The visible grid is 20 columns by 15 rows, two
// characters to a cell, and its top row is file row 60.
TEST(StageFile, CompilesToTheMapLayout) {
  const StageMap map = Parse(GOOD);
  // The bottom visible row is file row 74; cell (0, 74) is word 7400.
  EXPECT_EQ(map.layers[LAYER_TILES1][7400], 101);
  // The legend gives ww the code 230. It stands 10 characters into grid row 12, which is column 5
  // of file row 60 + 12 = 72.
  EXPECT_EQ(map.layers[LAYER_TILES1][72 * 100 + 5], 230);
  // The digit in a token is its group number: s3 becomes 703 and G3 becomes 803, which is what
  // ties a switch to its gate.
  EXPECT_EQ(map.layers[LAYER_ITEMS][73 * 100 + 2], 703);
  EXPECT_EQ(map.layers[LAYER_ITEMS][73 * 100 + 4], 803);
  EXPECT_EQ(map.layers[LAYER_ITEMS][73 * 100 + 12], 1007);
  EXPECT_EQ(map.layers[LAYER_ITEMS][73 * 100 + 14], 1002);
  EXPECT_EQ(map.layers[LAYER_ITEMS][73 * 100 + 16], 1003);
  EXPECT_EQ(map.layers[LAYER_ITEMS][71 * 100 + 5], 101);
  EXPECT_EQ(map.layers[LAYER_ITEMS][71 * 100 + 6], 301);
  EXPECT_EQ(map.layers[LAYER_ITEMS][71 * 100 + 7], 305);
  // The first digit counts hundreds and the second units, so 10 gives 100 and 21 gives 201.
  EXPECT_EQ(map.layers[LAYER_ENEMIES][73 * 100 + 13], 100);
  EXPECT_EQ(map.layers[LAYER_ENEMIES][73 * 100 + 17], 400);
  EXPECT_EQ(map.layers[LAYER_ENEMIES][73 * 100 + 19], 201);
  EXPECT_EQ(map.Header(HEADER_START_COLUMN), 1);
  // Start rows count up from the bottom with the floor as row 0, so row 1 is the one just above
  // it, file row 73.
  EXPECT_EQ(map.Header(HEADER_START_ROW), 1);
  EXPECT_EQ(map.Header(6), 1);  // right exit
  EXPECT_EQ(map.Header(7), 2);
  // The 12 and 30 of 0:12:30 become the last four digits, on top of 1000000.
  EXPECT_EQ(map.targetTime, 1001230);
  EXPECT_EQ(map.targetThrows, 3);
  // The lint test expects its planted defect as the first problem, which works only while GOOD has
  // none of its own.
  EXPECT_TRUE(LintStage(map, "t.stage").empty());
}

TEST(StageFile, TextAndMapFilesRoundTrip) {
  test::TempDir dir;
  StageMap map = Parse(GOOD);
  // Things the grids cannot show survive as raw words and legend entries.
  map.layers[LAYER_TILES1][10199] = -7;
  // Word 0 is row 0, column 0, outside the visible rows, like word 10199 above. The next two words
  // are in the visible bottom row, so they exercise the legend instead.
  map.layers[LAYER_ITEMS][0] = 1234;
  map.layers[LAYER_TILES2][74 * 100 + 19] = 2047;
  map.layers[LAYER_ENEMIES][74 * 100] = 999;
  test::MakeDirs("game/data/1");
  std::string error;
  ASSERT_TRUE(WriteStageMaps(map, "game", 1, 7, error)) << error;
  EXPECT_EQ(test::FileSize("game/data/1/1_7.map"), 40800);
  EXPECT_EQ(test::FileSize("game/data/1/e1_7.map"), 40800);
  StageMap back;
  ASSERT_TRUE(ReadStageMaps("game", 1, 7, back));
  EXPECT_EQ(back.layers, map.layers);
  // Goes through both formats in turn: map to files, files to map, map to text, text to map.
  // Formatting the result again must give identical text, so the written form is stable.
  const std::string text = FormatStage(back);
  const StageMap again = Parse(text);
  EXPECT_EQ(again.layers, map.layers);
  EXPECT_EQ(FormatStage(again), text);
  // Stage 8 was never written, so reading it has to report failure.
  EXPECT_FALSE(ReadStageMaps("game", 1, 8, back));
}

TEST(StageFile, ParseErrorsNameTheLine) {
  struct Case {
    std::string from, to, message;
    int line;
  } cases[] = {
      {"start 1 1", "start 1", "start needs COLUMN ROW", 2},
      {"exit right 2", "exit sideways 2", "exit needs", 3},
      {"target 0:12:30 3", "target 0:72:30 3", "target needs", 4},
      {"legend layer1 ww 230", "legend tiles ww 250", "legend needs", 5},
      {"1111111111111111111111111111111111111111", "10101010101010101010", "has 20 characters",
       21},
      {"....s3..G3", "....s3..Q3", "unknown items token 'Q3' in column 4", 52},
      {"name Test stage", "colour blue", "unknown line 'colour'", 1},
  };
  for (const Case& c : cases) {
    StageMap map;
    std::vector<Diagnostic> errors;
    EXPECT_FALSE(ParseStage(Replace(GOOD, c.from, c.to), "t.stage", map, errors)) << c.to;
    ASSERT_FALSE(errors.empty()) << c.to;
    // Only the first diagnostic is compared, so the planted mistake must be reported before any
    // error that follows from it.
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].Text();
    EXPECT_EQ(errors[0].line, c.line) << errors[0].Text();
  }
  StageMap map;
  std::vector<Diagnostic> errors;
  // Thirty characters from the heading cover "enemies", its newline and 22 of the first row's 40
  // characters. That partial row still counts as the 1 in "1 of 15".
  const std::string cut = std::string(GOOD).substr(0, std::string(GOOD).find("enemies") + 30);
  EXPECT_FALSE(ParseStage(cut, "t.stage", map, errors));
  bool ended = false;
  // The message may stand anywhere in the list, so every diagnostic is searched.
  for (const Diagnostic& d : errors) {
    ended = ended || d.message.find("ends after 1 of 15 rows") != std::string::npos;
  }
  EXPECT_TRUE(ended);
}

TEST(StageFile, LintRejectsBrokenStages) {
  // The first case leaves the 40 in place and still expects "no counted enemy", so that code does
  // not count. In the second, column 5, row 2 from the bottom is the ww wall.
  struct Case {
    std::string from, to, message;
  } cases[] = {
      {"..........................10......40..21", "..................................40....",
       "no counted enemy"},
      {"start 1 1", "start 5 2", "inside a wall"},
      {"start 1 1", "start 20 1", "outside the visible area"},
      {"..........A1B1>1", "............B1>1", "which has no anchor (A1)"},
      {"....s3..G3", "....s3..66", "unknown items token"},  // not even parsed
  };
  for (const Case& c : cases) {
    StageMap map;
    std::vector<Diagnostic> errors;
    // A case may be caught by the parser or by the linter. Either way its message must come first.
    if (!ParseStage(Replace(GOOD, c.from, c.to), "t.stage", map, errors)) {
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].Text();
      continue;
    }
    const auto problems = LintStage(map, "t.stage");
    ASSERT_FALSE(problems.empty()) << c.to;
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].Text();
  }
  // Counts and codes only reachable through raw words and legends.
  StageMap map = Parse(GOOD);
  // Word 3 is in row 0, so this one value is both out of view and an unknown code, and should
  // bring both messages.
  map.layers[LAYER_ITEMS][3] = 1005;
  map.layers[LAYER_TILES1][74 * 100 + 3] = 1045;
  // Fills row 60 with 20 enemies and row 61 with 11; i = 25 lands on word 6105. With GOOD's three
  // that makes the 34 in the message, so the 400 enemy counts towards this limit.
  for (int i = 0; i < 31; ++i) {
    map.layers[LAYER_ENEMIES][60 * 100 + i % 20 + (i / 20) * 100] = 100;
  }
  std::string all;
  // Joins all problems into one string, so the checks below do not depend on their order.
  for (const auto& d : LintStage(map, "t.stage")) {
    all += d.Text() + "\n";
  }
  EXPECT_NE(all.find("outside the visible area"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown items code 1005"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown layer1 code 1045"), std::string::npos) << all;
  EXPECT_NE(all.find("34 enemies; at most 30"), std::string::npos) << all;
}

TEST(StageFile, SceneryWarnings) {
  using Grid = test::StageText;
  struct Put {
    Grid::Grid grid;
    // Rows count down from the top, while messages count up from the bottom: row 12 here is
    // reported as 14 - 12 = 2.
    int row, column;
    const char* tokens;
  };
  struct Case {
    // The piece under test goes first, since its tokens label the failure messages.
    std::vector<Put> puts;  // over a floor in the bottom row, an enemy at its right end
    const char* warning;    // "" for none
  } cases[] = {
      {{{Grid::LAYER2, 13, 2, "01"}}, ""},                                  // tuft on the floor
      {{{Grid::LAYER2, 12, 2, "01"}}, "grass tuft (layer2 01) at column 2, row 2 from the "
                                      "bottom floats: nothing solid under it"},
      {{{Grid::LAYER2, 12, 2, "14"}}, "signpost (layer2 14)"},              // row-1 piece
      {{{Grid::LAYER1, 9, 3, "05"}, {Grid::LAYER1, 10, 3, "60"}}, ""},     // on a ledge
      {{{Grid::LAYER1, 9, 3, "05"}, {Grid::LAYER1, 10, 3, "4i"}}, "floats"},  // over water
      {{{Grid::LAYER2, 13, 3, "05"}, {Grid::LAYER1, 13, 3, "20"}},
       "stands inside a wall (layer1 200)"},
      {{{Grid::LAYER2, 5, 3, "05"}, {Grid::LAYER1, 5, 3, "60"}, {Grid::LAYER1, 6, 3, "11"}},
       "stands inside a ledge"},
      {{{Grid::LAYER2, 5, 6, "09"}, {Grid::LAYER1, 4, 6, "21"}}, ""},      // vine under a wall
      {{{Grid::LAYER2, 5, 6, "09"}}, "vine (layer2 09) at column 6, row 9 from the bottom "
                                     "hangs from nothing"},
      {{{Grid::LAYER2, 0, 6, "0d"}}, ""},                                   // chain from the top
      {{{Grid::LAYER2, 14, 6, "0a"}}, ""},                                  // window in a wall
      {{{Grid::LAYER2, 6, 6, "0f"}, {Grid::LAYER2, 7, 6, "20"}}, ""},      // stars, back wall
      {{{Grid::LAYER2, 13, 8, "05"}, {Grid::ITEMS, 13, 8, "G1s1"}}, "stands inside a gate"},
      {{{Grid::LAYER2, 13, 8, "01"}, {Grid::ITEMS, 13, 8, "[]"}},
       "shares its cell with map object 1007"},
  };
  for (const Case& c : cases) {
    Grid text("start 0 1\n");
    // Forty characters make 20 floor cells. The enemy is needed because a stage without a counted
    // one fails the lint.
    text.Put(Grid::LAYER1, 14, 0, std::string(40, '1')).Put(Grid::ENEMIES, 13, 19, "10");
    for (const Put& p : c.puts) {
      text.Put(p.grid, p.row, p.column, p.tokens);
    }
    const StageMap map = Parse(text.Text());
    EXPECT_TRUE(LintStage(map, "t.stage").empty()) << "scenery is never an error";
    const auto warnings = SceneryWarnings(map, "t.stage");
    const std::string what = c.puts[0].tokens;
    if (std::string(c.warning).empty()) {
      EXPECT_TRUE(warnings.empty()) << what << ": " << warnings[0].Text();
      continue;
    }
    // Exactly one warning, so a badly placed piece must not be reported under two rules at once.
    ASSERT_EQ(warnings.size(), 1u) << what;
    EXPECT_NE(warnings[0].message.find(c.warning), std::string::npos) << warnings[0].Text();
    // With position 0, rfind can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(warnings[0].message.rfind("warning: ", 0), 0u);
  }
}

TEST(StageFile, LintWarnsAboutSceneryWithoutFailing) {
  test::TempDir dir;
  test::StageText text("start 0 1\n");
  text.Put(test::StageText::LAYER1, 14, 0, std::string(40, '1'))
      .Put(test::StageText::LAYER2, 10, 4, "05")
      .Put(test::StageText::ENEMIES, 13, 19, "10");
  test::WriteText("s.stage", text.Text());
  const auto lint = test::RunProgram(VEK_MAP_BIN, {"lint", "s.stage"});
  // Warnings go to the error output but leave the status at 0; the exact comparison below also
  // rules out further messages there.
  EXPECT_EQ(lint.status, 0);
  EXPECT_EQ(lint.err,
            "s.stage:29: warning: signpost (layer2 05) at column 4, row 4 from the bottom floats: "
            "nothing solid under it\n");
}

}  // namespace
}  // namespace vek::stages
