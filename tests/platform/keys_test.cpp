// The default key table is the one source of the key file's defaults, the
// prompts in the pictures and the README's controls table: the README must
// say what the table says.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace vek {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The cells of a Markdown table row.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row.substr(1));
  for (std::string cell; std::getline(in, cell, '|');) {
    cells.push_back(Trim(cell));
  }
  return cells;
}

// What the README's keyboard and gamepad cells should read for a line.
struct Expected {
  std::string keyboard;
  std::string gamepad;
};

std::map<std::string, Expected> FromTable() {
  std::map<std::string, Expected> lines;
  for (const DefaultInput& d : DEFAULT_INPUTS) {
    Expected& e = lines[LineName(d.line)];
    std::string& cell = d.label != nullptr ? e.keyboard : e.gamepad;
    const std::string text = d.label != nullptr ? d.label : std::string(d.input).substr(4);
    cell += (cell.empty() ? "" : ", ") + text;
  }
  return lines;
}

TEST(KeyTable, TheReadmesControlsSayWhatTheTableSays) {
  const std::string readme = test::ReadText(std::string(VEK_SOURCE_DIR) + "/README.md");
  const size_t start = readme.find("\n## Controls");
  ASSERT_NE(start, std::string::npos);
  const size_t end = readme.find("\n## ", start + 1);
  std::istringstream section(readme.substr(start, end - start));
  std::map<std::string, Expected> expected = FromTable();
  std::map<std::string, Expected> found;
  for (std::string row; std::getline(section, row);) {
    if (row.rfind("| ", 0) != 0) {
      continue;
    }
    const std::vector<std::string> cells = Cells(row);
    if (cells.size() >= 4 && expected.count(cells[0]) != 0) {
      found[cells[0]] = {cells[2], cells[3]};
    }
  }
  for (const auto& [line, want] : expected) {
    SCOPED_TRACE(line);
    ASSERT_EQ(found.count(line), 1u) << "no row for " << line << " in the README's controls";
    EXPECT_EQ(Lower(found[line].keyboard), Lower(want.keyboard));
    EXPECT_EQ(found[line].gamepad, want.gamepad);
  }
}

TEST(KeyTable, PromptsNameTheMarkedKeysOfALine) {
  EXPECT_EQ(KeyPrompt(BUTTON_B), "Z / ENTER");
  EXPECT_EQ(KeyPrompt(BUTTON_Y), "X");
  EXPECT_EQ(KeyPrompt(LINE_BACK), "ESC");
  EXPECT_EQ(KeyPrompt(BUTTON_UPLEFT), "");
  // Every line the game's prompts name has a key to press.
  for (const int line : {int{BUTTON_B}, int{BUTTON_Y}, int{BUTTON_LEFT}, int{BUTTON_RIGHT}, LINE_BACK}) {
    EXPECT_FALSE(KeyPrompt(line).empty()) << LineName(line);
  }
}

}  // namespace
}  // namespace vek
