// vek-probe: plays stages of a game folder with a family of cheap input
// scripts and reports every script that clears one, or plays a solution
// script with each one of its throws left out. Headless, as fast as the
// machine allows; the game folder is only read. A program of its own rather
// than a mode of vek-replay: it plays hundreds of attempts in one process and
// reports on a family, while vek-replay keeps its one-attempt contract (exit
// status, --write-replay); both play through the same attempt runner.
//
//   vek-probe --dir GAMEDIR --set S --stage N|A-B [family options]
//     one line per clearing script, with the script (or the file it is saved
//     in); exit 0 when nothing cleared, 1 when something did.
//   vek-probe --dir GAMEDIR --set S --stage N --drop-throws SCRIPT
//     exit 0 when SCRIPT clears and no script without one of its throws does.
//   vek-probe --dir GAMEDIR --set S --stage N --route ROUTE [--out SCRIPT]
//     plays a route (see route.h) and prints the input script it became;
//     exit 0 when it clears the stage.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/headless.h"
#include "probe.h"
#include "route.h"
#include "stagefile.h"
#include "stagerun.h"

namespace fs = std::filesystem;
using namespace vek;
using namespace vek::stages;

namespace {

const char* USAGE =
    "usage: vek-probe --dir GAMEDIR --set S --stage N|A-B [--seeds K] [--first-seed K]\n"
    "                 [--rhythm-step D] [--frames F] [--save DIR] [--quiet]\n"
    "                 [--no-early-stop]\n"
    "       vek-probe --dir GAMEDIR --set S --stage N --drop-throws SCRIPT\n"
    "       vek-probe --dir GAMEDIR --set S --stage N --route ROUTE [--out SCRIPT]\n"
    "  The family: holding either direction; walking either way tapping jump,\n"
    "  throw, both, or jump with a throw half a period later, at every D-th\n"
    "  rhythm from 8 to 128 frames (default D 8); walking back and forth;\n"
    "  one to three throws and then a walk; K random mashing scripts (default\n"
    "  32). Each script gets F frames of play (default 1875, 30 s).\n"
    "  --save DIR writes each clearing script to DIR/<stage>-<n>.txt instead\n"
    "  of printing it; --quiet prints neither. A script whose buttons repeat is\n"
    "  given up once the world repeats with them, unless --no-early-stop.\n"
    "  --drop-throws: plays SCRIPT, then SCRIPT with each of its throws left out.\n"
    "  --route: turns moves such as 'right until x>=300', 'jump', 'left throw',\n"
    "  'wait ground' into an input script, writing it to SCRIPT or stdout.\n";

// A number of 0..1000000.
bool ParseInt(const char* s, int& v) { return ParseNumber(s, v) && v >= 0; }

// "N" or "A-B".
bool ParseStages(const std::string& text, int& first, int& last) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    return ParseInt(text.c_str(), first) && (last = first, true);
  }
  return ParseInt(text.substr(0, dash).c_str(), first) &&
         ParseInt(text.substr(dash + 1).c_str(), last) && first <= last;
}

struct Targets {
  int32_t time = 0;
  int32_t throws = 0;
  bool Met(const PlayOutcome& o) const {
    return time > 0 && o.time <= time && o.throws <= throws;
  }
};

// The target table of the game folder: record set 0 (map set 1) at words
// 200/300 + n, record set 1 (map set 2) at 250/300 + 50 + n.
Targets TargetsOf(const std::string& gameDir, int set, int stage) {
  std::vector<int32_t> words(1024, 0);
  const std::string path = gameDir + "/save/target";
  Targets t;
  if (set >= 1 && ReadFileWords(path.c_str(), words.data(), 1024) == 0) {
    const int r = (set == 2 ? 50 : 0) + stage;
    t.time = words[200 + r];
    t.throws = words[300 + r];
  }
  return t;
}

std::string Figures(const PlayOutcome& o) {
  return "time=" + FormatTime(o.time) + " throws=" + std::to_string(o.throws) +
         " bonus=" + std::to_string(o.bonus) + " frames=" + std::to_string(o.frames);
}

