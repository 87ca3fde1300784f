// Power cuts inside saves. A real run through the runner makes every save
// the game makes (the three replays of a record clear, the settings, the
// progress and item work files at each stage exit, the option scene's copy
// of the settings, and the settings at shutdown); a preloaded interposer
// kills it before each step of each save in turn (creating the temporary
// file, its mode, the write, fsync, close, rename, sync). After every cut
// each file is exactly its old or its new version and the next start reads
// it. Writes that fail (a full card, a read-only folder, a failing flush or
// rename) leave the old files, name them on stderr and let the game go on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

#ifdef VEK_DESKTOP_BIN
#include <SDL.h>

#include "platform/display_settings.h"
#include "platform/key_file.h"
#endif

namespace vek {
namespace {

namespace fs = std::filesystem;

// Logo, title start, the story, stage 1 walked to its enemy with new records
// and confirmed; stage 2 left through the pause menu's Quit; the options
// left through Save and exit (the item above the first); quit.
const char* const SCRIPT =
    "5 B\n6\n10 B\n11\n"
    "400 B\n401\n450 B\n451\n500 B\n501\n"
    "560 RIGHT\n"
    "1200 B\n1201\n"
    "1400 X\n1401\n1410 DOWN\n1411\n1420 DOWN\n1421\n1430 B\n1431\n"
    "1500 DOWN\n1501\n1510 DOWN\n1511\n1520 DOWN\n1521\n1530 DOWN\n1531\n1540 DOWN\n1541\n"
    "1550 B\n1551\n"
    "1650 UP\n1651\n1660 B\n1661\n"
    "1760 START L R\n";

// The files the game writes, with an old version of each in place first.
const char* const SAVED[] = {
    "save/config",      "save/work.sav",     "save/item_wk.sav",          "config/config.fig",
    "replay/1/replay_data_1.dat", "replay/1/replay_data_j1.dat", "replay/1/replay_data_w_1.dat",
};

struct GameRun {
  int status;
  std::string out;
  std::string err;
};

class PowerCutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game folder before the run: two one-screen stages, and an old
    // version of every file the run writes (the settings as a first start
    // leaves them; patterns for the rest).
    for (const char* d : {"base/save", "base/config", "base/replay/1", "base/data/1"}) {
      test::MakeDirs(d);
    }
    for (int stage = 1; stage <= 2; ++stage) {
      test::StageText text;
      text.Put(test::StageText::LAYER1, 14, 0, std::string(40, '1'));
      text.Put(test::StageText::ENEMIES, 13, 4, "10");
      test::WriteStageMaps(text.Text(), "base", 1, stage);
    }
    test::WriteText("quit.txt", "0 START L R\n");
    ASSERT_EQ(test::RunHeadlessProgram({"--dir", "base", "--input", "quit.txt"}).status, 0);
    // The progress record as the title's start writes it: a save of it that
    // fails leaves the run on the same path.
    std::string work(4096, '\0');
    const int32_t words[] = {256, 48, 1, 1, 0, 3, 3};
    for (int w = 0; w < 7; ++w) {
      work[w * 4] = static_cast<char>(words[w] & 0xFF);
      work[w * 4 + 1] = static_cast<char>(words[w] >> 8);
    }
    test::WriteText("base/save/work.sav", work);
    for (const char* f : SAVED) {
      if (test::FileSize(std::string("base/") + f) < 0) {
        test::WriteText(std::string("base/") + f,
                        std::string(f[0] == 'r' ? 144000 : 4096, static_cast<char>(0x5A)));
      }
    }
    test::WriteText("script.txt", SCRIPT);
  }

  // Runs the script in a fresh copy of the base folder, with the interposer
  // and these settings of it.
  GameRun RunScript(const std::string& game, const std::vector<std::string>& env,
                const std::string& script = "script.txt") {
    fs::remove_all(game);
    fs::copy("base", game, fs::copy_options::recursive);
    return RunIn(game, env, script);
  }

