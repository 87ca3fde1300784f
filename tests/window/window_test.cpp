// The real game in a real window: each test starts its own virtual X server
// (Xvfb) with a 1920x1080 screen, runs the built `vek` on a copy of the game
// folder from another working folder, drives it with xdotool and reads the
// screen back from the server's framebuffer file. What it sees is compared
// with screenshots of the same scenes from the headless runner. Skipped only
// when Xvfb cannot run here.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace vek {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int SCREEN_W = 1920;
constexpr int SCREEN_H = 1080;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Starts a program with extra environment entries in a working folder;
// its output goes to `log`. The process id, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& cwd, const std::string& log, int keepFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) {
    return pid;
  }
  if (chdir(cwd.c_str()) != 0) {
    _exit(126);
  }
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, 1);
  dup2(out, 2);
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepFd) {
      close(fd);
    }
  }
  for (const std::string& e : env) {
    putenv(const_cast<char*>(e.c_str()));
  }
  unsetenv("SDL_VIDEODRIVER");
  std::vector<char*> args;
  for (const std::string& a : argv) {
    args.push_back(const_cast<char*>(a.c_str()));
  }
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Waits up to `ms` for a child to end; its exit status, or -1 while it runs.
int WaitExit(pid_t pid, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid) {
      return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    if (Clock::now() > end) {
      return -1;
    }
    Sleep(20);
  }
}

bool Until(const std::function<bool()>& done, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Clock::now() > end) {
      return false;
    }
    Sleep(50);
  }
  return true;
}

// A 24-bit picture: the framebuffer or a BMP screenshot of the runner.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xRRGGBB
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

uint32_t BigEndian(const std::string& d, size_t at) {
  return (uint32_t(uint8_t(d[at])) << 24) | (uint32_t(uint8_t(d[at + 1])) << 16) |
         (uint32_t(uint8_t(d[at + 2])) << 8) | uint32_t(uint8_t(d[at + 3]));
}

// Xvfb's screen as it stands: an XWD file of 32-bit pixels.
Picture ReadXwd(const std::string& path) {
  Picture p;
  const std::string d = test::ReadText(path);
  if (d.size() < 100) {
    return p;
  }
  const uint32_t headerSize = BigEndian(d, 0);
  const int w = static_cast<int>(BigEndian(d, 16));
  const int h = static_cast<int>(BigEndian(d, 20));
  const bool msbFirst = BigEndian(d, 28) != 0;
  const uint32_t bitsPerPixel = BigEndian(d, 44);
  const uint32_t bytesPerLine = BigEndian(d, 48);
  const uint32_t colours = BigEndian(d, 76);
  const size_t start = headerSize + colours * 12;
  if (bitsPerPixel != 32 || start + static_cast<size_t>(bytesPerLine) * h > d.size()) {
    return p;
  }
  p.w = w;
  p.h = h;
  p.px.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t at = start + static_cast<size_t>(y) * bytesPerLine + x * 4;
      const uint32_t v = msbFirst ? BigEndian(d, at)
                                  : (uint32_t(uint8_t(d[at])) | (uint32_t(uint8_t(d[at + 1])) << 8) |
                                     (uint32_t(uint8_t(d[at + 2])) << 16));
      p.px[static_cast<size_t>(y) * w + x] = v & 0xFFFFFF;
    }
  }
  return p;
}

