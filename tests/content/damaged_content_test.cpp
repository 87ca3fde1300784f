// The game with damaged content, through the runner: every picture, sound
// effect, track, map and the target table missing, empty, cut to half its
// size or replaced by random bytes. The game never crashes or hangs, a file
// it cannot use is named on stderr, and a missing picture or map has the
// designed outcome (nothing drawn; no stage to play).
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

enum Damage { MISSING, EMPTY, TRUNCATED, RANDOM, DAMAGES };
const char* const DAMAGE_NAMES[] = {"missing", "empty", "truncated", "random"};

// Every scene: logo and title, the stage select, stage 1 with the pause
// menu, the map viewer, the options with the sound test and the gallery,
// the demonstration play; then the quit combination.
const char* const TOUR =
    "5 B\n6\n10 B\n11\n400 DOWN\n401\n410 DOWN\n411\n420 DOWN\n421\n430 B\n431\n480 B\n481\n"
    "600 RIGHT\n650 RIGHT B\n651 RIGHT\n700 X\n701\n720 DOWN\n721\n730 DOWN\n731\n740 B\n741\n"
    "800 Y\n801\n850 DOWN\n851\n860 B\n861\n900 RIGHT\n901\n1000 B\n1001\n1050 DOWN\n1051\n"
    "1060 DOWN\n1061\n1070 DOWN\n1071\n1080 DOWN\n1081\n1090 DOWN\n1091\n1100 B\n1101\n"
    "1150 B\n1151\n1160 DOWN\n1161\n1170 B\n1171\n1180 Y\n1181\n1190 DOWN\n1191\n1200 DOWN\n"
    "1201\n1210 DOWN\n1211\n1220 DOWN\n1221\n1230 B\n1231\n1240 RIGHT\n1241\n1250 RIGHT\n"
    "1251\n1300 Y\n1301\n1310 DOWN\n1311\n1320 DOWN\n1321\n1330 B\n1331\n1380 DOWN\n1381\n"
    "1390 DOWN\n1391\n1400 DOWN\n1401\n1410 DOWN\n1411\n1420 B\n1421\n1900 B\n1901\n"
    "2000 START L R\n";

// Pictures that the tour loads whatever the damage (later scenes depend on
// the maps: without them stage 1 leads to the ending instead).
const char* const TOUR_PICTURES[] = {
    "image/zl_256.bmp",   "image/z_logo.bmp",    "image/title/scl.bmp",
    "image/enm/e32.bmp",  "image/sys/fonts3.bmp", "image/title/stageselect.bmp",
};

// A copy of the generated game folder whose files are hard links (or
// copies): damaging a file replaces it, so the build's folder stays whole.
std::string CopyGame() {
  const std::string game = "game";
  std::error_code ec;
  fs::copy(VEK_GAME_DIR, game, fs::copy_options::recursive | fs::copy_options::create_hard_links,
           ec);
  if (ec) {
    fs::remove_all(game);
    fs::copy(VEK_GAME_DIR, game, fs::copy_options::recursive);
  }
  return game;
}

// The content files of a game folder, relative to it, sorted.
std::vector<std::string> ContentFiles(const std::string& game) {
  std::vector<std::string> files;
  for (const char* folder : {"image", "sound", "data"}) {
    for (const auto& e : fs::recursive_directory_iterator(game + "/" + folder)) {
      if (e.is_regular_file()) {
        files.push_back(fs::relative(e.path(), game).string());
      }
    }
  }
  files.push_back("save/target");
  std::sort(files.begin(), files.end());
  return files;
}

void DamageFile(const std::string& path, Damage damage, std::mt19937& random) {
  const long size = test::FileSize(path);
  std::string bytes = test::ReadText(path);
  fs::remove(path);
  switch (damage) {
    case MISSING:
      return;
    case EMPTY:
      bytes.clear();
      break;
    case TRUNCATED:
      bytes.resize(static_cast<size_t>(size / 2));
      break;
    default:
      for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
      }
      break;
  }
  test::WriteText(path, bytes);
}

