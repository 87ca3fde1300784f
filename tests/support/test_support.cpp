/*
 * Gives a test its own folder, a screen without a window, a clock and a button source it controls,
 * and helpers to write small valid input files and run other programs. The current directory, the
 * SDL state and the installed clock and buttons belong to the whole process, so teardown has to
 * undo them before the next test. The folder is a member of the fixture: it is entered before
 * SetUp and removed after TearDown, and relative paths in the helpers resolve inside it.
 */
#include "test_support.h"

#include <SDL.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/input.h"
#include "core/runtime.h"
#include "stagefile.h"

namespace vek::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  oldDir_ = fs::current_path().string();
  // mkdtemp writes the final name over the X characters, so this must be a writable array. If it
  // fails, path_ stays empty and the destructor removes nothing.
  char tmpl[] = "/tmp/vek-test-XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (made == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    return;
  }
  path_ = made;
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The folder is left before it is removed. The error_code forms keep the destructor from
  // throwing.
  fs::current_path(oldDir_, ec);
  if (!path_.empty()) {
    fs::remove_all(path_, ec);
  }
}

void GameFixture::SetUp() {
  // SDL reads these variables when it starts its drivers, so they must be set before SDL_Init.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  screen = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE);
  ASSERT_NE(screen, nullptr);
  SetClock(&clock);
  SetScript("");
  frameCount = 0;
  lastFrameTick = 0;
}

void GameFixture::TearDown() {
  SetButtonSource(nullptr);
  delete buttons;
  buttons = nullptr;
  SetClock(nullptr);
  SetFrameHook(nullptr);
  SDL_Quit();
  // SDL_Quit has freed the screen surface, so the pointer must not be kept.
  screen = nullptr;
}

void GameFixture::SetScript(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string error;
  // A script that doesn't parse returns here with the earlier source still installed.
  ASSERT_TRUE(ParseInputScript(script, steps, error)) << error;
  // The source is uninstalled before it is deleted, so no pointer to a dead object stays behind.
  SetButtonSource(nullptr);
  delete buttons;
  buttons = new ScriptButtons(steps);
  SetButtonSource(buttons);
}

uint64_t ScreenHash() {
  SDL_LockSurface(screen);
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int y = 0; y < screen->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch;
    // Eight bytes are taken at a time: a row of 640 pixels has 2560 bytes and makes 320 steps.
    // Padding beyond the visible width isn't hashed.
    for (int x = 0; x + 8 <= screen->w * screen->format->BytesPerPixel; x += 8) {
      uint64_t word = 0;
      std::memcpy(&word, row + x, 8);
      h = (h ^ word) * 0x100000001B3ull;
      h ^= h >> 29;
    }
  }
  SDL_UnlockSurface(screen);
  return h;
}

uint32_t GameFixture::PixelAt(int x, int y) {
  SDL_LockSurface(screen);
  const Uint8* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
  // Reading 32-bit pixels relies on the depth requested in SetUp. SDL_GetRGB then makes the result
  // independent of the screen's channel order.
  Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
  SDL_UnlockSurface(screen);
  Uint8 r, g, b;
  SDL_GetRGB(p, screen->format, &r, &g, &b);
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  const std::string s = ReadText(path);
  return std::vector<unsigned char>(s.begin(), s.end());
}

void MakeDirs(const std::string& path) { fs::create_directories(path); }

long FileSize(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  // A missing file gives -1, which tests use to show that nothing was written.
  return ec ? -1 : static_cast<long>(size);
}

namespace {
void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
}  // namespace

void WriteBmp(const std::string& path, int w, int h, uint32_t (*fill)(int, int)) {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and become 16, while 8
  // pixels stay at 24.
  const int rowBytes = (w * 3 + 3) & ~3;
  std::string s = "BM";
  // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes in all.
  Put32(s, 54 + rowBytes * h);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(w));
  Put32(s, static_cast<uint32_t>(h));
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, 0);
  Put32(s, static_cast<uint32_t>(rowBytes * h));
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  // A positive height means the bottom row is stored first. Within a pixel the order is blue,
  // green, red.
  for (int y = h - 1; y >= 0; --y) {
    int n = 0;
    for (int x = 0; x < w; ++x, n += 3) {
      const uint32_t c = fill(x, y);
      s.push_back(static_cast<char>(c & 0xFF));
      s.push_back(static_cast<char>((c >> 8) & 0xFF));
      s.push_back(static_cast<char>((c >> 16) & 0xFF));
    }
    for (; n < rowBytes; ++n) {
      s.push_back(0);
    }
  }
  WriteText(path, s);
}

