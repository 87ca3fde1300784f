// The option scene: music and sound tests, the two play switches, the picture
// set, a picture gallery, the ending once it has been seen, and the item that
// stores the settings. Below the menu: the play time and the record sums.
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/audio.h"
#include "core/config.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "scenes/menu_common.h"
#include "scenes/scenes.h"

namespace vek {

int optionRunning = 0;
int optionCursor = 0;
int optValue[OPTION_VALUES];
int galleryOpen = 0;
TotalTime totalTime0;
TotalTime totalTime1;
char galleryPath[1024];

namespace {

constexpr int GALLERY_LAST = 99;
constexpr int NO_VALUE = -1;  // Left and Right only play the sound

// ---- Item actions ----

void DecideMusic() {
  StopMusic(0);
  PlayMusic(optValue[OPT_MUSIC]);
}
void CancelMusic() { StopMusic(0); }
void DecideSound() { PlaySe(optValue[OPT_SOUND]); }
void CancelSound() { StopAllSe(); }
void ResetValue() { optValue[optionCursor] = 0; }
void OpenGallery() {
  galleryOpen = 1;
  LoadGalleryPicture();
}

// The switches reach the settings block only when the scene is left through
// the ending or the save item.
void StoreSwitches() {
  ConfigBlock[cfg::upJumps] = optValue[OPT_UP_JUMP];
  ConfigBlock[cfg::skipIntro] = optValue[OPT_SKIP_INTRO];
  ConfigBlock[cfg::pictureSet] = optValue[OPT_PICTURE_SET];
}

void WatchEnding() {
  if (ConfigBlock[cfg::endingSeen] != 1) {
    PlaySe(SE_MESSAGE);
    return;
  }
  StoreSwitches();
  ConfigBlock[cfg::returnMode] = 5;
  SceneId = SCENE_ENDING;
  optionRunning = 0;
}

void SaveAndExit() {
  StoreSwitches();
  WriteConfig("config/config.fig");  // a copy for the player; a failure is ignored
  SceneId = SCENE_TITLE;
  optionRunning = 0;
  ConfigBlock[cfg::returnMode] = 1;
}

struct OptionItem {
  int id;        // the optionCursor value
  int row;       // cursor y on screen
  int maxValue;  // Right's upper limit, or NO_VALUE
  void (*decide)();
  void (*cancel)();
};

// In cursor order: Up and Down step through this table and wrap at its ends.
const OptionItem OPTION_MENU[] = {
    {OPT_MUSIC, 172, 6, DecideMusic, CancelMusic},
    {OPT_SOUND, 180, 20, DecideSound, CancelSound},
    {OPT_UP_JUMP, 188, 1, nullptr, ResetValue},
    {OPT_SKIP_INTRO, 196, 1, nullptr, ResetValue},
    {OPT_PICTURE_SET, 204, 0, nullptr, ResetValue},
    {OPT_GALLERY, 212, GALLERY_LAST, OpenGallery, nullptr},
    {OPT_ENDING, 220, NO_VALUE, WatchEnding, nullptr},
    {OPT_SAVE_EXIT, 292, NO_VALUE, SaveAndExit, nullptr},
};
constexpr int OPTION_ITEMS = sizeof OPTION_MENU / sizeof OPTION_MENU[0];

int CursorIndex() {
  for (int i = 0; i < OPTION_ITEMS; ++i) {
    if (OPTION_MENU[i].id == optionCursor) {
      return i;
    }
  }
  return 0;
}

const OptionItem& CurrentItem() { return OPTION_MENU[CursorIndex()]; }

void MoveCursor(int delta) {
  PlaySe(SE_SELECT);
  const int next = (CursorIndex() + delta + OPTION_ITEMS) % OPTION_ITEMS;
  optionCursor = OPTION_MENU[next].id;
}

// From a number past the last one the open gallery shows (reached while it
// was closed), the next step goes to the last number, or the nearest picture
// below it that exists.
bool StepGalleryBackInRange() {
  int& value = optValue[OPT_GALLERY];
  if (value <= GALLERY_LAST) {
    return false;
  }
  for (value = GALLERY_LAST; value > 0; --value) {
    if (LoadGalleryPicture() == 0) {
      return true;
    }
  }
  LoadGalleryPicture();
  return true;
}

void ValueDown() {
  PlaySe(SE_SELECT);
  const OptionItem& item = CurrentItem();
  if (item.maxValue == NO_VALUE) {
    return;
  }
  if (item.id == OPT_GALLERY && galleryOpen == 1 && StepGalleryBackInRange()) {
    return;
  }
  if (optValue[item.id] > 0) {
    --optValue[item.id];
  }
  if (item.id == OPT_GALLERY && galleryOpen == 1) {
    LoadGalleryPicture();
  }
}

void ValueUp() {
  PlaySe(SE_SELECT);
  const OptionItem& item = CurrentItem();
  if (item.maxValue == NO_VALUE) {
    return;
  }
  int& value = optValue[item.id];
  if (item.id == OPT_GALLERY) {
    if (galleryOpen != 1) {
      // A closed gallery just counts; the number is tried when it opens.
      if (value < INT_MAX) {
        ++value;
      }
      return;
    }
    if (StepGalleryBackInRange()) {
      return;
    }
    if (value < item.maxValue) {
      ++value;
    }
    // Stepping past the last picture there is takes the step back.
    if (LoadGalleryPicture() != 0) {
      --value;
      LoadGalleryPicture();
    }
    return;
  }
  if (value < item.maxValue) {
    ++value;
  }
}

// Adds the records of stages first..first+49 into one total. Each packed part
// is at most 99, so the carried sums stay small; the throw sum saturates.
void SumRecords(TotalTime& total, int first) {
  long long throws = 0;
  for (int k = first; k < first + 50; ++k) {
    const int32_t t = ConfigBlock[cfg::bestTimeBase + k];
    total.frames += DigitPair(t, 1);
    if (total.frames > 59) {
      total.frames -= 60;
      ++total.seconds;
    }
    total.seconds += DigitPair(t, 100);
    if (total.seconds > 59) {
      total.seconds -= 60;
      ++total.minutes;
    }
    total.minutes += DigitPair(t, 10000);
    if (total.minutes > 998) {
      total.minutes = 999;
      total.seconds = 59;
      total.frames = 59;
    }
    throws += ConfigBlock[cfg::bestThrowsBase + k];
  }
  if (throws > INT_MAX) {
    throws = INT_MAX;
  } else if (throws < INT_MIN) {
    throws = INT_MIN;
  }
  total.throws = static_cast<int>(throws);
}

// A stored switch word limited to the range its item offers.
int ItemValue(int32_t stored, int maxValue) {
  return stored < 0 ? 0 : (stored > maxValue ? maxValue : stored);
}

void DrawTotal(const TotalTime& total, int timeY, int throwsY) {
  DrawDigits(total.minutes, 3, 340, timeY, 6, 0, 0, 10, 8);
  DrawDigitsPadded(total.seconds, 2, 390, timeY, 6, 0, 0, 10, 8);
  DrawDigitsPadded(total.frames, 2, 420, timeY, 6, 0, 0, 10, 8);
  DrawDigits(total.throws, 4, 330, throwsY, 6, 0, 0, 10, 8);
}

}  // namespace

int LoadGalleryPicture() {
  std::snprintf(galleryPath, sizeof galleryPath, "image/option/%d.bmp", optValue[OPT_GALLERY]);
  // Numbers without a picture are part of stepping through the gallery.
  return LoadImage(galleryPath, 10, 0, true);
}

void OptionInit() {
  optionRunning = 1;
  optionCursor = OPT_MUSIC;
  galleryOpen = 0;
  std::memset(optValue, 0, sizeof optValue);
  bgScroll = 0;
  cursorAnim = 0;
  totalTime0 = TotalTime{};
  totalTime1 = TotalTime{};
  galleryPath[0] = '\0';

  const ImageFile images[] = {
      {2, "image/title/title2.bmp", 1},
      {3, "image/title/scl.bmp", 1},
      {4, "image/title/title5.bmp", 1},
      {5, "image/title/potion_bak.bmp", 0},
      {6, "image/sys/fonts2.bmp", 1},
      {7, ConfigBlock[cfg::altSet] == 1 ? "image/title/option2.bmp" : "image/title/option1.bmp", 1},
      {8, "image/title/lvel.bmp", 1},
      {9, "image/title/on_off.bmp", 1},
      {11, "image/title/title_mask.bmp", 1},
      {12, "image/title/none.bmp", 1},
      {13, "image/title/sima.bmp", 1},
      {109, "image/sys/waku.bmp", 0},
  };
  LoadImages(images);

  SumRecords(totalTime0, 1);
  SumRecords(totalTime1, 51);

  // Hand-edited settings may hold values the switches do not offer.
  optValue[OPT_PICTURE_SET] = ItemValue(ConfigBlock[cfg::pictureSet], 0);
  optValue[OPT_UP_JUMP] = ItemValue(ConfigBlock[cfg::upJumps], 1);
  optValue[OPT_SKIP_INTRO] = ItemValue(ConfigBlock[cfg::skipIntro], 1);
}

void OptionUpdate() {
  if (galleryOpen == 0) {
    if (KeyPressed(KEY_UP)) {
      MoveCursor(-1);
    } else if (KeyPressed(KEY_DOWN)) {
      MoveCursor(+1);
    }
  }
  if (KeyPressed(KEY_LEFT)) {
    ValueDown();
  } else if (KeyPressed(KEY_RIGHT)) {
    ValueUp();
  }
  if (DecidePressed() && CurrentItem().decide != nullptr) {
    CurrentItem().decide();
  }
  if (CancelPressed()) {
    if (CurrentItem().cancel != nullptr) {
      CurrentItem().cancel();
    }
    galleryOpen = 0;
  }
}

void OptionDraw() {
  ClearScreen();
  StepCounter(bgScroll, 100);
  StepCounter(cursorAnim, 39);
  DrawTiledBackground(5, 900, 600);
  if (galleryOpen == 1) {
    DrawImage(10, 0, 0);
    DrawDigitsPadded(optValue[optionCursor], 2, 460, 350, 6, 0, 0, 10, 8);
    ReadInput();
    return;
  }
  DrawImage(7, 160, 120);
  DrawMenuCursor(3, 200, CurrentItem().row);
  DrawDigitsPadded(optValue[OPT_MUSIC], 2, 360, 176, 6, 0, 0, 10, 8);
  DrawDigitsPadded(optValue[OPT_SOUND], 2, 360, 184, 6, 0, 0, 10, 8);
  DrawImagePart(9, 360, 192, 0, 8 * optValue[OPT_UP_JUMP], 200, 8);
  DrawImagePart(9, 360, 200, 0, 8 * optValue[OPT_SKIP_INTRO], 200, 8);
  DrawImagePart(9, 360, 208, 0, 16 + 8 * optValue[OPT_PICTURE_SET], 200, 8);

  DrawDigits(ConfigBlock[cfg::playHours], 3, 340, 240, 6, 0, 0, 10, 8);
  DrawDigitsPadded(ConfigBlock[cfg::playMinutes], 2, 390, 240, 6, 0, 0, 10, 8);
  DrawDigitsPadded(ConfigBlock[cfg::playSeconds], 2, 420, 240, 6, 0, 0, 10, 8);
  DrawTotal(totalTime0, 248, 256);
  if (ConfigBlock[cfg::altSet] == 1) {
    DrawTotal(totalTime1, 280, 288);
  }
  ReadInput();
}

void OptionExit() {
  FreeAllImages();
  StopMusic(0);
}

void OptionSceneLoop() {
  RunSceneLoop({OptionInit, OptionUpdate, OptionDraw, OptionExit, &optionRunning, false});
}

}  // namespace vek
