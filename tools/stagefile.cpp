#include "stagefile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/files.h"

namespace vek::stages {

namespace {

// Indexed by Layer, so the order must follow that enum. The names are also the keywords that open
// a grid and that pick the layer in legend and raw lines.
const char* const LAYER_NAMES[LAYER_COUNT] = {"layer1", "layer2", "items", "enemies"};
// The index is the side number: side s has its flag in header word s * 2 and its target stage in
// word s * 2 + 1. Reordering the names would move exits to other sides.
const char* const EXIT_NAMES[4] = {"top", "bottom", "left", "right"};

// A tile column as one character, its position here being the column: 'a' is 10 and 'z' is 35.
// Uppercase letters are not columns, which leaves them free for generated legend tokens.
constexpr const char* COLUMN_CHARS = "0123456789abcdefghijklmnopqrstuvwxyz";

// Returns -1 for a word that is no layer name; ParseStage relies on that to tell grid headings
// from other keywords.
int LayerByName(const std::string& name) {
  for (int l = 0; l < LAYER_COUNT; ++l) {
    if (name == LAYER_NAMES[l]) {
      return l;
    }
  }
  return -1;
}

// Map objects and their tokens. Per-group kinds take the group digit 1..4;
// switches and gates take their channel digit 0..9.
struct GroupToken {
  char letter;
  int32_t base;  // kind of group 1
};
// Each entry covers four consecutive values, one per group, so bases must stay at least 4 apart:
// P1..P4 are 201..204, ^1..^4 are 205..208 and U1..U4 are 209..212.
constexpr GroupToken GROUP_TOKENS[] = {
    {'A', 101}, {'P', 201}, {'B', 301}, {'C', 401}, {'S', 501}, {'X', 601},  // plain objects
    {'^', 205}, {'>', 305}, {'v', 405}, {'<', 505},                          // arrows
    {'U', 209}, {'R', 309}, {'D', 409}, {'L', 509},                          // launchers
    {'-', 1008}, {'+', 1012},                                                // arrow switches
};
struct ChannelToken {
  char letter;
  int32_t base;
};
// Each entry covers ten values, the base plus the channel digit, so "G4" is 804. Letter case
// matters: 's' is a switch here while 'S' is a group object.
constexpr ChannelToken CHANNEL_TOKENS[] = {{'s', 700}, {'G', 800}, {'g', 900}};
struct FixedToken {
  const char* token;
  int32_t kind;
};
// Tokens that stand for one value each and carry no digit. 1005 has no entry, and KnownItem
// rejects it too.
constexpr FixedToken FIXED_TOKENS[] = {{"@-", 1001}, {"@+", 1002}, {"**", 1003},
                                       {"}}", 1004}, {"{{", 1006}, {"[]", 1007}};

// Token -> value with the built-in notation of a layer; false if it has none.
bool DecodeBuiltIn(int layer, const std::string& t, int32_t& value) {
  // Empty in each layer, so it is settled before the layer's own notation is looked at.
  if (t == "..") {
    value = 0;
    return true;
  }
  if (layer == LAYER_TILES1 || layer == LAYER_TILES2) {
    // strchr also finds the terminating zero of the column string, so a missing second character
    // would count as column 36 without the '\0' test below.
    const char* col = std::strchr(COLUMN_CHARS, t[1]);
    if (t[0] >= '0' && t[0] <= '9' && t[1] != '\0' && col != nullptr) {
      // Row digit, then column: "2a" gives 2 * 100 + 10 = 210.
      value = (t[0] - '0') * 100 + static_cast<int32_t>(col - COLUMN_CHARS);
      return true;
    }
    return false;
  }
  if (layer == LAYER_ENEMIES) {
    if (t[0] >= '0' && t[0] <= '9' && t[1] >= '0' && t[1] <= '9') {
      // Two decimal digits with a zero put between them: "35" gives 305, so only values whose last
      // two digits are below 10 have a token.
      value = (t[0] - '0') * 100 + (t[1] - '0');
      return true;
    }
    return false;
  }
  for (const FixedToken& f : FIXED_TOKENS) {
    if (t == f.token) {
      value = f.kind;
      return true;
    }
  }
  for (const GroupToken& g : GROUP_TOKENS) {
    if (t[0] == g.letter && t[1] >= '1' && t[1] <= '4') {
      // The digit counts from 1 while the base is already group 1: "P3" gives 201 + 2 = 203.
      value = g.base + (t[1] - '1');
      return true;
    }
  }
  for (const ChannelToken& c : CHANNEL_TOKENS) {
    if (t[0] == c.letter && t[1] >= '0' && t[1] <= '9') {
      value = c.base + (t[1] - '0');
      return true;
    }
  }
  return false;
}

// Value -> built-in token of a layer, or "" when it has none.
std::string EncodeBuiltIn(int layer, int32_t v) {
  if (v == 0) {
    return "..";
  }
  if (layer == LAYER_TILES1 || layer == LAYER_TILES2) {
    // Columns 36..99 have no character, so 236 gets no token while 235 becomes "2z".
    if (v > 0 && v < 1000 && v % 100 < 36) {
      return std::string(1, static_cast<char>('0' + v / 100)) + COLUMN_CHARS[v % 100];
    }
    return "";
  }
  if (layer == LAYER_ENEMIES) {
    if (v > 0 && v < 1000 && v % 100 < 10) {
      return std::string(1, static_cast<char>('0' + v / 100)) +
             static_cast<char>('0' + v % 100);
    }
    return "";
  }
  for (const FixedToken& f : FIXED_TOKENS) {
    if (v == f.kind) {
      return f.token;
    }
  }
  for (const GroupToken& g : GROUP_TOKENS) {
    // A base stands for its group 1 value and the three after it: 307 falls in 305..308 and
    // becomes ">3".
    if (v >= g.base && v < g.base + 4) {
      return std::string(1, g.letter) + static_cast<char>('1' + (v - g.base));
    }
  }
  for (const ChannelToken& c : CHANNEL_TOKENS) {
    if (v >= c.base && v < c.base + 10) {
      return std::string(1, c.letter) + static_cast<char>('0' + (v - c.base));
    }
  }
  return "";
}

// Cells are stored row by row from the top of the file, while start rows and the rows named in
// messages count from the bottom.
int WordOf(int column, int fileRow) { return fileRow * MAP_COLUMNS + column; }

// True for the cells the grids show, the last VIEW_ROWS file rows and the first VIEW_COLUMNS
// columns. Header words are not cells, so they give false, and FormatStage sends them to raw lines
// unless they are named.
bool IsVisibleCellWord(int word) {
  if (word < 0 || word >= HEADER_WORD) {
    return false;
  }
  const int row = word / MAP_COLUMNS, column = word % MAP_COLUMNS;
  return row >= VIEW_FIRST_ROW && column < VIEW_COLUMNS;
}

// Header words written as their own lines (start, exits, backdrops).
bool IsNamedHeaderWord(int layer, int word) {
  if (layer != LAYER_TILES1) {
    return false;
  }
  // Words 0..7 are the four exit pairs. FormatStage leaves the words listed here out of its final
  // raw lines, so each of them must be covered by what it writes earlier, or its value would be
  // lost.
  const int h = word - HEADER_WORD;
  return (h >= 0 && h <= 7) || h == HEADER_START_COLUMN || h == HEADER_START_ROW ||
         (h >= HEADER_BACKDROPS && h < HEADER_BACKDROPS + 5);
}

// The first word of the layer from `from` on that is not zero, or the
// layer's size when there is none: map layers are mostly zeros.
int NextNonZeroWord(const std::vector<int32_t>& layer, int from) {
  const int32_t* words = layer.data();
  const int size = static_cast<int>(layer.size());
  while (from < size && words[from] == 0) {
    ++from;
  }
  return from;
}

// Takes digits with an optional minus; a plus sign, blanks or trailing characters are refused. v
// may have been changed even when the result is false.
bool ParseInt(const std::string& s, long long& v) {
  // Twelve characters keep the sum below 10^12, which fits a long long, so the loop cannot
  // overflow before the int32 range is tested at the end.
  if (s.empty() || s.size() > 12) {
    return false;
  }
  size_t i = (s[0] == '-') ? 1 : 0;
  if (i == s.size()) {
    return false;
  }
  v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') {
      return false;
    }
    v = v * 10 + (s[i] - '0');
  }
  if (s[0] == '-') {
    v = -v;
  }
  return v >= INT32_MIN && v <= INT32_MAX;
}

