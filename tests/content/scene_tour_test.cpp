// The generated game folder as the scenes use it: tours through every scene,
// run in-process with the virtual clock and scripted buttons, watch every
// picture the code loads and every rectangle it draws. Each load must find
// its file, each rectangle must lie inside its picture, and together the
// tours must load every picture of the folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/config.h"
#include "core/image.h"
#include "core/input.h"
#include "core/runtime.h"
#include "core/trace.h"
#include "test_support.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// What the image observer saw across all tours.
struct Watch {
  struct Slot {
    std::string path;
    int w = -1, h = -1;
  };
  std::array<Slot, IMAGE_SLOTS> slots;
  std::set<std::string> loaded;
  std::set<std::string> drawn;
  std::set<std::string> faults;  // a set: a bad rectangle is drawn every frame
};
Watch watch;

void Observe(const char* event, const char* path, int slot, int x, int y, int w, int h) {
  if (slot < 0 || slot >= IMAGE_SLOTS) {
    return;
  }
  Watch::Slot& s = watch.slots[slot];
  if (std::string(event) == "load") {
    s = {path, w, h};
    // The gallery finds its last picture by trying the number after it.
    const bool galleryProbe = std::string(path).rfind("image/option/", 0) == 0;
    if (w < 0 && !galleryProbe) {
      watch.faults.insert(std::string("cannot load ") + path);
    } else if (w >= 0) {
      watch.loaded.insert(path);
    }
    return;
  }
  if (w == 0 || h == 0) {
    return;  // an empty rectangle draws nothing (the closed wipe)
  }
  watch.drawn.insert(s.path);
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > s.w || y + h > s.h) {
    std::ostringstream m;
    m << s.path << " (" << s.w << "x" << s.h << "): rectangle " << x << "," << y << " " << w << "x"
      << h;
    watch.faults.insert(m.str());
  }
}

// A one-screen stage: a floor and a ledge of the group's own tiles,
// scenery, the player at column 1, enemies on the floor at the given columns
// (kind and look as the enemy layer's two digits).
void WriteStage(int set, int stage, const std::vector<std::pair<int, std::string>>& enemies) {
  using Grid = test::StageText;
  test::StageText text;
  text.Put(Grid::LAYER1, 10, 12, "20212021")  // a ledge of the group's bricks
      .Put(Grid::LAYER1, 13, 15, "0102030405")  // scenery
      .Put(Grid::LAYER1, 14, 0, "1011101110111011101110111011101110111011")
      .Put(Grid::LAYER2, 12, 0, "0102030405060708090a");
  for (const auto& [column, code] : enemies) {
    text.Put(Grid::ENEMIES, 13, column, code);
  }
  test::WriteStageMaps(text.Text(), ".", set, stage);
}

// Every enemy kind and a few looks, well away from the start.
const std::vector<std::pair<int, std::string>> ALL_ENEMIES = {
    {8, "10"}, {10, "21"}, {12, "32"}, {14, "43"}, {16, "54"}, {18, "67"}};
// One enemy that walking right reaches.
const std::vector<std::pair<int, std::string>> WALK_ENEMY = {{4, "10"}};

class SceneTour : public test::GameFixture {
 protected:
  void SetUp() override {
    test::GameFixture::SetUp();
    // The generated pictures and sounds, but only the tour's own small stages.
    for (const char* folder : {"image", "sound"}) {
      fs::copy(fs::path(VEK_GAME_DIR) / folder, folder, fs::copy_options::recursive);
    }
    test::MakeDirs("save");
    test::MakeDirs("config");
    for (int set : {0, 1, 2}) {
      test::MakeDirs("data/" + std::to_string(set));
      test::MakeDirs("replay/" + std::to_string(set));
    }
    WriteStage(1, 1, WALK_ENEMY);
    WriteStage(1, 2, WALK_ENEMY);
    WriteStage(2, 1, WALK_ENEMY);
    for (int stage : {11, 21, 31, 41}) {
      WriteStage(1, stage, ALL_ENEMIES);
    }
    WriteStage(0, 1, WALK_ENEMY);
    SetImageObserver(Observe);
  }
  void TearDown() override {
    SetImageObserver(nullptr);
    test::GameFixture::TearDown();
  }

  // Runs the game from the logo with the script until it quits, with the
  // settings as stored by the tour before; `menuStage` (unless 0) and
  // `altSet` replace theirs. Returns the scenes run, in order.
  std::vector<int> Tour(const std::string& script, int menuStage, int altSet) {
    SetScript(script);
    TraceOpen("trace.txt");
    LoadSettings();
    if (menuStage != 0) {
      ConfigBlock[cfg::menuStage] = menuStage;
      ConfigBlock[cfg::resumeStage] = -1;
    }
    ConfigBlock[cfg::altSet] = altSet;
    InitFramework();
    LoadSounds();
    RunScenes();
    FreeAllImages();
    StopMusic(0);
    StopAllSe();
    CloseAudio();
    CloseJoystick();
    WriteConfig("save/config");
    TraceClose();
    std::vector<int> scenes;
    std::istringstream trace(test::ReadText("trace.txt"));
    for (std::string line; std::getline(trace, line);) {
      const size_t at = line.find(" scene ");
      if (at != std::string::npos) {
        scenes.push_back(std::stoi(line.substr(at + 7)));
      }
    }
    return scenes;
  }
};

