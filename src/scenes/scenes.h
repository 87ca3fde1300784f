// The menu and interlude scenes, each run by the dispatcher as one loop.
#pragma once

namespace vek {

void LogoSceneLoop();
void TitleSceneLoop();
void OptionSceneLoop();
void StageSelectSceneLoop();
void EndingSceneLoop();
void DemoSceneLoop();

// The title's dropping logo: up to 20 records, one placed per entry.
constexpr int LOGO_DROPS = 20;
struct LogoDrop {
  int active;
  int x;
  int y;  // height above the landing line; larger is higher
  int tick;
  int level;  // vertical speed level; 10 means resting
  int bouncesLeft;
};
extern LogoDrop logoDrops[LOGO_DROPS];
void SpawnLogoDrop(int x, int y);
void StepLogoDrop(int index);
void DrawLogoDrops();

// Makes the stage select's highlighted stage menuStage and fills the cleared
// WorkBlock for a fresh attempt at it, as the title's start does.
void BuildSelectWork();

// The option scene's items (optionCursor values), the values Left and Right
// change, and the record sums shown below the menu.
enum OptionItemId : int {
  OPT_MUSIC = 0,
  OPT_SOUND = 1,
  OPT_UP_JUMP = 2,
  OPT_SKIP_INTRO = 3,
  OPT_PICTURE_SET = 4,
  OPT_GALLERY = 5,
  OPT_ENDING = 6,
  OPT_SAVE_EXIT = 15,
};
constexpr int OPTION_VALUES = 16;
struct TotalTime {
  int minutes;
  int seconds;
  int frames;
  int throws;
};
extern int optionCursor;
extern int optValue[OPTION_VALUES];
extern int galleryOpen;
extern TotalTime totalTime0;
extern TotalTime totalTime1;
void OptionInit();

// Loads "image/option/N.bmp" for the gallery's picture number into slot 10;
// LoadImage's result.
int LoadGalleryPicture();

}  // namespace vek
