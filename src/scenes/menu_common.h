// Pieces the menu scenes share: the start files handed to the stage scene,
// the record set, the frame counters that animate cursors and backgrounds,
// and a few drawing helpers.
#pragma once

#include <cstdint>

#include "core/audio.h"
#include "core/image.h"
#include "stage/stage.h"

namespace vek {


// Animation counters of the menu scenes; each scene resets them on entry.
extern int cursorAnim;  // 0..39, cursor cell = cursorAnim / 10
extern int bgScroll;    // 0..100, background tile offset

// The record set of the map set chosen by altSet: 1 for the alternative set.
int MenuRecordSet();
// The record word (base + recordSet * 50 + stage) of stage in the current set,
// read bounds-checked: a stage outside 1..50 reads 0.
int32_t CurrentRecord(int base, long long stage);

// Fills the cleared WorkBlock with the progress record of a fresh attempt at
// menuStage (the stage select makes its highlighted stage menuStage first).
void BuildStartWork();
// Writes the prepared WorkBlock to "save/work.sav" and an empty one to
// "save/item_wk.sav"; write failures are ignored.
void WriteStartFiles();

// A stored on/off word as 0 or 1 (values beyond count as the nearer one).
int SwitchValue(int32_t value);

// One picture a scene loads: its slot, file and whether green is see-through.
struct ImageFile {
  int slot;
  const char* path;
  int colorKey;
};
template <int N>
void LoadImages(const ImageFile (&files)[N]) {
  for (const ImageFile& f : files) {
    LoadImage(f.path, f.slot, f.colorKey);
  }
}
// The falling logo's picture for the map set altSet chooses.
const char* LogoPicture();

// counter + 1, back to 0 once it exceeds limit.
void StepCounter(int& counter, int limit);
// The 16 x 16 animated menu cursor from the cells along the top of slot.
void DrawMenuCursor(int slot, int x, int y);
// 100 x 100 tiles of slot covering x 0..maxX and y 0..maxY, shifted by bgScroll.
void DrawTiledBackground(int slot, int maxX, int maxY);
// A packed time as minutes, seconds and frames, two digits each, at xs[0..2].
void DrawPackedTime(int32_t packed, const int (&xs)[3], int y, int slot, int glyphW,
                    int glyphH);

}  // namespace vek