std::string Indented(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    out += "    " + text.substr(at, end - at) + "\n";
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

struct Settings {
  std::string gameDir;
  int set = -1;
  int firstStage = -1;
  int lastStage = -1;
  ProbeOptions family;
  std::string saveDir;
  bool quiet = false;
  bool earlyStop = true;
  std::string dropThrows;
  std::string route;
  std::string out;
};

// The family on one stage; the number of clearing scripts.
int ProbeStage(const Settings& s, int stage, const std::vector<ProbeScript>& family) {
  const Targets targets = TargetsOf(s.gameDir, s.set, stage);
  int cleared = 0, withinTargets = 0;
  for (const ProbeScript& script : family) {
    ProbeInput input(script);
    PlayOutcome o;
    if (s.earlyStop) {
      o = PlayAttempt(s.set, stage, &input, s.family.frames);
    } else {
      o = PlayAttempt(s.set, stage, &script.steps, s.family.frames);
    }
    if (!o.cleared) {
      continue;
    }
    ++cleared;
    const bool met = targets.Met(o);
    withinTargets += met;
    std::printf("stage %d cleared by \"%s\": %s%s\n", stage, script.name.c_str(),
                Figures(o).c_str(), met ? " (within both targets)" : "");
    const std::string text = "# " + script.name + "\n" + FormatInputScript(script.steps);
    if (!s.saveDir.empty()) {
      const fs::path file =
          fs::path(s.saveDir) / (std::to_string(stage) + "-" + std::to_string(cleared) + ".txt");
      if (WriteFileBytes(file.c_str(), text.data(), static_cast<int>(text.size())) == 0) {
        std::printf("    saved as %s\n", file.c_str());
      } else {
        std::fprintf(stderr, "vek-probe: cannot write %s\n", file.c_str());
      }
    } else if (!s.quiet) {
      std::fputs(Indented(text).c_str(), stdout);
    }
  }
  std::printf("stage %d: %zu scripts, %d cleared, %d within both targets\n", stage,
              family.size(), cleared, withinTargets);
  std::fflush(stdout);
  return cleared;
}

// The script, then the script without each one of its throws in turn.
int DropThrows(const Settings& s, const std::vector<ScriptStep>& steps) {
  const int stage = s.firstStage;
  const uint32_t limit = (steps.empty() ? 0 : steps.back().frame) + s.family.frames;
  const PlayOutcome whole = PlayAttempt(s.set, stage, &steps, limit);
  if (!whole.cleared) {
    std::printf("stage %d: the script does not clear (frames=%d)\n", stage, whole.frames);
    return 1;
  }
  std::printf("stage %d: the script clears: %s\n", stage, Figures(whole).c_str());
  const std::vector<ThrowPress> presses = ThrowPresses(steps);
  int stillClears = 0;
  for (size_t k = 0; k < presses.size(); ++k) {
    const std::vector<ScriptStep> without = WithoutPress(steps, presses[k]);
    const PlayOutcome o = PlayAttempt(s.set, stage, &without, limit);
    stillClears += o.cleared;
    std::printf("without throw %zu (frame %u): %s\n", k + 1, presses[k].frame,
                o.cleared ? ("cleared " + Figures(o)).c_str() : "not cleared");
  }
  std::printf("stage %d: %zu throws, %d can be left out\n", stage, presses.size(), stillClears);
  return stillClears == 0 ? 0 : 1;
}

// The route's moves as a script, with a note per move on stderr.
int Route(const Settings& s, const std::vector<RouteMove>& moves) {
  const RouteResult r = PlayRoute(s.set, s.firstStage, moves);
  for (const std::string& note : r.notes) {
    std::fprintf(stderr, "%s\n", note.c_str());
  }
  if (!r.error.empty()) {
    std::fprintf(stderr, "vek-probe: %s\n", r.error.c_str());
  }
  const std::string text = FormatInputScript(r.script);
  if (s.out.empty()) {
    std::fputs(text.c_str(), stdout);
  } else if (WriteFileBytes(s.out.c_str(), text.data(), static_cast<int>(text.size())) != 0) {
    std::fprintf(stderr, "vek-probe: cannot write %s\n", s.out.c_str());
    return 2;
  }
  if (r.outcome.cleared) {
    std::fprintf(stderr, "cleared %s\n", Figures(r.outcome).c_str());
    return 0;
  }
  std::fprintf(stderr, "not cleared frames=%d\n", r.outcome.frames);
  return 1;
}

bool ParseArgs(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quiet") {
      s.quiet = true;
      continue;
    }
    if (arg == "--no-early-stop") {
      s.earlyStop = false;
      continue;
    }
    if (i + 1 >= argc) {
      return false;
    }
    const char* value = argv[++i];
    int n = 0;
    if (arg == "--dir") {
      s.gameDir = value;
    } else if (arg == "--set" && ParseInt(value, n)) {
      s.set = n;
    } else if (arg == "--stage" && ParseStages(value, s.firstStage, s.lastStage)) {
    } else if (arg == "--seeds" && ParseInt(value, n)) {
      s.family.seeds = n;
    } else if (arg == "--first-seed" && ParseInt(value, n)) {
      s.family.firstSeed = static_cast<uint32_t>(n);
    } else if (arg == "--rhythm-step" && ParseInt(value, n) && n >= 1) {
      s.family.rhythmStep = n;
    } else if (arg == "--frames" && ParseInt(value, n) && n >= 1 && n <= 35000) {
      s.family.frames = static_cast<uint32_t>(n);
    } else if (arg == "--save") {
      s.saveDir = value;
    } else if (arg == "--drop-throws") {
      s.dropThrows = value;
    } else if (arg == "--route") {
      s.route = value;
    } else if (arg == "--out") {
      s.out = value;
    } else {
      return false;
    }
  }
  return !s.gameDir.empty() && s.set >= 0 && s.set <= 2 && s.firstStage >= 1 &&
         s.lastStage <= 50 &&
         ((s.dropThrows.empty() && s.route.empty()) || s.firstStage == s.lastStage);
}