  GameRun RunIn(const std::string& game, std::vector<std::string> env, const std::string& script) {
    env.push_back(std::string("LD_PRELOAD=") + VEK_CUT_LIB);
    // A sanitizer runtime would want to come first.
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    const int pid = test::StartProgram(test::HeadlessProgram(),
                                       {"--dir", game, "--input", script}, "run.out", "run.err",
                                       env);
    const int status = test::WaitProgram(pid, 300);
    return {status, test::ReadText("run.out"), test::ReadText("run.err")};
  }

  test::TempDir dir;
};

struct Step {
  long k;
  std::string op;
  std::string path;
};

std::vector<Step> ReadLog(const std::string& path) {
  std::vector<Step> steps;
  std::istringstream in(test::ReadText(path));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Step s;
    words >> s.k >> s.op >> s.path;
    steps.push_back(s);
  }
  return steps;
}

// Names in the game's save folders that are neither a saved file nor one
// the base folder had: temporary files a cut left behind.
std::vector<std::string> Leftovers(const std::string& game) {
  std::set<std::string> known(std::begin(SAVED), std::end(SAVED));
  std::vector<std::string> extra;
  for (const char* d : {"save", "config", "replay/1"}) {
    for (const auto& e : fs::directory_iterator(game + "/" + d)) {
      const std::string name = fs::relative(e.path(), game).string();
      if (known.count(name) == 0 && name != "save/target") {
        extra.push_back(name);
      }
    }
  }
  return extra;
}

TEST_F(PowerCutTest, EveryStepOfEverySaveLeavesTheOldOrTheNewFile) {
  test::MakeDirs("versions");
  const GameRun ref = RunScript("ref", {"VEK_CUT_LOG=" + dir.path() + "/ref.log",
                                    "VEK_CUT_KEEP=" + dir.path() + "/versions"});
  ASSERT_TRUE(WIFEXITED(ref.status) && WEXITSTATUS(ref.status) == 0) << ref.err;
  const std::vector<Step> steps = ReadLog("ref.log");
  // Which version each rename put in place, by step.
  std::map<std::string, std::vector<long>> renames;
  for (const Step& s : steps) {
    if (s.op == "rename") {
      renames[s.path].push_back(s.k);
    }
  }
  for (const char* f : SAVED) {
    EXPECT_EQ(renames.count(f), 1u) << "the run never saves " << f;
  }
  ASSERT_GE(steps.size(), 7u * 10);

  long saves = 0;
  for (const auto& r : renames) {
    saves += static_cast<long>(r.second.size());
  }
  int leftovers = 0;
  for (const Step& cut : steps) {
    SCOPED_TRACE("cut before step " + std::to_string(cut.k) + " (" + cut.op + " " + cut.path +
                 ")");
    const GameRun run = RunScript("cut", {"VEK_CUT_AT=" + std::to_string(cut.k)});
    ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL);
    for (const char* f : SAVED) {
      std::string want = test::ReadText(std::string("base/") + f);
      for (long k : renames[f]) {
        if (k < cut.k) {
          want = test::ReadText("versions/" + std::to_string(k));
        }
      }
      const std::string have = test::ReadText(std::string("cut/") + f);
      EXPECT_EQ(have.size(), want.size()) << f;
      EXPECT_TRUE(have == want) << f << " is neither its old nor its new version";
    }
    for (const std::string& name : Leftovers("cut")) {
      EXPECT_TRUE(std::regex_match(name, std::regex(".*\\.[A-Za-z0-9]{6}"))) << name;
      ++leftovers;
    }
    // The next start reads what the cut left: the records it writes back
    // at once are the ones on the card.
    const std::string records = test::ReadText("cut/save/config").substr(804, 1200);
    const GameRun next = RunIn("cut", {}, "quit.txt");
    ASSERT_TRUE(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0) << next.err;
    EXPECT_EQ(test::ReadText("cut/save/config").substr(804, 1200), records);
  }
  std::printf("[ figures  ] %zu power cuts in %ld saves of %zu files; %d left a temporary file\n",
              steps.size(), saves, renames.size(), leftovers);
}