constexpr const char* SKIP_LOGO = "5 B\n6\n10 B\n11\n";
constexpr const char* QUIT = "START L R\n";

struct TourCase {
  const char* name;
  std::string script;
  int menuStage;
  int altSet;
  std::vector<int> scenes;
};

// Tours through every scene, run one after the other in one game folder.
std::vector<TourCase> Tours() {
  std::vector<TourCase> tours = {
      // The story, stage 1 walked and cleared with new records, stage 2
      // cleared, no stage 3: the ending's three pages, then the title.
      {"start to ending",
       std::string(SKIP_LOGO) +
           "400 B\n401\n450 B\n451\n500 B\n501\n560 RIGHT\n1200 RIGHT B\n1201 RIGHT\n1700 B\n"
           "1701\n1800 B\n1801\n1900 B\n1901\n2000 B\n2001\n2050 " + QUIT,
       1, 0,
       {SCENE_LOGO, SCENE_TITLE, SCENE_DEMO, SCENE_STAGE, SCENE_STAGE, SCENE_STAGE, SCENE_ENDING,
        SCENE_TITLE}},
      // Stage 1's time record played back with the input display: cleared
      // without a record, then stage 2's record, then no stage 3.
      {"record replays",
       std::string(SKIP_LOGO) +
           "400 LEFT\n401\n410 LEFT\n411\n420 DOWN\n421\n430 DOWN\n431\n440 B\n441\n1000 B\n"
           "1001\n1600 B\n1601\n1800 " + QUIT,
       0, 0,
       {SCENE_LOGO, SCENE_TITLE, SCENE_STAGE, SCENE_STAGE, SCENE_STAGE, SCENE_TITLE}},
      // Stage select, stage 1 paused and left through the pause menu, the
      // select again, the title, the map viewer stepping to stage 2, the
      // options with the music and sound tests and the gallery, the
      // demonstration play of the recorded stage 1, and quit.
      {"menus",
       std::string(SKIP_LOGO) +
           "400 DOWN\n401\n410 DOWN\n411\n420 DOWN\n421\n430 B\n431\n480 B\n481\n"
           "700 X\n701\n720 DOWN\n721\n730 DOWN\n731\n740 B\n741\n800 Y\n801\n"
           "850 DOWN\n851\n860 B\n861\n900 RIGHT\n901\n1000 B\n1001\n"
           "1050 DOWN\n1051\n1060 DOWN\n1061\n1070 DOWN\n1071\n1080 DOWN\n1081\n1090 DOWN\n1091\n"
           "1100 B\n1101\n1150 B\n1151\n1160 DOWN\n1161\n1170 B\n1171\n1180 Y\n1181\n"
           "1190 DOWN\n1191\n1200 DOWN\n1201\n1210 DOWN\n1211\n1220 DOWN\n1221\n1230 B\n1231\n"
           "1240 RIGHT\n1241\n1250 RIGHT\n1251\n1260 RIGHT\n1261\n1270 RIGHT\n1271\n"
           "1280 RIGHT\n1281\n1290 RIGHT\n1291\n1300 Y\n1301\n1310 DOWN\n1311\n1320 DOWN\n1321\n"
           "1330 B\n1331\n1380 DOWN\n1381\n1390 DOWN\n1391\n1400 DOWN\n1401\n1410 DOWN\n1411\n"
           "1420 B\n1421\n1900 B\n1901\n2000 " + QUIT,
       1, 0,
       {SCENE_LOGO, SCENE_TITLE, SCENE_STAGE_SELECT, SCENE_STAGE, SCENE_STAGE_SELECT, SCENE_TITLE,
        SCENE_STAGE, SCENE_STAGE, SCENE_TITLE, SCENE_OPTION, SCENE_TITLE, SCENE_STAGE,
        SCENE_TITLE}},
      // The second set: its logo and option pictures, its course badge and
      // tiles in stage 1, paused and left.
      {"second set",
       std::string(SKIP_LOGO) +
           "400 B\n401\n450 Y\n451\n700 X\n701\n720 DOWN\n721\n730 DOWN\n731\n740 B\n741\n"
           "800 UP\n801\n810 UP\n811\n820 B\n821\n900 " + QUIT,
       1, 1,
       {SCENE_LOGO, SCENE_TITLE, SCENE_DEMO, SCENE_STAGE, SCENE_TITLE, SCENE_OPTION}},
  };
  // The map viewer on the first stage of groups 2 to 5: their backdrops and
  // tile looks, with enemies of every kind.
  for (int stage : {11, 21, 31, 41}) {
    tours.push_back({"viewer",
                     std::string(SKIP_LOGO) + "400 DOWN\n401\n410 B\n411\n500 B\n501\n600 " + QUIT,
                     stage, 0, {SCENE_LOGO, SCENE_TITLE, SCENE_STAGE, SCENE_TITLE}});
  }
  return tours;
}

