// The readable stage format: header lines and the visible 20 x 15 cells of the
// four map layers as grids of two-character tokens. Compiles to the four
// 40800-byte map files and back without loss, and lints a stage.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "stage/stage.h"

namespace vek::stages {

// The map geometry is the game's own.
constexpr int LAYER_WORDS = vek::LAYER_WORDS;
constexpr int MAP_COLUMNS = vek::MAP_WIDTH;
constexpr int MAP_ROWS = vek::MAP_HEIGHT;
constexpr int HEADER_WORD = vek::MAP_CELLS;  // the 21 header words of layer 1
constexpr int VIEW_COLUMNS = 20;
constexpr int VIEW_ROWS = 15;
constexpr int VIEW_FIRST_ROW = MAP_ROWS - VIEW_ROWS;  // file row of the top visible row

enum Layer : int { LAYER_TILES1 = 0, LAYER_TILES2 = 1, LAYER_ITEMS = 2, LAYER_ENEMIES = 3 };
constexpr int LAYER_COUNT = 4;

// Header word indices within the 21 header words.
enum HeaderWord : int {
  HEADER_TOP_EXIT = vek::hdr::topExit,
  HEADER_START_COLUMN = vek::hdr::startColumn,
  HEADER_START_ROW = vek::hdr::startRow,
  HEADER_BACKDROPS = 11,
};

struct Diagnostic {
  std::string file;
  int line;  // 0 when the problem has no line
  std::string message;
  std::string Text() const;
};

struct StageMap {
  std::array<std::vector<int32_t>, LAYER_COUNT> layers;
  std::string name;
  bool hasTarget = false;
  int32_t targetTime = 0;    // packed: 1000000 + minutes * 10000 + seconds * 100 + frames
  int32_t targetThrows = 0;
  // Source lines, for messages: each visible grid row, and the start line.
  std::array<std::array<int, VIEW_ROWS>, LAYER_COUNT> rowLine{};
  int startLine = 0;
  std::array<int, 4> exitLine{};  // top, bottom, left, right; 0 without an exit line

  StageMap();
  int32_t Cell(int layer, int column, int fileRow) const;
  int32_t Header(int word) const { return layers[LAYER_TILES1][HEADER_WORD + word]; }
};

// Parses stage text; false with diagnostics (file:line: message) on errors.
bool ParseStage(const std::string& text, const std::string& file, StageMap& map,
                std::vector<Diagnostic>& errors);
std::string FormatStage(const StageMap& map);

// Problems that make a stage unfit to ship; empty when it is fine.
std::vector<Diagnostic> LintStage(const StageMap& map, const std::string& file);
// Exits that lead to a stage the set does not have (`stagesInSet`): the game
// would load an empty area there, which counts as a clear.
std::vector<Diagnostic> LintExits(const StageMap& map, const std::string& file,
                                  const std::set<int>& stagesInSet);

// Scenery that looks wrong, as warnings: a piece that stands on the ground
// (tuft, flowers, bush, rock, signpost, fence, lamp, crystal, barrel, torch,
// mushroom, pebbles) with no solid cell or ledge under it, a piece that hangs
// (vine, chain) with nothing above it, and any piece but a window that shares
// its cell with a wall, a ledge or a map object.
std::vector<Diagnostic> SceneryWarnings(const StageMap& map, const std::string& file);

// The map files of stage `stage` of set `set` under a game folder.
std::string LayerPath(const std::string& gameDir, int set, int stage, int layer);
bool WriteStageMaps(const StageMap& map, const std::string& gameDir, int set, int stage,
                    std::string& error);
// Missing files read as zero layers; false only when none of the four exists.
bool ReadStageMaps(const std::string& gameDir, int set, int stage, StageMap& map);

// A whole decimal number of -1000000..1000000 given on a command line.
bool ParseNumber(const char* s, int& v);

// The whole of a file as text; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);

// "M:SS:FF" <-> packed time.
bool ParseTime(const std::string& text, int32_t& packed);
std::string FormatTime(int32_t packed);

}  // namespace vek::stages