TEST_F(PowerCutTest, FailedWritesKeepTheOldFilesAndTheGameGoesOn) {
  const GameRun ref = RunScript("ref", {});
  ASSERT_TRUE(WIFEXITED(ref.status) && WEXITSTATUS(ref.status) == 0) << ref.err;
  struct Case {
    const char* fail;
    const char* message;
  } cases[] = {
      {"write:28", "No space left on device"},   // ENOSPC: the card is full
      {"open:30", "Read-only file system"},      // EROFS: the card is read-only
      {"fsync:5", "Input/output error"},         // EIO
      {"rename:13", "Permission denied"},        // EACCES
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    const GameRun run = RunScript("fail", {std::string("VEK_CUT_FAIL=") + c.fail});
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
    EXPECT_EQ(run.out, ref.out) << "the game ran to the same end";
    for (const char* f : SAVED) {
      EXPECT_TRUE(test::ReadText(std::string("fail/") + f) ==
                  test::ReadText(std::string("base/") + f))
          << f << " lost its old version";
      const std::string line = std::string("vek: ") + f + ": cannot be saved: " + c.message;
      const size_t at = run.err.find(line);
      EXPECT_NE(at, std::string::npos) << run.err;
      EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << "named once: " << f;
    }
    EXPECT_TRUE(Leftovers("fail").empty());
  }
}

TEST_F(PowerCutTest, FoldersOfATemporaryNameAreNotInTheWay) {
  const GameRun ref = RunScript("ref", {});
  ASSERT_TRUE(WIFEXITED(ref.status) && WEXITSTATUS(ref.status) == 0) << ref.err;
  for (const char* f : SAVED) {
    test::MakeDirs(std::string("base/") + f + ".tmp");
  }
  const GameRun run = RunScript("odd", {});
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
  EXPECT_EQ(run.err.find("cannot be saved"), std::string::npos) << run.err;
  for (const char* f : SAVED) {
    EXPECT_TRUE(test::ReadText(std::string("odd/") + f) == test::ReadText(std::string("ref/") + f))
        << f;
    EXPECT_TRUE(fs::is_directory(std::string("odd/") + f + ".tmp"));
  }
}

#ifdef VEK_DESKTOP_BIN
// The desktop game writes files of its own into its data folder: at start-up
// the shipped target table and demonstration replay when they differ, the
// display file when the command line changes the choice and the key file
// when there is none; when it is closed (SIGTERM, as a desktop session ends
// it), the settings. The same cut before every step of each; afterwards the
// game's own readers take every file without a complaint.
class DesktopPowerCutTest : public PowerCutTest {
 protected:
  void SetUp() override {
    PowerCutTest::SetUp();
    // An installed game: the program in inst/bin, its content in
    // inst/share/vek, the player's files in $XDG_DATA_HOME/vek.
    for (const char* d : {"base/image", "base/sound/bgm", "base/sound/se", "base/replay/0",
                          "inst/bin", "inst/share", "xdg/vek/config", "xdg/vek/replay/0",
                          "xdg/vek/save"}) {
      test::MakeDirs(d);
    }
    test::WriteText("base/save/target", std::string(4096, '\x01'));
    test::WriteText("base/replay/0/replay_data_1.dat", std::string(144000, '\x02'));
    fs::copy_file(VEK_DESKTOP_BIN, "inst/bin/vek");
    fs::create_directory_symlink(fs::absolute("base"), "inst/share/vek");
    fs::copy_file("base/save/config", "xdg/vek/save/config");
    test::WriteText("xdg/vek/save/target", std::string(4096, '\x03'));
    test::WriteText("xdg/vek/replay/0/replay_data_1.dat", std::string(144000, '\x04'));
    test::WriteText("xdg/vek/config/display.txt", "mode = window\nscale = 1\n");
  }