TEST_F(SceneTour, EveryPictureLoadedExistsAndEveryRectangleDrawnLiesInside) {
  const std::vector<TourCase> tours = Tours();
  for (const TourCase& tour : tours) {
    SCOPED_TRACE(tour.name + std::string(" ") + std::to_string(tour.menuStage));
    if (std::string(tour.name) == "menus") {
      // The demonstration plays set 0's stage 1 from its own replay.
      fs::copy_file("replay/1/replay_data_1.dat", "replay/0/replay_data_1.dat",
                    fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(Tour(tour.script, tour.menuStage, tour.altSet), tour.scenes);
  }

  for (const std::string& fault : watch.faults) {
    ADD_FAILURE() << fault;
  }
  // Pictures the scenes load but draw nothing from (yet).
  const std::set<std::string> loadedOnly = {
      "image/sys/waku.bmp",   "image/player/atk.bmp",       "image/player/atkf.bmp",
      "image/title/lvel.bmp", "image/title/title_mask.bmp", "image/title/none.bmp",
      "image/title/sima.bmp", "image/title/title3.bmp",     "image/title/title_qirelo.bmp",
      "image/enm/e48.bmp",    "image/enm/e64.bmp",          "image/end0/end2.bmp",
      "image/end0/2.bmp",     "image/end0/3.bmp",
  };
  EXPECT_TRUE(watch.drawn.count("image/option/1.bmp")) << "the gallery shows one picture only";
  for (const auto& entry : fs::recursive_directory_iterator("image")) {
    if (entry.path().extension() != ".bmp") {
      continue;
    }
    const std::string path = entry.path().generic_string();
    EXPECT_TRUE(watch.loaded.count(path)) << path << " is never loaded";
    if (loadedOnly.count(path) == 0 && path.find("/item") == std::string::npos) {
      EXPECT_TRUE(watch.drawn.count(path)) << path << " is never drawn";
    }
  }
}

// One 64-bit hash of the screen's pixels per frame, taken as each frame
// ends (before it is presented).
std::vector<uint64_t> frameHashes;

void HashScreen(uint32_t) { frameHashes.push_back(test::ScreenHash()); }

// Every frame of every tour is drawn twice, the plain way (every picture as
// loaded, every blit and line pixel on its own) and the fast way (trimmed
// pictures, run-length cells, the composed backdrop, line spans): the
// pixels must be the same in every frame.
TEST_F(SceneTour, FastDrawingGivesThePlainDrawingsPixelsInEveryFrame) {
  SetImageObserver(nullptr);
  for (const TourCase& tour : Tours()) {
    SCOPED_TRACE(tour.name + std::string(" ") + std::to_string(tour.menuStage));
    if (std::string(tour.name) == "menus") {
      fs::copy_file("replay/1/replay_data_1.dat", "replay/0/replay_data_1.dat",
                    fs::copy_options::overwrite_existing);
    }
    // Both runs start from the files the tours before left.
    fs::remove_all("tour-start");
    fs::create_directories("tour-start");
    for (const char* folder : {"save", "replay"}) {
      fs::copy(folder, fs::path("tour-start") / folder, fs::copy_options::recursive);
    }
    std::vector<uint64_t> plain;
    for (const bool reference : {true, false}) {
      if (!reference) {
        plain.swap(frameHashes);
        for (const char* folder : {"save", "replay"}) {
          fs::remove_all(folder);
          fs::copy(fs::path("tour-start") / folder, folder, fs::copy_options::recursive);
        }
      }
      frameHashes.clear();
      std::srand(1);  // the same spark angles
      SetReferenceDrawing(reference);
      SetFrameHook(HashScreen);
      Tour(tour.script, tour.menuStage, tour.altSet);
      SetFrameHook(nullptr);
    }
    SetReferenceDrawing(false);
    ASSERT_EQ(frameHashes.size(), plain.size());
    size_t differ = 0, first = 0;
    for (size_t f = frameHashes.size(); f-- > 0;) {
      if (frameHashes[f] != plain[f]) {
        ++differ;
        first = f;
      }
    }
    EXPECT_EQ(differ, 0u) << "frames differ, the first is frame " << first + 1 << " of "
                          << plain.size();
  }
  fs::remove_all("tour-start");
}

}  // namespace
}  // namespace vek