// Cuts at the first '#' wherever it stands, grid rows and names included, so neither a token nor a
// stage name can contain one. Trailing blanks go too, and with them the carriage return of a CRLF
// line, which would otherwise make a grid row one character too long.
std::string StripComment(const std::string& line) {
  const size_t hash = line.find('#');
  std::string s = hash == std::string::npos ? line : line.substr(0, hash);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.pop_back();
  }
  return s;
}

}  // namespace

// Gives "file:12: message", or "file: message" when the line is 0.
std::string Diagnostic::Text() const {
  std::string s = file;
  if (line > 0) {
    s += ":" + std::to_string(line);
  }
  return s + ": " + message;
}

// Gives each layer its full LAYER_WORDS words, which Header, the parser and the file functions
// index without checking the size.
StageMap::StageMap() {
  // Copied from a zero layer: one block copy, where a fill goes word by word
  // (and costs a check a word in the sanitizer builds).
  static const std::array<int32_t, LAYER_WORDS> ZERO_LAYER{};
  for (auto& layer : layers) {
    layer.assign(ZERO_LAYER.begin(), ZERO_LAYER.end());
  }
}

// A position off the map reads as 0, the empty cell, rather than being an error.
int32_t StageMap::Cell(int layer, int column, int fileRow) const {
  if (layer < 0 || layer >= LAYER_COUNT || column < 0 || column >= MAP_COLUMNS || fileRow < 0 ||
      fileRow >= MAP_ROWS) {
    return 0;
  }
  return layers[layer][WordOf(column, fileRow)];
}