// A screenshot of the runner.
Picture ReadBmp(const std::string& path) {
  Picture p;
  SDL_Surface* s = SDL_LoadBMP(path.c_str());
  if (s == nullptr) {
    return p;
  }
  p.w = s->w;
  p.h = s->h;
  p.px.resize(static_cast<size_t>(s->w) * s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint32 v = 0;
      std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
      Uint8 r, g, b;
      SDL_GetRGB(v, s->format, &r, &g, &b);
      p.px[static_cast<size_t>(y) * s->w + x] = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return p;
}

struct Rect {
  int x, y, w, h;
};

// Pixels of `region` of the game's 640x480 picture that the screen, showing
// the picture at `origin` scaled by `scale`, does not show as in `ref`.
int Mismatches(const Picture& screen, int originX, int originY, int scale, const Picture& ref,
               Rect region) {
  if (screen.w == 0 || ref.w == 0) {
    return region.w * region.h;
  }
  int wrong = 0;
  for (int y = region.y; y < region.y + region.h; ++y) {
    for (int x = region.x; x < region.x + region.w; ++x) {
      for (int k = 0; k < scale * scale; ++k) {
        const int sx = originX + x * scale + k % scale;
        const int sy = originY + y * scale + k / scale;
        if (sx < 0 || sy < 0 || sx >= screen.w || sy >= screen.h ||
            screen.At(sx, sy) != ref.At(x, y)) {
          ++wrong;
          break;
        }
      }
    }
  }
  return wrong;
}

// Screen pixels outside the rectangle that are not black.
int LitOutside(const Picture& screen, Rect inside) {
  int lit = 0;
  for (int y = 0; y < screen.h; ++y) {
    for (int x = 0; x < screen.w; ++x) {
      const bool in = x >= inside.x && x < inside.x + inside.w && y >= inside.y &&
                      y < inside.y + inside.h;
      lit += !in && screen.At(x, y) != 0 ? 1 : 0;
    }
  }
  return lit;
}

// The title's menu panel (right of the cursor) and the pause menu's panel:
// parts of the picture that stand still while their scene runs.
constexpr Rect TITLE_MENU = {280, 350, 140, 110};
constexpr Rect PAUSE_MENU = {290, 150, 160, 140};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!StartServer()) {
      GTEST_SKIP() << "Xvfb cannot run here: " << test::ReadText(work + "/xvfb.log");
    }
    // The game folder as the build made it, played from another folder.
    fs::copy(VEK_GAME_DIR, game, fs::copy_options::recursive);
    for (const char* f : {"save/config", "save/work.sav", "save/item_wk.sav", "config/keys.txt",
                          "config/display.txt"}) {
      fs::remove(game + "/" + f);
    }
    fs::create_directories(work + "/elsewhere");
    MakeReferences();
  }

  void TearDown() override {
    if (gamePid > 0) {
      kill(gamePid, SIGKILL);
      WaitExit(gamePid, 5000);
    }
    if (serverPid > 0) {
      kill(serverPid, SIGTERM);
      if (WaitExit(serverPid, 5000) < 0) {
        kill(serverPid, SIGKILL);
        WaitExit(serverPid, 5000);
      }
    }
  }

  bool StartServer() {
    int fds[2];
    if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(fds) != 0) {
      return false;
    }
    fs::create_directories(work + "/fb");
    serverPid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                       std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24",
                       "-fbdir", work + "/fb", "-nolisten", "tcp", "-noreset"},
                      {}, work, work + "/xvfb.log", fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') {
        break;
      }
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      return false;
    }
    display = ":" + number;
    return true;
  }

  // Runs an X tool against the server; its output.
  std::string X(const std::string& command) {
    const std::string out = work + "/x.out";
    const std::string full = "DISPLAY=" + display + " " + command + " > " + out + " 2>&1";
    lastStatus = std::system(full.c_str());
    return test::ReadText(out);
  }

  void StartGame(const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv{game + "/vek"};
    argv.insert(argv.end(), args.begin(), args.end());
    // In the sanitizer build: Xlib keeps a few bytes of its own to the end.
    test::WriteText(work + "/lsan.supp", "leak:libX11.so\n");
    gamePid = Spawn(argv,
                    {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "HOME=" + work,
                     "LSAN_OPTIONS=suppressions=" + work + "/lsan.supp"},
                    work + "/elsewhere", work + "/game.log");
    ASSERT_GT(gamePid, 0);
    ASSERT_TRUE(Until([&] { return WindowGeometry().w > 0; }, 20000))
        << "no window; the game said: " << test::ReadText(work + "/game.log");
    // Without a window manager the keyboard follows the pointer.
    X("xdotool mousemove " + std::to_string(SCREEN_W / 2) + " " + std::to_string(SCREEN_H / 2));
  }

  // The game's window (named "vek") on the screen.
  Rect WindowGeometry() {
    const std::string info = X("xwininfo -name vek");
    Rect r{0, 0, 0, 0};
    auto field = [&](const char* name) {
      const size_t at = info.find(name);
      return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + std::strlen(name));
    };
    r.x = field("Absolute upper-left X:");
    r.y = field("Absolute upper-left Y:");
    r.w = field("Width:");
    r.h = field("Height:");
    return r;
  }

  Picture Screen() { return ReadXwd(work + "/fb/Xvfb_screen0"); }

  // Waits until the screen shows `region` of `ref` at origin and scale.
  bool Shows(const Picture& ref, Rect region, int x, int y, int scale, int ms = 15000) {
    return Until([&] { return Mismatches(Screen(), x, y, scale, ref, region) == 0; }, ms);
  }

  void Key(const std::string& keys) { X("xdotool key --delay 60 " + keys); }

  // Screenshots of the title and of stage 1's pause menu from the runner.
  void MakeReferences() {
    const std::string ref = work + "/ref";
    fs::copy(game, ref, fs::copy_options::recursive);
    test::WriteText(ref + "/input.txt",
                    "5 B\n6\n10 B\n11\n400 B\n401\n450 B\n451\n500 B\n501\n720 X\n721\n"
                    "800 START L R\n");
    const test::RunResult run = test::RunHeadlessProgram(
        {"--dir", ref, "--input", ref + "/input.txt", "--shot", "390:" + ref + "/title.bmp",
         "--shot", "760:" + ref + "/pause.bmp"});
    ASSERT_EQ(run.status, 0) << run.err;
    title = ReadBmp(ref + "/title.bmp");
    pause = ReadBmp(ref + "/pause.bmp");
    ASSERT_GT(title.w, 0);
    ASSERT_GT(pause.w, 0);
  }

  std::string DisplayFile() { return test::ReadText(game + "/config/display.txt"); }

  test::TempDir dir;
  std::string work = dir.path();
  std::string game = work + "/game";
  std::string display;
  pid_t serverPid = -1;
  pid_t gamePid = -1;
  int lastStatus = 0;
  Picture title, pause;
};

