// Drawing the stage: backdrop, the two tile layers, the player and its
// banners, the enemy counter, the HUD and the debug overlay. The view never
// scrolls: it always shows the bottom-left 640 x 480 pixels of the map.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/image.h"
#include "core/runtime.h"
#include "stage/stage.h"

namespace vek {

namespace {

constexpr int FONT = 18;

struct StageImage {
  int slot;
  const char* format;  // may take one number
  int colorKey;
};

// What the number in a picture name is.
enum ImageArg { ARG_NONE, ARG_LOOK, ARG_WORLD, ARG_GROUP };

// The number is looked up at load time through arg, so the table can stay constant while the look,
// world and group vary.
struct StageImageEntry {
  StageImage image;
  ImageArg arg;
};

constexpr StageImageEntry STAGE_IMAGES[] = {
    {{1, "image/player/ri%lld.bmp", 1}, ARG_LOOK},
    {{4, "image/player/atk.bmp", 1}, ARG_NONE},
    {{5, "image/player/atkf.bmp", 1}, ARG_NONE},
    {{6, "image/player/cutin.bmp", 1}, ARG_NONE},
    {{10, "image/map/map%lld_1.bmp", 1}, ARG_WORLD},
    {{11, "image/map/map%lld_2.bmp", 1}, ARG_WORLD},
    {{12, "image/map/item%lld.bmp", 1}, ARG_WORLD},
    {{18, "image/sys/fonts3.bmp", 1}, ARG_NONE},
    {{40, "image/enm/e32.bmp", 1}, ARG_NONE},
    {{41, "image/enm/e48.bmp", 1}, ARG_NONE},
    {{42, "image/enm/e64.bmp", 1}, ARG_NONE},
    {{60, "image/sys/menu.bmp", 1}, ARG_NONE},
    {{61, "image/title/scl.bmp", 1}, ARG_NONE},
    {{67, "image/sys/input.bmp", 1}, ARG_NONE},
    {{68, "image/sys/new.bmp", 1}, ARG_NONE},
    {{69, "image/sys/new2.bmp", 1}, ARG_NONE},
    {{73, "image/sys/new3.bmp", 1}, ARG_NONE},
    {{71, "image/sys/stagestart.bmp", 1}, ARG_NONE},
    {{72, "image/bak/0.bmp", 1}, ARG_NONE},
    {{74, "image/sys/scor.bmp", 1}, ARG_NONE},
    {{112, "image/bak/%lld_256.bmp", 0}, ARG_GROUP},
};

// ARG_NONE gives 0, which snprintf ignores because those formats hold no conversion.
long long ImageNumber(ImageArg arg) {
  switch (arg) {
    case ARG_LOOK:
      return ConfigBlock[cfg::playerLook];
    case ARG_WORLD:
      return worldNo;
    case ARG_GROUP:
      return StageGroup();
    default:
      return 0;
  }
}

// Allows a margin of one cell around the 640 x 480 view. With the camera at (0, 1920) it accepts
// columns 0..21 and rows 59..74.
bool CellVisible(int k, int r) {
  const int x = CELL_SIZE * k;
  const int y = CELL_SIZE * r;
  return x >= cameraX - 32 && x <= cameraX + 672 && y >= cameraY - 32 && y <= cameraY + 512;
}

// Draws a 32 x 32 tile of a sheet at the cell's place; v picks the sheet cell.
void DrawSheetTile(int slot, int k, int r, int32_t v, long long shiftX) {
  // The last two digits of v are the sheet column and the hundreds are the row: 215 reads from x
  // 15 * 32 = 480, y 64. shiftX then moves the source right.
  DrawImagePart(slot, CELL_SIZE * k - cameraX, CELL_SIZE * r - cameraY,
                ClampToInt32((v % 100) * 32LL + shiftX), (v / 100) * 32, 32, 32);
}

// Cells that look different in each stage group. The first tile pass puts tile 0 in their place,
// and the second draws them shifted to the group's own pictures.
bool PerGroupTile(int32_t v) { return v >= 100 && v <= 219; }

void DrawLabel(int srcY, int x, int y, int w = 200, int h = 16) {
  DrawImagePart(FONT, x, y, 0, srcY, w, h);
}

void DrawNumber(int value, int count, int x, int y) {
  DrawDigits(value, count, x, y, FONT, 0, 0, 20, 16);
}

void DrawPadded(int value, int x, int y) { DrawDigitsPadded(value, 2, x, y, FONT, 0, 0, 20, 16); }

// Source of the pad picture by the decoded directions: [none, right, left]
// by [none, up, down]; left is tested before right and up before down.
constexpr int PAD_SOURCE[3][3][2] = {
    {{0, 0}, {64, 0}, {128, 0}},
    {{64, 64}, {192, 0}, {256, 64}},
    {{128, 64}, {256, 0}, {192, 64}},
};

void DrawInputDisplay() {
  const int h = replayButtons[0] == 1 ? 2 : (replayButtons[1] == 1 ? 1 : 0);
  const int v = replayButtons[2] == 1 ? 1 : (replayButtons[3] == 1 ? 2 : 0);
  // Left with up gives h = 2 and v = 1, so the source is (256, 0).
  DrawImagePart(67, 10, 370, PAD_SOURCE[h][v][0], PAD_SOURCE[h][v][1], 64, 64);
  // Buttons 4 and 5 are the held attack and jump keys of the log word; a held key uses the picture
  // 32 pixels further right.
  DrawImagePart(67, 90, 410, replayButtons[4] == 1 ? 32 : 0, 128, 32, 32);
  DrawImagePart(67, 130, 410, replayButtons[5] == 1 ? 32 : 0, 128, 32, 32);
}

// Draws the cut-in and counts its timer down, so it must run once per frame. The picture sits on
// the side of the screen away from the player.
void DrawCutIn() {
  if (player.cutInTimer <= 0) {
    return;
  }
  const int over = player.cutInTimer - 60;
  // The picture slides in while the timer is above 60, then rests for the last 60 frames. At 70
  // the slide is 10 * 10 = 100 pixels, so the left picture stands at x = -80.
  const int slide = player.cutInTimer > 59 ? over * over : 0;
  const int x = player.x > 320 ? 20 - slide : 492 + slide;
  DrawImagePart(6, x, 20, 64 * player.cutInFrame, 0, 128, 128);
  player.cutInTimer -= 1;
}



constexpr int BACKDROP = 112;

// The visible cells: every cell the tile passes would test as visible.
struct CellRange {
  int firstColumn, lastColumn, firstRow, lastRow;
};

// Finds the range by testing cells on the map's edges only, which works because the view touches
// the left and bottom edges. The range starts inverted, so a direction with no visible cell stays
// empty.
CellRange VisibleCells() {
  CellRange r{MAP_WIDTH, -1, MAP_HEIGHT, -1};
  for (int k = 0; k < MAP_WIDTH; ++k) {
    if (CellVisible(k, MAP_HEIGHT - 1) || CellVisible(k, 0)) {
      r.firstColumn = k < r.firstColumn ? k : r.firstColumn;
      r.lastColumn = k;
    }
  }
  for (int row = 0; row < MAP_HEIGHT; ++row) {
    if (CellVisible(0, row) || CellVisible(MAP_WIDTH - 1, row)) {
      r.firstRow = row < r.firstRow ? row : r.firstRow;
      r.lastRow = row;
    }
  }
  return r;
}

void TileLayer1Cells() {
  for (int r = 0; r < MAP_HEIGHT; ++r) {
    for (int k = 0; k < MAP_WIDTH; ++k) {
      if (!CellVisible(k, r)) {
        continue;
      }
      const int32_t v = layer1[r * MAP_WIDTH + k];
      DrawSheetTile(10, k, r, PerGroupTile(v) ? 0 : v, 0);
    }
  }
}

void TileLayer2Cells() {
  // Each group's pictures lie 64 pixels right of the previous group's: group 1 has no shift, group
  // 3 has 128.
  const long long shift = 64 * (static_cast<long long>(StageGroup()) - 1);
  for (int r = 0; r < MAP_HEIGHT; ++r) {
    for (int k = 0; k < MAP_WIDTH; ++k) {
      if (!CellVisible(k, r)) {
        continue;
      }
      // Layer 1 is read again for the per-group tiles skipped by the first pass. They are drawn
      // before the layer 2 tile of the same cell, which may cover them.
      const int32_t v = layer1[r * MAP_WIDTH + k];
      if (PerGroupTile(v)) {
        DrawSheetTile(10, k, r, v, shift);
      }
      DrawSheetTile(11, k, r, layer2[r * MAP_WIDTH + k], 0);
    }
  }
}

// The backdrop and both tile layers change only with an area, a tile or the
// pictures: they are composed once into one screen-sized surface and copied
// to the screen each frame. What the composition was made from:
struct CompositionKey {
  int32_t camera[2];
  int32_t group;
  // Generation numbers of the backdrop and the two tile sheets; a different number makes the
  // composition stale even when no cell changed.
  uint32_t pictures[3];
  // Indexed by layer, row and column. Only the visible range is filled and compared; the other
  // cells mean nothing.
  int32_t cells[2][MAP_HEIGHT][MAP_WIDTH];
};
CompositionKey composed;
CompositionKey wanted;
SDL_Surface* composition = nullptr;
// Set by DrawBackdrop, read by both tile passes and cleared by the second, so the three must be
// called in that order in each frame.
bool composedThisFrame = false;

void MakeKey(CompositionKey& key, const CellRange& r) {
  key.camera[0] = cameraX;
  key.camera[1] = cameraY;
  key.group = StageGroup();
  key.pictures[0] = ImageGeneration(BACKDROP);
  key.pictures[1] = ImageGeneration(10);
  key.pictures[2] = ImageGeneration(11);
  for (int row = r.firstRow; row <= r.lastRow; ++row) {
    for (int k = r.firstColumn; k <= r.lastColumn; ++k) {
      key.cells[0][row][k] = layer1[row * MAP_WIDTH + k];
      key.cells[1][row][k] = layer2[row * MAP_WIDTH + k];
    }
  }
}

// Compares the few single values first, then only the visible part of each row. Both keys must
// have been filled for the same range r.
bool SameKey(const CompositionKey& a, const CompositionKey& b, const CellRange& r) {
  if (std::memcmp(a.camera, b.camera, sizeof a.camera) != 0 || a.group != b.group ||
      std::memcmp(a.pictures, b.pictures, sizeof a.pictures) != 0) {
    return false;
  }
  const size_t width = static_cast<size_t>(r.lastColumn - r.firstColumn + 1) * sizeof(int32_t);
  for (int row = r.firstRow; row <= r.lastRow; ++row) {
    for (int layer = 0; layer < 2; ++layer) {
      if (std::memcmp(&a.cells[layer][row][r.firstColumn], &b.cells[layer][row][r.firstColumn],
                      width) != 0) {
        return false;
      }
    }
  }
  return true;
}

// Whether this frame's backdrop and tiles come from the composition: drawing
// on, the plain way not asked for, and a backdrop that covers the screen (a
// smaller or missing one leaves the last frame showing around it).
bool Composable() {
  // The null test has to come before the format is read. The composition is a 32-bit surface,
  // hence the demand for four bytes per pixel.
  return DrawingOn() && !ReferenceDrawing() && screen != nullptr &&
         screen->format->BytesPerPixel == 4 && ImageCovers(BACKDROP, 640, 480);
}

// Brings the composition up to date, redrawing only when the key differs. Returns false when the
// surface cannot be created, and the caller then draws the plain way.
bool Compose() {
  if (composition == nullptr) {
    // Taking the screen's colour masks gives both surfaces the same pixel layout for the copy.
    composition = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, screen->format->Rmask,
                                       screen->format->Gmask, screen->format->Bmask, 0);
    if (composition == nullptr) {
      return false;
    }
    composed.group = -1;  // nothing composed yet
    // The old key outlives a freed surface, so it could still match while the new surface is
    // blank. Zero here forces a redraw.
    composed.pictures[0] = 0;
  }
  const CellRange r = VisibleCells();
  MakeKey(wanted, r);
  if (composed.pictures[0] != 0 && SameKey(wanted, composed, r)) {
    return true;
  }
  // Drawing goes to the composition until the target is set back to nullptr; leaving it set would
  // send the player and HUD there too.
  SetDrawTarget(composition);
  DrawImage(BACKDROP, 0, 0);
  TileLayer1Cells();
  TileLayer2Cells();
  SetDrawTarget(nullptr);
  composed = wanted;
  return true;
}

}  // namespace