// Leaves v alone on failure. Unlike ParseInt it follows strtol, so leading blanks and a plus sign
// are accepted.
bool ParseNumber(const char* s, int& v) {
  char* end = nullptr;
  const long n = std::strtol(s, &end, 10);
  // end == s means no digits were found, and a character left at end means trailing text. A number
  // too large for long is clamped by strtol to its limits, which the range test then refuses.
  if (end == s || *end != '\0' || n < -1000000 || n > 1000000) {
    return false;
  }
  v = static_cast<int>(n);
  return true;
}

// An empty file succeeds with empty text: only the opening is tested. Binary mode keeps line
// endings as they are, and StripComment deals with them later.
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool ParseTime(const std::string& text, int32_t& packed) {
  int m = 0, s = 0, f = 0;
  char extra = 0;
  // The %c catches anything after the frames: "1:05:30" converts three fields, "1:05:30x" four,
  // and only three are accepted.
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &m, &s, &f, &extra) != 3 || m < 0 || m > 99 ||
      s < 0 || s > 59 || f < 0 || f > 59) {
    return false;
  }
  // "1:05:30" becomes 1000000 + 10000 + 500 + 30 = 1010530. The leading million keeps the number
  // at seven digits for any minute count.
  packed = 1000000 + m * 10000 + s * 100 + f;
  return true;
}

std::string FormatTime(int32_t packed) {
  char buf[32];
  // The remainder by 100 drops the leading million: 1010530 / 10000 is 101, which leaves minute 1.
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", (packed / 10000) % 100, (packed / 100) % 100,
                packed % 100);
  return buf;
}