void WriteWav(const std::string& path) {
  const uint32_t samples = 4410;  // 0.1 s of 16-bit mono at 44100 Hz
  std::string s = "RIFF";
  // The RIFF size leaves out its own first eight bytes: 36 of headers plus 8820 of samples gives
  // 8856.
  Put32(s, 36 + samples * 2);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, 1);
  Put32(s, 44100);
  Put32(s, 44100 * 2);
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, samples * 2);
  s.append(samples * 2, '\0');
  WriteText(path, s);
}

StageText::StageText(std::string header) : header_(std::move(header)) {
  for (auto& grid : rows_) {
    grid.assign(15, std::string(40, '.'));
  }
}

StageText& StageText::Put(Grid grid, int row, int column, const std::string& tokens) {
  // A row outside 0 to 14 makes at() throw.
  std::string& line = rows_[grid].at(static_cast<size_t>(row));
  EXPECT_LE(column * 2 + tokens.size(), line.size()) << "tokens past the row's end";
  line.replace(static_cast<size_t>(column) * 2, tokens.size(), tokens);
  // Tokens past the end would lengthen the row, so it is cut back to 40 characters and the grid
  // keeps its shape.
  line.resize(40, '.');
  return *this;
}

std::string StageText::Text() const {
  // The names are in the order of the Grid values, which index rows_.
  static const char* const NAMES[4] = {"layer1", "layer2", "items", "enemies"};
  std::string text = header_;
  for (int g = 0; g < 4; ++g) {
    text += std::string(NAMES[g]) + "\n";
    for (const std::string& row : rows_[g]) {
      text += row + "\n";
    }
  }
  return text;
}

void WriteStageMaps(const std::string& text, const std::string& gameDir, int set, int stage) {
  stages::StageMap map;
  std::vector<stages::Diagnostic> errors;
  ASSERT_TRUE(stages::ParseStage(text, "test.stage", map, errors))
      << (errors.empty() ? "" : errors[0].Text());
  std::string error;
  ASSERT_TRUE(stages::WriteStageMaps(map, gameDir, set, stage, error)) << error;
}

std::string HeadlessProgram() {
  const char* bin = std::getenv("VEK_HEADLESS_BIN");
  return bin != nullptr ? bin : VEK_HEADLESS_BIN;
}

RunResult RunHeadlessProgram(const std::vector<std::string>& args) {
  return RunProgram(HeadlessProgram(), args);
}

RunResult RunProgram(const std::string& bin, const std::vector<std::string>& args) {
  RunResult result{-1, "", ""};
  std::string cmd = "'" + bin + "'";
  for (const std::string& a : args) {
    cmd += " '" + a + "'";
  }
  cmd += " >run.out 2>run.err";
  const int raw = std::system(cmd.c_str());
  // A program ended by a signal has no exit status and gives -1.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadText("run.out");
  result.err = ReadText("run.err");
  std::remove("run.out");
  std::remove("run.err");
  return result;
}

int StartProgram(const std::string& bin, const std::vector<std::string>& args,
                 const std::string& outFile, const std::string& errFile,
                 const std::vector<std::string>& env) {
  std::vector<std::string> argStore{bin};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argStore, so it must be complete first: adding a string later could
  // move the others.
  for (std::string& a : argStore) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) {
      // putenv keeps the pointer it is given, so each setting needs a copy that stays allocated.
      putenv(strdup(e.c_str()));
    }
    if (freopen(outFile.c_str(), "w", stdout) == nullptr ||
        freopen(errFile.c_str(), "w", stderr) == nullptr) {
      // _exit ends the child without running the test program's exit handlers or flushing buffers
      // copied by fork.
      _exit(127);
    }
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

int WaitProgram(int pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    // Polls about every 10 ms. The result is the raw wait status, to be read with WIFEXITED and
    // WEXITSTATUS.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return status;
    }
    usleep(10000);
  }
  kill(pid, SIGKILL);
  // The killed child is still waited for, so that it doesn't remain as a zombie.
  waitpid(pid, &status, 0);
  return -1;
}

}  // namespace vek::test