// Reads a file and parses it, saying what went wrong.
template <typename T>
bool ReadParsed(const std::string& path,
                bool (*parse)(const std::string&, std::vector<T>&, std::string&),
                std::vector<T>& out) {
  std::string text, error;
  if (!ReadWholeFile(path, text)) {
    std::fprintf(stderr, "vek-probe: cannot read %s\n", path.c_str());
    return false;
  }
  if (!parse(text, out, error)) {
    std::fprintf(stderr, "vek-probe: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (!ParseArgs(argc, argv, s)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  std::vector<ScriptStep> steps;
  std::vector<RouteMove> moves;
  if ((!s.dropThrows.empty() && !ReadParsed(s.dropThrows, ParseInputScript, steps)) ||
      (!s.route.empty() && !ReadParsed(s.route, ParseRoute, moves))) {
    return 2;
  }
  std::error_code ec;
  if (!s.out.empty()) {
    s.out = fs::absolute(s.out, ec).string();
  }
  if (!s.saveDir.empty()) {
    fs::create_directories(s.saveDir, ec);
    s.saveDir = fs::absolute(s.saveDir, ec).string();
  }
  if (!fs::is_directory(fs::path(s.gameDir) / "data" / std::to_string(s.set))) {
    std::fprintf(stderr, "vek-probe: %s has no data/%d folder\n", s.gameDir.c_str(), s.set);
    return 2;
  }
  const std::string gameDir = s.gameDir;
  s.gameDir = fs::absolute(gameDir, ec).string();
  std::string error;
  Scratch scratch;
  if (!scratch.Make(s.gameDir, s.set, {}, error)) {
    std::fprintf(stderr, "vek-probe: %s\n", error.c_str());
    return 2;
  }
  scratch.Enter();
  if (!StartHeadlessVideo(error)) {
    std::fprintf(stderr, "vek-probe: %s\n", error.c_str());
    return 2;
  }
  int status = 0;
  if (!s.route.empty()) {
    status = Route(s, moves);
  } else if (!s.dropThrows.empty()) {
    status = DropThrows(s, steps);
  } else {
    const std::vector<ProbeScript> family = ProbeFamily(s.family);
    for (int stage = s.firstStage; stage <= s.lastStage; ++stage) {
      if (ProbeStage(s, stage, family) > 0) {
        status = 1;
      }
    }
  }
  StopHeadlessVideo();
  return status;
}