// Works in two passes: the first handles header lines and collects grid rows as text, the second
// decodes the rows. Parsing goes on after an error so that one run reports as many problems as it
// can; on false the map is only partly filled.
bool ParseStage(const std::string& text, const std::string& file, StageMap& map,
                std::vector<Diagnostic>& errors) {
  map = StageMap();
  // The caller may hand in a list that already holds diagnostics, so success means that this call
  // added none.
  const size_t errorsBefore = errors.size();
  std::map<std::string, int32_t> legend[LAYER_COUNT];
  // Grid rows are decoded after all legend lines are known.
  struct GridRow {
    int layer, row, line;
    std::string text;
  };
  std::vector<GridRow> rows;
  bool seen[LAYER_COUNT] = {};
  // gridLayer is the layer whose rows are being read, or -1 between grids; gridRow counts the rows
  // taken so far.
  int gridLayer = -1, gridRow = 0;
  auto fail = [&](int line, const std::string& message) { errors.push_back({file, line, message}); };

  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = StripComment(raw);
    // Inside a grid each line counts as a row before any keyword is looked for, so a blank or
    // comment-only line there uses up a row and is later reported as having 0 characters.
    if (gridLayer >= 0) {
      rows.push_back({gridLayer, gridRow, lineNo, line});
      if (++gridRow == VIEW_ROWS) {
        gridLayer = -1;
      }
      continue;
    }
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) {
      continue;
    }
    std::vector<std::string> args;
    for (std::string w; words >> w;) {
      args.push_back(w);
    }
    const int layer = LayerByName(key);
    if (layer >= 0) {
      // Neither this error nor a repeated grid stops the grid from opening; otherwise its 15 rows
      // would each be reported as an unknown line.
      if (!args.empty()) {
        fail(lineNo, "'" + key + "' takes no arguments; its 15 rows follow");
      }
      if (seen[layer]) {
        fail(lineNo, "grid '" + key + "' given twice");
      }
      seen[layer] = true;
      gridLayer = layer;
      gridRow = 0;
    } else if (key == "name") {
      // The key is the first word of the line, so the first match is the keyword itself. The name
      // is cut from the line and not joined from args, which keeps the spaces inside it.
      const size_t at = line.find("name") + 4;
      map.name = line.substr(line.find_first_not_of(" \t", at) == std::string::npos
                                 ? line.size()
                                 : line.find_first_not_of(" \t", at));
    } else if (key == "start") {
      long long c = 0, r = 0;
      if (args.size() != 2 || !ParseInt(args[0], c) || !ParseInt(args[1], r)) {
        fail(lineNo, "start needs COLUMN ROW");
        continue;
      }
      // Any int32 is stored here; whether the cell is visible and free of walls is for LintStage
      // to say.
      map.layers[LAYER_TILES1][HEADER_WORD + HEADER_START_COLUMN] = static_cast<int32_t>(c);
      map.layers[LAYER_TILES1][HEADER_WORD + HEADER_START_ROW] = static_cast<int32_t>(r);
      map.startLine = lineNo;
    } else if (key == "exit") {
      long long target = 0;
      int side = -1;
      for (int s = 0; s < 4 && !args.empty(); ++s) {
        if (args[0] == EXIT_NAMES[s]) {
          side = s;
        }
      }
      if (args.size() != 2 || side < 0 || !ParseInt(args[1], target)) {
        fail(lineNo, "exit needs top|bottom|left|right STAGE");
        continue;
      }
      // For "exit left 7" side is 2, so header word 4 becomes 1 and word 5 becomes 7.
      map.layers[LAYER_TILES1][HEADER_WORD + side * 2] = 1;
      map.layers[LAYER_TILES1][HEADER_WORD + side * 2 + 1] = static_cast<int32_t>(target);
      map.exitLine[side] = lineNo;
    } else if (key == "backdrops") {
      if (args.size() != 5) {
        fail(lineNo, "backdrops needs five numbers");
        continue;
      }
      for (int i = 0; i < 5; ++i) {
        long long v = 0;
        if (!ParseInt(args[i], v)) {
          fail(lineNo, "backdrops needs five numbers");
          break;
        }
        map.layers[LAYER_TILES1][HEADER_WORD + HEADER_BACKDROPS + i] = static_cast<int32_t>(v);
      }
    } else if (key == "target") {
      long long throws = 0;
      // ParseTime writes straight into the map, so targetTime can be set although the throws are
      // then refused; hasTarget tells whether a target counts.
      if (args.size() != 2 || !ParseTime(args[0], map.targetTime) || !ParseInt(args[1], throws) ||
          throws < 0 || throws > 999) {
        fail(lineNo, "target needs M:SS:FF THROWS (seconds and frames 0..59, throws 0..999)");
        continue;
      }
      map.hasTarget = true;
      map.targetThrows = static_cast<int32_t>(throws);
    } else if (key == "legend") {
      long long v = 0;
      const int l = args.empty() ? -1 : LayerByName(args[0]);
      if (args.size() != 3 || l < 0 || args[1].size() != 2 || !ParseInt(args[2], v)) {
        fail(lineNo, "legend needs LAYER TOKEN VALUE (LAYER: layer1 layer2 items enemies; "
                     "TOKEN: two characters)");
        continue;
      }
      // A token given twice for a layer keeps its last value.
      legend[l][args[1]] = static_cast<int32_t>(v);
    } else if (key == "raw") {
      long long w = 0, v = 0;
      const int l = args.empty() ? -1 : LayerByName(args[0]);
      if (args.size() != 3 || l < 0 || !ParseInt(args[1], w) || !ParseInt(args[2], v) || w < 0 ||
          w >= LAYER_WORDS) {
        fail(lineNo, "raw needs LAYER WORD VALUE with WORD 0..10199");
        continue;
      }
      // Stored at once, while grids are decoded after the last line: for a visible cell the grid
      // wins wherever the raw line stands. Among raw, start, exit and backdrops lines the later
      // one wins.
      map.layers[l][w] = static_cast<int32_t>(v);
    } else {
      fail(lineNo, "unknown line '" + key + "'");
    }
  }
  // The text ended inside a grid. The rows that were read are still decoded below, so their own
  // errors are reported as well.
  if (gridLayer >= 0) {
    fail(lineNo, std::string("grid '") + LAYER_NAMES[gridLayer] + "' ends after " +
                     std::to_string(gridRow) + " of 15 rows");
  }
  for (const GridRow& g : rows) {
    // Recorded before the length check, so that even a row that is refused has its line number.
    map.rowLine[g.layer][g.row] = g.line;
    if (g.text.size() != VIEW_COLUMNS * 2) {
      fail(g.line, std::string(LAYER_NAMES[g.layer]) + " row " + std::to_string(g.row + 1) +
                       " has " + std::to_string(g.text.size()) +
                       " characters; a row is 20 cells of two characters (40)");
      continue;
    }
    for (int c = 0; c < VIEW_COLUMNS; ++c) {
      const std::string token = g.text.substr(c * 2, 2);
      int32_t value = 0;
      // The legend is asked first, so a stage can give a built-in token, even "..", another
      // meaning within one layer.
      auto custom = legend[g.layer].find(token);
      if (custom != legend[g.layer].end()) {
        value = custom->second;
      } else if (!DecodeBuiltIn(g.layer, token, value)) {
        fail(g.line, "unknown " + std::string(LAYER_NAMES[g.layer]) + " token '" + token +
                         "' in column " + std::to_string(c));
        continue;
      }
      map.layers[g.layer][WordOf(c, VIEW_FIRST_ROW + g.row)] = value;
    }
  }
  return errors.size() == errorsBefore;
}