// The paths depend on worldNo, the stage group and the configured look, so those must be set
// before this call.
void LoadStageImages() {
  for (const StageImageEntry& e : STAGE_IMAGES) {
    char path[1024];
    std::snprintf(path, sizeof path, e.image.format, ImageNumber(e.arg));
    LoadImage(path, e.image.slot, e.image.colorKey);
  }
}

void FreeStageComposition() {
  if (composition != nullptr) {
    SDL_FreeSurface(composition);
    // Clearing the pointer makes a second call harmless and tells Compose to create a new surface.
    composition = nullptr;
  }
}

// Sets the camera that the cell tests and tile positions use, so it must run before the tile
// passes, even when drawing is off.
void DrawBackdrop() {
  cameraX = 0;
  cameraY = MAP_PIXEL_HEIGHT - 480;
  composedThisFrame = Composable() && Compose();
  if (composedThisFrame) {
    CopyToScreen(composition);
    return;
  }
  DrawImage(BACKDROP, 0, 0);
}

void DrawTileLayer1() {
  // The flag is left set here because the second pass still has to see it.
  if (!DrawingOn() || composedThisFrame) {
    return;
  }
  TileLayer1Cells();
}

void DrawTileLayer2() {
  if (!DrawingOn() || composedThisFrame) {
    composedThisFrame = false;
    return;
  }
  TileLayer2Cells();
}

