/*
 * Turns lists of timed button presses into an input script, runs the headless game on it and reads
 * the trace back as (frame, text) events that tests can search. RunGame ties these steps together
 * and leaves its files in the current folder, so a test first enters a temporary folder and fills
 * g. The rest prepares what such a run reads, namely sounds, pictures and a settings file, or
 * picks single words and pixels out of stored files.
 */
#include "menu_test_support.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "core/config.h"
#include "core/files.h"
#include "ogg_track.h"
#include "test_support.h"

namespace vek::test {

std::string PressScript(const std::vector<Press>& presses) {
  // A script line N is first seen by the update of frame N + 2; line 0 holds
  // from start-up, which a scene's first frame sees through the previous
  // scene's last ReadInput.
  std::map<int, std::string> lines;
  for (const Press& p : presses) {
    const int from = std::max(p.frame - 2, 0);
    // A press replaces a release already put on the same line, and the count check below makes a
    // release yield to a press, so back-to-back holds work in either order. {2, "UP", 2} and {4,
    // "B"} give 0 UP, 2 B, 3 released.
    lines[from] = p.buttons;
    const int until = std::max(p.frame - 2 + p.hold, from + 1);
    if (lines.count(until) == 0) {
      lines[until] = "";
    }
  }
  std::string script;
  for (const auto& [n, buttons] : lines) {
    script += std::to_string(n) + " " + buttons + "\n";
  }
  return script;
}

std::vector<Press> EverySecondFrame(int first, const std::vector<std::string>& buttons) {
  std::vector<Press> presses;
  int frame = first;
  for (const std::string& b : buttons) {
    presses.push_back({frame, b});
    // The skipped frame releases the button, so the same button twice in a row makes two presses.
    frame += 2;
  }
  return presses;
}

std::vector<Press> SkipLogo() { return {{2, "B"}, {4, "B"}}; }

int TraceLog::FrameOf(const std::string& text, int from) const {
  for (const auto& [frame, event] : events) {
    if (frame >= from && event == text) {
      return frame;
    }
  }
  return -1;
}

int TraceLog::Count(const std::string& text) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(),
                                        [&](const auto& e) { return e.second == text; }));
}

std::vector<int> TraceLog::Scenes() const {
  std::vector<int> scenes;
  for (const auto& [frame, event] : events) {
    if (event.rfind("scene ", 0) == 0) {
      scenes.push_back(std::stoi(event.substr(6)));
    }
  }
  return scenes;
}

TraceLog ReadTrace(const std::string& path) {
  TraceLog log;
  std::istringstream in(ReadText(path));
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    // Split at the first space only: "12 write save/config" becomes (12, "write save/config"). A
    // line without a space is dropped.
    if (space != std::string::npos) {
      log.events.emplace_back(std::stoi(line.substr(0, space)), line.substr(space + 1));
    }
  }
  return log;
}

TraceLog RunGame(const std::vector<Press>& presses, long long frames,
                 const std::vector<std::string>& shots) {
  WriteText("input.txt", PressScript(presses));
  std::vector<std::string> args = {"--dir", "g", "--input", "input.txt", "--trace", "trace.txt"};
  // Without a cut, the presses themselves have to make the game quit.
  if (frames >= 0) {
    args.push_back("--frames");
    args.push_back(std::to_string(frames));
  }
  for (const std::string& shot : shots) {
    args.push_back("--shot");
    args.push_back(shot);
  }
  const RunResult result = RunHeadlessProgram(args);
  EXPECT_EQ(result.status, 0) << result.err;
  return ReadTrace("trace.txt");
}

void WriteAudioFiles(const std::string& dir) {
  static const char* const SOUNDS[] = {
      "atk1", "damage", "l1",   "landing", "msg",  "select", "sw",
      "jump", "puwa",   "reflect_hit", "item", "se01", "se02", "se03",
      "se04", "se05",   "se06", "se07", "se08", "se09", "se10",
  };
  MakeDirs(dir + "/sound/se");
  MakeDirs(dir + "/sound/bgm");
  for (const char* name : SOUNDS) {
    WriteWav(dir + "/sound/se/" + name + ".wav");
  }
  for (int k = 1; k <= 7; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/sound/bgm/%02d.ogg", k);
    WriteOgg(dir + name);
  }
}

namespace {
// Solid is handed just x and y, so WriteSolidBmp passes the colour through this variable and sets
// it before WriteBmp runs.
uint32_t solidColour = 0;
uint32_t Solid(int, int) { return solidColour; }
}  // namespace

void WriteSolidBmp(const std::string& path, int w, int h, uint32_t rgb) {
  solidColour = rgb;
  WriteBmp(path, w, h, Solid);
}

void WriteSettings(const std::string& dir, void (*edit)()) {
  MakeDirs(dir + "/save");
  const std::string path = dir + "/save/config";
  {
    TempDir empty;  // the defaults: no settings file there
    LoadSettings();
  }
  // Runs after LoadSettings, which would otherwise overwrite its changes with the defaults.
  if (edit != nullptr) {
    edit();
  }
  ASSERT_EQ(WriteConfig(path.c_str()), 0);
}

int32_t StoredWord(const std::string& path, int index) {
  int32_t words[CONFIG_WORDS] = {};
  ReadFileWords(path.c_str(), words, CONFIG_WORDS);
  return (index >= 0 && index < CONFIG_WORDS) ? words[index] : 0;
}

uint32_t BmpPixel(const std::string& path, int x, int y) {
  SDL_Surface* s = SDL_LoadBMP(path.c_str());
  if (s == nullptr) {
    ADD_FAILURE() << "cannot read " << path;
    return 0;
  }
  // Drawing onto a 32-bit surface with fixed masks turns the file's own pixel format into
  // 0xRRGGBB; the mask below drops the unused top byte.
  SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_BlitSurface(s, nullptr, rgb, nullptr);
  const Uint8* row = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
  const uint32_t p = reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF;
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);
  return p;
}

}  // namespace vek::test