// Writes text that ParseStage turns back into the same layer words. Zero words may be left out
// because parsing starts from a zero map; each nonzero word has to appear in a named line, a grid
// or a raw line.
std::string FormatStage(const StageMap& map) {
  std::ostringstream out;
  if (!map.name.empty()) {
    out << "name " << map.name << "\n";
  }
  out << "start " << map.Header(HEADER_START_COLUMN) << " " << map.Header(HEADER_START_ROW)
      << "\n";
  for (int side = 0; side < 4; ++side) {
    if (map.Header(side * 2) != 0 || map.Header(side * 2 + 1) != 0) {
      // An exit line always parses to flag 1, so a pair with another flag goes out as two raw
      // lines to keep its exact words.
      if (map.Header(side * 2) == 1) {
        out << "exit " << EXIT_NAMES[side] << " " << map.Header(side * 2 + 1) << "\n";
      } else {
        out << "raw layer1 " << HEADER_WORD + side * 2 << " " << map.Header(side * 2) << "\n";
        out << "raw layer1 " << HEADER_WORD + side * 2 + 1 << " " << map.Header(side * 2 + 1)
            << "\n";
      }
    }
  }
  bool anyBackdrop = false;
  for (int i = 0; i < 5; ++i) {
    anyBackdrop = anyBackdrop || map.Header(HEADER_BACKDROPS + i) != 0;
  }
  if (anyBackdrop) {
    out << "backdrops";
    for (int i = 0; i < 5; ++i) {
      out << " " << map.Header(HEADER_BACKDROPS + i);
    }
    out << "\n";
  }
  if (map.hasTarget) {
    out << "target " << FormatTime(map.targetTime) << " " << map.targetThrows << "\n";
  }
  for (int l = 0; l < LAYER_COUNT; ++l) {
    // Values without a built-in token get legend entries.
    std::map<int32_t, std::string> extra;
    std::set<std::string> used;
    int next = 0;
    std::ostringstream grid;
    for (int r = 0; r < VIEW_ROWS; ++r) {
      for (int c = 0; c < VIEW_COLUMNS; ++c) {
        const int32_t v = map.Cell(l, c, VIEW_FIRST_ROW + r);
        std::string token = EncodeBuiltIn(l, v);
        if (token.empty()) {
          auto found = extra.find(v);
          if (found == extra.end()) {
            int32_t unused = 0;
            std::string t;
            do {
              // Counts through Z0..Zz, then Y0..Yz and so on: next = 37 gives "Y1". Ten letters by
              // 36 characters make 360 tokens, more than the 300 visible cells could need, so none
              // repeats within a layer.
              t = std::string(1, "ZYQWJKMNOT"[next / 36 % 10]) + COLUMN_CHARS[next % 36];
              ++next;
            } while (DecodeBuiltIn(l, t, unused));
            found = extra.emplace(v, t).first;
          }
          token = found->second;
        }
        grid << token;
      }
      grid << "\n";
    }
    for (const auto& e : extra) {
      out << "legend " << LAYER_NAMES[l] << " " << e.second << " " << e.first << "\n";
    }
    out << LAYER_NAMES[l] << "\n" << grid.str();
  }
  // Everything else that is not zero: cells outside the view, other words.
  for (int l = 0; l < LAYER_COUNT; ++l) {
    const std::vector<int32_t>& layer = map.layers[l];
    for (int w = NextNonZeroWord(layer, 0); w < LAYER_WORDS; w = NextNonZeroWord(layer, w + 1)) {
      const int32_t v = layer[w];
      // Visible cells are already in the grids and named header words in their own lines; a second
      // copy here would be redundant.
      if (!IsVisibleCellWord(w) && !IsNamedHeaderWord(l, w)) {
        out << "raw " << LAYER_NAMES[l] << " " << w << " " << v << "\n";
      }
    }
  }
  return out.str();
}