// The dead state has no case and keeps the period of the state before it.
void SetAnimPeriod() {
  switch (player.state) {
    case PLAYER_STAND:
    case PLAYER_WALK:
    case PLAYER_CLEAR:
      player.animPeriod = 10;
      break;
    case PLAYER_AIR:
      player.animPeriod = 5;
      break;
    default:
      break;
  }
}

// Besides drawing, this advances the animation, the idle time and the banner timers, so calling it
// twice in a frame would run them at double speed.
void DrawPlayer() {
  player.animTick += 1;
  if (player.animTick >= player.animPeriod) {
    player.animTick = 0;
    player.animFrame += 1;
    if (player.animFrame >= ANIM_FRAMES) {
      // The miss and clear rows hold their last picture.
      const bool holds = player.state == PLAYER_DEAD || player.state == PLAYER_CLEAR;
      player.animFrame = holds ? 7 : 0;
    }
  }
  // Called after the tick test, so a new state's period first counts in the next frame.
  SetAnimPeriod();
  if (player.state != PLAYER_STAND) {
    player.idleTime = 0;
  } else {
    player.animColumn = 0;
    player.animRow = 0;
    player.idleTime += 1;
    // After 360 standing frames the idle row plays from its first picture. With a period of 10 its
    // eight pictures take 80 frames, and the count starts over at 440.
    if (player.idleTime >= 360) {
      player.animRow = 9;
      if (player.idleTime == 360) {
        player.animTick = 0;
        player.animFrame = 0;
      }
    }
    if (player.idleTime >= player.animPeriod * 8 + 360) {
      player.idleTime = 0;
    }
  }
  switch (player.state) {
    case PLAYER_WALK:
      player.animColumn = 0;
      player.animRow = 1;
      break;
    case PLAYER_AIR:
      player.animColumn = 0;
      // A negative vLevel means falling, which has its own row.
      player.animRow = player.vLevel < 0 ? 7 : 2;
      break;
    case PLAYER_DEAD:
      player.animColumn = 0;
      player.animRow = 5;
      break;
    case PLAYER_CLEAR:
      player.animColumn = 0;
      player.animRow = 8;
      break;
    default:
      break;
  }
  // Viewer mode hides the player but keeps its animation running; the banner timers below stand
  // still.
  if (ConfigBlock[cfg::viewerMode] != 0) {
    return;
  }
  const long long sx = 32LL * (player.animFrame + 8LL * player.animColumn);
  // Each animation row is 64 pixels high, facing right above facing left. Walking left on frame 3
  // reads from (96, 32 + 64 = 96).
  const long long sy = 32LL * player.faceLeft + 64LL * player.animRow;
  // player.y counts upward from the bottom of the map, so it is flipped here: y = 0 draws at 448,
  // with the feet on the screen's lower edge.
  DrawImagePart(1, player.x, ClampToInt32(480LL - player.y - 32), ClampToInt32(sx),
                ClampToInt32(sy), 32, 32);
  if (player.lastEnemyTimer > 0) {
    player.lastEnemyTimer -= 1;
    DrawLabel(320, ClampToInt32(player.x - 60LL), ClampToInt32(484LL - player.y));
  }
  if (player.bonusBannerTimer > 0) {
    player.bonusBannerTimer -= 1;
    // Placed 20 pixels below the other banner, which is 16 high, so both can show at once.
    DrawLabel(368, ClampToInt32(player.x - 60LL), ClampToInt32(504LL - player.y), 400, 32);
  }
}

