// The picture generator's pieces: each function builds the pictures of one
// family and writes them under the game folder.
#pragma once

#include <initializer_list>
#include <string>

#include "raster.h"

namespace gen {

// Writes a picture to <game folder>/<rel>, creating folders; exits on failure.
void Save(const std::string& rel, const Canvas& c);
// The same as a PNG with the key colour transparent.
void SavePng(const std::string& rel, const Canvas& c);
void SetOutputDir(const std::string& dir);

// Shared sprites, also used by the bigger scene pictures.
// Player cell facing right: row is the animation row of the sheet, frame 0..7.
Canvas PlayerCell(int row, int frame);
// Enemy cell: kind 1..6, variant 0..7, frame 0..3.
Canvas EnemyCell(int kind, int variant, int frame);
// The backdrop of stage group 1..5 (640 x 480, opaque).
Canvas Backdrop(int group);
// A 32 x 32 ground tile of stage group 1..5: which 0 top, 1 fill, 2 brick, 3 ledge.
Canvas GroundTile(int group, int which);

// Text styles used across the pictures.
TextStyle Small();   // 8-pixel rows
TextStyle Label();   // 16-pixel rows
TextStyle Big(int size, Rgb fill = pal::SUN);
TextStyle ClockDigits();  // the stage's 20 x 16 number strip and its separators

// Clock separators for a line of two-glyph groups (mm ss ff, or hhh mm ss
// with the first group one glyph further right): a colon after the first
// group, then `second` after the next.
void ClockSeparators(Canvas& c, int x, int y, int glyphW, int glyphH, const TextStyle& st,
                     const char* second = ".");

// A column of captions, one per row, left-aligned in boxes x..x+w.
struct Caption {
  int y;
  const char* text;
  const TextStyle& style;
};
void Captions(Canvas& c, int x, int w, int h, std::initializer_list<Caption> rows);

void WriteSprites();   // player, shots, effects, cut-in, enemies, input display
void WriteTiles();     // tile sheets, map objects, backdrops, wipe square
void WriteText();      // text strips, cursor sheet, pause menu, stage texts, results
void WriteScenes();    // title, option, stage select, logo, demo, ending, gallery
void WriteIcons();     // the program's icon for the window and the desktop menus

}  // namespace gen