namespace {

// Hundreds are the category and the rest the variant: 212 is known, 213 is not. Negative values
// fall through to the last range and are refused.
bool KnownItem(int32_t v) {
  if (v == 0) {
    return true;
  }
  const int category = v / 100, variant = v % 100;
  if (category == 1) {
    return variant >= 1 && variant <= 4;
  }
  if (category >= 2 && category <= 5) {
    return variant >= 1 && variant <= 12;
  }
  if (category == 6) {
    return variant >= 1 && variant <= 4;
  }
  // Any variant passes, though built-in tokens reach only 0..9; a value such as 710 is written
  // through a legend entry.
  if (category >= 7 && category <= 9) {
    return true;
  }
  return v >= 1001 && v <= 1015 && v != 1005;
}

// Hundreds 1..6 with a last part of 0..9, so 407 is known and 415 is not.
bool KnownEnemy(int32_t v) { return v == 0 || (v / 100 >= 1 && v / 100 <= 6 && v % 100 < 10); }

// Tile sheets are at most 10 rows of 36 cells.
bool KnownTile(int32_t v) { return v >= 0 && v < 1000 && v % 100 < 36; }

// Rows 1 and 2 of the tile sheet; the start cell must not lie on one of these in layer 1.
bool IsWallTile(int32_t v) { return v >= 100 && v <= 299; }

}  // namespace

std::vector<Diagnostic> LintExits(const StageMap& map, const std::string& file,
                                  const std::set<int>& stagesInSet) {
  std::vector<Diagnostic> out;
  for (int side = 0; side < 4; ++side) {
    const int32_t target = map.Header(side * 2 + 1);
    // Only a flag of exactly 1 counts as an exit, so a target stored beside another flag is not
    // checked.
    if (map.Header(side * 2) == 1 && stagesInSet.count(target) == 0) {
      out.push_back({file, map.exitLine[side],
                     std::string("the ") + EXIT_NAMES[side] + " exit leads to stage " +
                         std::to_string(target) + ", which this set does not have"});
    }
  }
  return out;
}

