/*
 * Shared helpers of the menu scenes: they prepare and write the start files, read settings and
 * draw common parts. The drawing helpers only read cursorAnim and bgScroll, so a scene has to
 * advance them itself, through StepCounter.
 */
#include "scenes/menu_common.h"

#include "core/config.h"
#include "core/files.h"
#include "core/image.h"

namespace vek {

int cursorAnim = 0;
int bgScroll = 0;

int MenuRecordSet() { return ConfigBlock[cfg::altSet] == 1 ? 1 : 0; }

int32_t CurrentRecord(int base, long long stage) {
  return ConfigWord(RecordWord(base, MenuRecordSet(), stage));
}

void BuildStartWork() {
  WorkBlock[work::savedX] = 256;
  WorkBlock[work::savedY] = 48;
  WorkBlock[work::worldNo] = ConfigBlock[cfg::altSet] == 1 ? 2 : 1;
  WorkBlock[work::stageNo] = ConfigBlock[cfg::menuStage];
  WorkBlock[work::savedLife] = 3;
  WorkBlock[work::maxLife] = 3;
}

void WriteStartFiles() {
  WriteWorkBlock("save/work.sav");
  // Both writes take their content from WorkBlock, so the clearing must stand between them.
  ClearWorkBlock();
  WriteWorkBlock("save/item_wk.sav");
}

int SwitchValue(int32_t value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }

const char* LogoPicture() {
  return ConfigBlock[cfg::altSet] != 0 ? "image/title/title5_ura.bmp" : "image/title/title5.bmp";
}

void StepCounter(int& counter, int limit) {
  // limit itself is still reached: 39 gives 40 steps, 0 to 39, which keeps cursorAnim / 10 within
  // cells 0 to 3.
  ++counter;
  if (counter > limit) {
    counter = 0;
  }
}

void DrawMenuCursor(int slot, int x, int y) {
  DrawImagePart(slot, x, y, 16 * (cursorAnim / 10), 0, 16, 16);
}

void DrawTiledBackground(int slot, int maxX, int maxY) {
  for (int x = 0; x <= maxX; x += 100) {
    for (int y = 0; y <= maxY; y += 100) {
      // At a shift of 100 the last column's right edge lies at maxX, so maxX must be at least the
      // width to cover.
      DrawImage(slot, x - bgScroll, y - bgScroll);
    }
  }
}

void DrawPackedTime(int32_t packed, const int (&xs)[3], int y, int slot, int glyphW,
                    int glyphH) {
  static const int DIVISORS[3] = {10000, 100, 1};
  for (int k = 0; k < 3; ++k) {
    // A packed 12345 shows as 01, 23 and 45.
    DrawDigitsPadded(DigitPair(packed, DIVISORS[k]), 2, xs[k], y, slot, 0, 0, glyphW, glyphH);
  }
}

}  // namespace vek