// Recounts the pool and stores the result in enemyCount, so the shared count is refreshed by
// drawing. Bonus targets are left out.
void DrawEnemyCount() {
  const int32_t old = enemyCount;
  int32_t count = 0;
  for (const EnemyRecord& e : EnemyPool) {
    if (e.active != 0 && e.kind != ENEMY_KIND_BONUS) {
      ++count;
    }
  }
  enemyCount = count;
  // The banner starts only when the count changes to one; without this test it would restart in
  // each frame. Reaching zero cancels it at once.
  if (count != old) {
    if (count == 1) {
      player.lastEnemyTimer = 180;
    } else if (count == 0) {
      player.lastEnemyTimer = 0;
    }
  }
  DrawLabel(144, 210, 4);
  DrawNumber(enemyCount, 2, 310, 4);
}

void DrawHud() {
  if (ConfigBlock[cfg::viewerMode] != 0) {
    DrawLabel(272, 20, 30, 200, 48);
  }
  if (ConfigBlock[cfg::replayPlayback] == 1) {
    if (worldNo != 0) {
      DrawLabel(64, 20, 30);
    }
    DrawInputDisplay();
  }
  // World 0 shows no stage number, clock or best time, so it ends here after drawing its own
  // cut-in.
  if (worldNo == 0) {
    DrawLabel(160, 380, 4);
    DrawNumber(throwCount, 3, 500, 4);
    DrawCutIn();
    return;
  }
  if (worldNo == 2) {
    DrawLabel(224, 10, 460);
  } else if (stageNo >= 1 && stageNo <= 10) {
    DrawLabel(176, 10, 440);
  } else if (stageNo >= 11 && stageNo <= 30) {
    DrawLabel(192, 10, 440);
  } else if (stageNo >= 31 && stageNo <= 50) {
    DrawLabel(208, 10, 440);
  }
  DrawLabel(80, 20, 4);
  DrawNumber(stageNo, 2, 140, 4);
  DrawLabel(160, 380, 4);
  DrawNumber(throwCount, 3, 500, 4);

  DrawLabel(16, 100, 460);
  DrawLabel(32, 10, 460);
  DrawLabel(16, 400, 460);
  DrawLabel(48, 310, 460);
  DrawPadded(stageClock.frames, 220, 460);
  DrawPadded(stageClock.seconds, 160, 460);
  DrawPadded(stageClock.minutes, 100, 460);
  // The best time is packed in decimal pairs, with frames lowest, then seconds, then minutes:
  // 12345 shows as 01, 23 and 45.
  const int32_t best = ConfigWord(StageRecordWord(cfg::bestTimeBase));
  DrawPadded(DigitPair(best, 1), 520, 460);
  DrawPadded(DigitPair(best, 100), 460, 460);
  DrawPadded(DigitPair(best, 10000), 400, 460);
  DrawCutIn();
}

void DrawDebugValues() {
  if (DebugDisp == 0) {
    return;
  }
  // Shown from top to bottom, ten pixels apart; the constant 0 holds the fifth row, above the
  // camera position.
  const int32_t values[] = {player.x, player.y, player.rideFlag, player.blockSide,
                            0,        cameraX,  cameraY};
  int y = 10;
  for (int32_t v : values) {
    DrawDigitsPadded(v, 8, 10, y, FONT, 0, 0, 10, 8);
    y += 10;
  }
}

}  // namespace vek