// Reports whatever it finds and changes nothing. Exits are left to LintExits, which needs to know
// the stages of the set.
std::vector<Diagnostic> LintStage(const StageMap& map, const std::string& file) {
  std::vector<Diagnostic> out;
  // Gives 0, no line, for a row outside the view, because only visible rows come from grid lines.
  auto lineOf = [&](int layer, int fileRow) {
    const int r = fileRow - VIEW_FIRST_ROW;
    return (r >= 0 && r < VIEW_ROWS) ? map.rowLine[layer][r] : 0;
  };
  int counted = 0, enemies = 0, objects = 0;
  // Indexed by group 1..4; entry 0 stays unused.
  bool anchors[5] = {};
  for (int l = 0; l < LAYER_COUNT; ++l) {
    for (int w = 0; w < HEADER_WORD; ++w) {
      const int32_t v = map.layers[l][w];
      const int column = w % MAP_COLUMNS, row = w / MAP_COLUMNS;
      if (v != 0 && !IsVisibleCellWord(w)) {
        out.push_back({file, 0,
                       std::string(LAYER_NAMES[l]) + " cell at column " + std::to_string(column) +
                           ", file row " + std::to_string(row) +
                           " lies outside the visible area"});
      }
      const bool known = l == LAYER_ITEMS     ? KnownItem(v)
                         : l == LAYER_ENEMIES ? KnownEnemy(v)
                                              : KnownTile(v);
      if (!known) {
        out.push_back({file, lineOf(l, row),
                       "unknown " + std::string(LAYER_NAMES[l]) + " code " + std::to_string(v) +
                           " at column " + std::to_string(column) + ", row " +
                           std::to_string(MAP_ROWS - 1 - row) + " from the bottom"});
      }
      if (l == LAYER_ITEMS && v != 0) {
        ++objects;
        // Values 101..104 are the anchors of groups 1..4.
        if (v / 100 == 1 && v % 100 >= 1 && v % 100 <= 4) {
          anchors[v % 100] = true;
        }
      }
      if (l == LAYER_ENEMIES && v != 0) {
        ++enemies;
        // Enemies of the 400s take up room but are not counted, so a stage holding only those
        // still gets the no-counted-enemy message.
        counted += v / 100 != 4;
      }
    }
  }
  if (counted == 0) {
    out.push_back({file, 0, "no counted enemy: the stage would clear itself at once"});
  }
  if (enemies > 30) {
    out.push_back({file, 0, std::to_string(enemies) + " enemies; at most 30 fit in a stage"});
  }
  if (objects > 99) {
    out.push_back({file, 0, std::to_string(objects) + " objects; at most 99 are placed"});
  }
  // A second pass, because an object may come before its group's anchor in file order, and a check
  // during the first pass would report it wrongly.
  for (int w = 0; w < HEADER_WORD; ++w) {
    const int32_t v = map.layers[LAYER_ITEMS][w];
    const int category = v / 100, variant = v % 100;
    if (category >= 2 && category <= 6 && variant >= 1 && variant <= 12) {
      // Variants run through the four groups in blocks of four: 307 has variant 7, and (7 - 1) % 4
      // + 1 gives group 3, the same as its token ">3".
      const int group = (variant - 1) % 4 + 1;
      if (!anchors[group]) {
        out.push_back({file, lineOf(LAYER_ITEMS, w / MAP_COLUMNS),
                       "object " + std::to_string(v) + " at column " +
                           std::to_string(w % MAP_COLUMNS) + " belongs to group " +
                           std::to_string(group) + ", which has no anchor (A" +
                           std::to_string(group) + ")"});
      }
    }
  }
  const int32_t sc = map.Header(HEADER_START_COLUMN), sr = map.Header(HEADER_START_ROW);
  if (sc < 0 || sc >= VIEW_COLUMNS || sr < 0 || sr >= VIEW_ROWS) {
    out.push_back({file, map.startLine,
                   "start cell " + std::to_string(sc) + " " + std::to_string(sr) +
                       " lies outside the visible area (columns 0..19, rows 0..14)"});
  } else if (IsWallTile(map.Cell(LAYER_TILES1, sc, MAP_ROWS - 1 - sr))) {
    out.push_back({file, map.startLine,
                   "start cell " + std::to_string(sc) + " " + std::to_string(sr) +
                       " is inside a wall"});
  }
  return out;
}

namespace {

// What a piece needs around it: something under it, something above it, or neither.
enum SceneryRest { REST_NONE, REST_STANDS, REST_HANGS, REST_FREE };

struct SceneryPiece {
  const char* name;
  SceneryRest rest;
};

// The sixteen pieces, in the order both tile sheets repeat them.
constexpr SceneryPiece SCENERY[16] = {
    {"grass tuft", REST_STANDS}, {"flowers", REST_STANDS},  {"bush", REST_STANDS},
    {"rock", REST_STANDS},       {"signpost", REST_STANDS}, {"fence", REST_STANDS},
    {"lamp post", REST_STANDS},  {"crystal", REST_STANDS},  {"vine", REST_HANGS},
    {"window", REST_FREE},       {"barrel", REST_STANDS},   {"torch", REST_STANDS},
    {"chain", REST_HANGS},       {"mushroom", REST_STANDS}, {"stars", REST_FREE},
    {"pebbles", REST_STANDS},
};

// The piece a tile value draws, or -1: layer 1 holds the pieces in row 0
// (values 1..31), layer 2 in rows 0 and 1 (1..19 and 100..119).
int SceneryPieceOf(int layer, int32_t v) {
  if (v >= 1 && v <= (layer == LAYER_TILES1 ? 31 : 19)) {
    // The sixteen pieces repeat: value 17 is the grass tuft again, and in layer 1 the last value,
    // 31, gives 30 % 16 = 14, the stars.
    return (v - 1) % 16;
  }
  if (layer == LAYER_TILES2 && v >= 100 && v <= 119) {
    return (v - 100) % 16;
  }
  return -1;
}

// What a piece can stand on or hang from: walls, floors and ledges.
bool HoldsScenery(int32_t v) { return (v >= 100 && v <= 299) || (v >= 600 && v <= 619); }

}  // namespace