  // Runs the installed game with --scale 2 on a fresh copy of xdg/ (as
  // data/) with the interposer; once the log shows the start-up saves done
  // (`startSteps` steps, or for the first run the key file saved) the game
  // is closed with SIGTERM. Its wait status, or -1 when it hung.
  int RunDesktop(const std::vector<std::string>& env, size_t& startSteps) {
    fs::remove_all("data");
    fs::copy("xdg", "data", fs::copy_options::recursive);
    std::remove("desk.log");
    std::vector<std::string> all = env;
    all.push_back("XDG_DATA_HOME=" + dir.path() + "/data");
    all.push_back("SDL_VIDEODRIVER=dummy");
    all.push_back("SDL_AUDIODRIVER=dummy");
    all.push_back("VEK_CUT_LOG=" + dir.path() + "/desk.log");
    all.push_back(std::string("LD_PRELOAD=") + VEK_CUT_LIB);
    all.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    const int pid =
        test::StartProgram(dir.path() + "/inst/bin/vek", {"--scale", "2"}, "run.out", "run.err", all);
    for (int tries = 0; tries < 6000; ++tries) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        return status;
      }
      const std::vector<Step> log = ReadLog("desk.log");
      const bool keysSaved = !log.empty() && log.back().op == "sync" &&
                             test::FileSize("data/vek/config/keys.txt") > 0;
      if (startSteps == 0 ? keysSaved : log.size() >= startSteps) {
        startSteps = log.size();
        kill(pid, SIGTERM);
        return test::WaitProgram(pid, 120);
      }
      usleep(10000);
    }
    return test::WaitProgram(pid, 0);
  }
};

TEST_F(DesktopPowerCutTest, EveryStepOfTheDesktopsSavesToo) {
  const char* const FILES[] = {"save/target", "replay/0/replay_data_1.dat", "config/display.txt",
                               "config/keys.txt", "save/config"};
  test::MakeDirs("versions");
  size_t startSteps = 0;
  const int ref = RunDesktop({"VEK_CUT_KEEP=" + dir.path() + "/versions"}, startSteps);
  ASSERT_TRUE(ref != -1 && WIFEXITED(ref) && WEXITSTATUS(ref) == 0)
      << ref << " " << test::ReadText("run.out") << test::ReadText("run.err");
  const std::vector<Step> steps = ReadLog("desk.log");
  std::map<std::string, std::vector<long>> renames;
  for (const Step& s : steps) {
    if (s.op == "rename") {
      // The game names files from its data folder, the shipped ones in full.
      const fs::path path(s.path);
      renames[path.is_absolute() ? fs::relative(path, dir.path() + "/data/vek").string() : s.path]
          .push_back(s.k);
    }
  }
  for (const char* f : FILES) {
    EXPECT_EQ(renames.count(f), 1u) << "the game never saves " << f;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);  // key names are SDL's
  FILE* complaints = std::tmpfile();
  for (const Step& cut : steps) {
    SCOPED_TRACE("cut before step " + std::to_string(cut.k) + " (" + cut.op + " " + cut.path +
                 ")");
    size_t wait = startSteps;
    const int run = RunDesktop({"VEK_CUT_AT=" + std::to_string(cut.k)}, wait);
    ASSERT_TRUE(run != -1 && WIFSIGNALED(run) && WTERMSIG(run) == SIGKILL);
    for (const char* f : FILES) {
      const std::string old = std::string("xdg/vek/") + f;
      std::string want = test::FileSize(old) >= 0 ? test::ReadText(old) : "(none)";
      for (long k : renames[f]) {
        if (k < cut.k) {
          want = test::ReadText("versions/" + std::to_string(k));
        }
      }
      const std::string path = std::string("data/vek/") + f;
      std::string have = test::FileSize(path) >= 0 ? test::ReadText(path) : "(none)";
      // The play clock (words 107..110) runs on real time here.
      if (std::string(f) == "save/config" && have.size() == 4096 && want.size() == 4096) {
        have.replace(107 * 4, 16, 16, '\0');
        want.replace(107 * 4, 16, 16, '\0');
      }
      EXPECT_TRUE(have == want) << f << " is neither its old nor its new version ("
                                << have.size() << " bytes, " << want.size() << " expected)";
    }
    std::vector<Binding> bindings;
    DisplayChoice choice;
    ReadKeyFile("data/vek/config/keys.txt", bindings, complaints);
    ReadDisplayFile("data/vek/config/display.txt", choice, complaints);
    EXPECT_EQ(std::ftell(complaints), 0) << "a reader complained";
    EXPECT_TRUE(choice.scale == 1 || choice.scale == 2);
  }
  std::fclose(complaints);
  SDL_Quit();
  std::printf("[ figures  ] %zu power cuts in the desktop game's saves of %zu files\n",
              steps.size(), renames.size());
}
#endif

}  // namespace
}  // namespace vek