bool Named(const std::string& err, const std::string& file) {
  return err.find("vek: " + file + ": ") != std::string::npos;
}

// Runs the runner in the game folder; fails the test on a crash or a hang.
test::RunResult RunTour(const std::string& game, const std::vector<std::string>& extra = {}) {
  test::WriteText("tour.txt", TOUR);
  std::vector<std::string> args = {"--dir", game, "--input", "tour.txt", "--trace", "trace.txt"};
  args.insert(args.end(), extra.begin(), extra.end());
  const int pid = test::StartProgram(test::HeadlessProgram(), args, "run.out", "run.err");
  const int status = test::WaitProgram(pid, 600);
  EXPECT_NE(status, -1) << "the game hangs";
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game crashed: " << test::ReadText("run.err");
  return {status, test::ReadText("run.out"), test::ReadText("run.err")};
}

// Four runs; in each every content file has one of the four damages, and
// over the four runs every file has had each of them.
TEST(DamagedContent, NeverCrashesOrHangsAndNamesEveryFileItCannotUse) {
  for (int run = 0; run < DAMAGES; ++run) {
    test::TempDir dir;
    const std::string game = CopyGame();
    const std::vector<std::string> files = ContentFiles(game);
    std::mt19937 random(static_cast<uint32_t>(run));
    std::vector<Damage> damage(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      damage[i] = static_cast<Damage>((i + static_cast<size_t>(run)) % DAMAGES);
      DamageFile(game + "/" + files[i], damage[i], random);
    }
    const auto result = RunTour(game);
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string& f = files[i];
      const bool sound = f.rfind("sound/", 0) == 0;
      const bool track = f.rfind("sound/bgm/", 0) == 0;
      const bool tourPicture = std::find(std::begin(TOUR_PICTURES), std::end(TOUR_PICTURES),
                                         f) != std::end(TOUR_PICTURES);
      // A track cut short still starts and plays its first half; a target
      // table of any bytes is a table.
      const bool unusable = (sound && !(track && damage[i] == TRUNCATED)) || tourPicture ||
                            (f == "save/target" && damage[i] == MISSING);
      if (unusable) {
        EXPECT_TRUE(Named(result.err, f)) << f << " " << DAMAGE_NAMES[damage[i]];
      }
    }
  }
}

// A missing picture leaves the screen black where it would be (the first
// logo picture fills the screen until B skips it in frame 5); without the
// map of stage 1 there is no stage to play, and the game goes on to the ending.
TEST(DamagedContent, MissingPictureDrawsNothingAndMissingMapEndsTheSet) {
  test::TempDir dir;
  const std::string game = CopyGame();
  fs::remove(game + "/image/zl_256.bmp");
  fs::remove(game + "/data/1/1_1.map");
  const std::string shotFile = dir.path() + "/logo.bmp";
  const auto result = RunTour(game, {"--shot", "4:" + shotFile});
  EXPECT_TRUE(Named(result.err, "image/zl_256.bmp")) << result.err;
  EXPECT_TRUE(Named(result.err, "data/1/1_1.map")) << result.err;
  SDL_Surface* shot = SDL_LoadBMP(shotFile.c_str());
  ASSERT_NE(shot, nullptr);
  int lit = 0;
  for (int y = 0; y < shot->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch;
    lit += static_cast<int>(std::count_if(row, row + shot->w * shot->format->BytesPerPixel,
                                          [](uint8_t b) { return b != 0; }));
  }
  SDL_FreeSurface(shot);
  EXPECT_EQ(lit, 0) << "the first logo picture is missing: a black screen";
  // The stage select starts stage 1 at frame 431: the stage ends at once and
  // the ending scene (4) follows.
  const std::string trace = test::ReadText("trace.txt");
  EXPECT_NE(trace.find("scene 2\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("scene 4\n"), std::string::npos) << trace;
}

}  // namespace
}  // namespace vek