// The checks are independent, so one piece can give several warnings. Support is looked for in
// layer 1 even when the piece itself is in layer 2.
std::vector<Diagnostic> SceneryWarnings(const StageMap& map, const std::string& file) {
  std::vector<Diagnostic> out;
  for (int layer : {LAYER_TILES1, LAYER_TILES2}) {
    for (int r = 0; r < VIEW_ROWS; ++r) {
      const int fileRow = VIEW_FIRST_ROW + r;
      for (int column = 0; column < VIEW_COLUMNS; ++column) {
        const int32_t v = map.Cell(layer, column, fileRow);
        const int piece = SceneryPieceOf(layer, v);
        if (piece < 0) {
          continue;
        }
        const SceneryPiece& p = SCENERY[piece];
        const std::string what = std::string("warning: ") + p.name + " (" + LAYER_NAMES[layer] +
                                 " " + EncodeBuiltIn(layer, v) + ") at column " +
                                 std::to_string(column) + ", row " +
                                 std::to_string(VIEW_ROWS - 1 - r) + " from the bottom ";
        const int line = map.rowLine[layer][r];
        // The bottom row has nothing under it; above the top row anything may hang.
        if (p.rest == REST_STANDS &&
            (r == VIEW_ROWS - 1 || !HoldsScenery(map.Cell(LAYER_TILES1, column, fileRow + 1)))) {
          out.push_back({file, line, what + "floats: nothing solid under it"});
        }
        if (p.rest == REST_HANGS && r > 0 &&
            !HoldsScenery(map.Cell(LAYER_TILES1, column, fileRow - 1))) {
          out.push_back({file, line, what + "hangs from nothing"});
        }
        // Only the window skips the checks for a shared cell; the stars are free as well but still
        // go through them.
        if (p.rest == REST_FREE && piece == 9) {
          continue;  // a window may sit in a wall
        }
        const int32_t under = map.Cell(LAYER_TILES1, column, fileRow);
        const int32_t item = map.Cell(LAYER_ITEMS, column, fileRow);
        // Limited to layer 2, since for a piece in layer 1 the layer 1 value of the cell is the
        // piece itself.
        if (layer == LAYER_TILES2 && HoldsScenery(under)) {
          out.push_back({file, line,
                         what + "stands inside a " + (under >= 600 ? "ledge" : "wall") +
                             " (layer1 " + std::to_string(under) + ")"});
        }
        // The 800s and 900s are the two gate kinds, which get a clearer message than other map
        // objects.
        if (item >= 800 && item <= 999) {
          out.push_back({file, line, what + "stands inside a gate"});
        } else if (item > 1) {
          out.push_back({file, line, what + "shares its cell with map object " +
                                         std::to_string(item)});
        }
      }
    }
  }
  return out;
}

// The layer picks the format unchecked, so it must be 0..3, and the formats must stay in Layer
// order: set 2, stage 5, enemies gives "data/2/e1_5.map" under the game folder.
std::string LayerPath(const std::string& gameDir, int set, int stage, int layer) {
  static const char* const FORMATS[LAYER_COUNT] = {"%s/data/%d/1_%d.map", "%s/data/%d/2_%d.map",
                                                   "%s/data/%d/i1_%d.map", "%s/data/%d/e1_%d.map"};
  char path[1024];
  std::snprintf(path, sizeof path, FORMATS[layer], gameDir.c_str(), set, stage);
  return path;
}

bool WriteStageMaps(const StageMap& map, const std::string& gameDir, int set, int stage,
                    std::string& error) {
  for (int l = 0; l < LAYER_COUNT; ++l) {
    const std::string path = LayerPath(gameDir, set, stage, l);
    // Stops at the first file that fails; the layers before it have then already been written, so
    // a failure can leave a mix of new and old files.
    if (WriteFileWords(path.c_str(), map.layers[l].data(), LAYER_WORDS) != 0) {
      error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

bool ReadStageMaps(const std::string& gameDir, int set, int stage, StageMap& map) {
  // Clears the name, target and source lines as well, which the binary files do not supply.
  map = StageMap();
  bool any = false;
  for (int l = 0; l < LAYER_COUNT; ++l) {
    // The read stands left of the || so that it runs for each layer; with any first, reading would
    // stop after the first file found.
    any = ReadFileWords(LayerPath(gameDir, set, stage, l).c_str(), map.layers[l].data(),
                        LAYER_WORDS) == 0 ||
          any;
  }
  return any;
}

}  // namespace vek::stages