TEST_F(WindowTest, ATwiceSizeWindowShowsTheTitleWhenStartedFromAnotherFolder) {
  StartGame();
  const Rect window = WindowGeometry();
  EXPECT_EQ(window.w, 1280);
  EXPECT_EQ(window.h, 960);
  EXPECT_TRUE(Shows(title, TITLE_MENU, window.x, window.y, 2, 30000))
      << Mismatches(Screen(), window.x, window.y, 2, title, TITLE_MENU) << " pixels differ";
  EXPECT_TRUE(fs::exists(game + "/config/keys.txt"));
  EXPECT_FALSE(fs::exists(work + "/elsewhere/config"));
}

TEST_F(WindowTest, F11AndAltEnterSwitchToAScaledFullscreenWithoutAModeChange) {
  StartGame();
  const Rect window = WindowGeometry();
  ASSERT_TRUE(Shows(title, TITLE_MENU, window.x, window.y, 2, 30000));
  for (const char* key : {"F11", "alt+Return"}) {
    SCOPED_TRACE(key);
    Key(key);
    // The picture twice its size, centred on black over the whole screen.
    const int x = (SCREEN_W - 1280) / 2;
    const int y = (SCREEN_H - 960) / 2;
    EXPECT_TRUE(Shows(title, TITLE_MENU, x, y, 2)) << "no scaled picture in the middle";
    EXPECT_TRUE(Until([&] { return LitOutside(Screen(), {x, y, 1280, 960}) == 0; }, 5000));
    EXPECT_NE(X("xdpyinfo").find("dimensions:    1920x1080 pixels"), std::string::npos);
    EXPECT_NE(DisplayFile().find("mode = fullscreen"), std::string::npos) << DisplayFile();
    // And back into the window, which is remembered too.
    Key(key);
    EXPECT_TRUE(Until([&] { return DisplayFile().find("mode = window") != std::string::npos; },
                      5000));
    const Rect back = WindowGeometry();
    EXPECT_EQ(back.w, 1280);
    EXPECT_EQ(back.h, 960);
    EXPECT_TRUE(Shows(title, TITLE_MENU, back.x, back.y, 2));
  }
  EXPECT_EQ(WaitExit(gamePid, 0), -1);
}

TEST_F(WindowTest, EscapePausesAStageAndTheQuitChordQuitsWithStatusZero) {
  StartGame();
  const Rect w = WindowGeometry();
  ASSERT_TRUE(Shows(title, TITLE_MENU, w.x, w.y, 2, 30000));
  // Start, then both story pages; the stage's opening takes three seconds.
  for (int i = 0; i < 3; ++i) {
    Key("Return");
    Sleep(400);
  }
  bool paused = false;
  for (int tries = 0; tries < 15 && !paused; ++tries) {
    Key("Escape");
    paused = Shows(pause, PAUSE_MENU, w.x, w.y, 2, 900);
  }
  EXPECT_TRUE(paused) << Mismatches(Screen(), w.x, w.y, 2, pause, PAUSE_MENU) << " pixels differ";
  Sleep(500);
  EXPECT_EQ(WaitExit(gamePid, 0), -1) << "Escape ended the game";
  EXPECT_TRUE(Shows(pause, PAUSE_MENU, w.x, w.y, 2, 1000)) << "the pause menu did not stay";

  X("xdotool keydown e keydown q keydown w sleep 0.3 keyup e keyup q keyup w");
  const int status = WaitExit(gamePid, 10000);
  gamePid = -1;
  EXPECT_EQ(status, 0) << test::ReadText(work + "/game.log");
  EXPECT_EQ(test::FileSize(game + "/save/config"), 4096);
}

}  // namespace
}  // namespace vek
