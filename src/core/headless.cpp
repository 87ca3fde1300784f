/*
 * Runs the game from the command line with no real display or sound and no real waiting.
 * RunHeadless turns the arguments into options and the input file into steps, installs a virtual
 * clock, a scripted button source and a frame hook, then hands control to GameMain. From there the
 * hook, called at the end of each WaitFrame, saves the screenshots and ends the process at the
 * requested frame or on a stop signal. Bad arguments or files end the run with status 2 before the
 * game starts.
 */
#include "core/headless.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/frame.h"
#include "core/image.h"
#include "core/runtime.h"
#include "core/stop_signal.h"
#include "core/trace.h"

namespace vek {

namespace {

const char* USAGE =
    "usage: vek-headless [--dir DIR] [--input FILE] [--frames N] [--shot N:FILE.bmp]... "
    "[--trace FILE]";

// Digits only, so signs and spaces are refused. The limit of ten digits keeps the sum well inside
// 64 bits before the range test: 4294967295 passes, 4294967296 does not. A refused number may
// still have changed `value`.
bool ParseCount(const std::string& text, long long& value) {
  if (text.empty() || text.size() > 10) {
    return false;
  }
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    value = value * 10 + (c - '0');
  }
  return value <= 0xFFFFFFFFLL;
}

// Runner state reached from the frame hook.
HeadlessOptions* runOptions = nullptr;

// Stops like a power cut: nothing more runs or is written.
void CutAt(uint32_t frame) {
  TraceFlush();
  std::printf("frames %u\n", frame);
  std::fflush(stdout);
}

void OnFrameEnd(uint32_t frame) {
  // Shots come before the cut, so a shot of the last frame is still saved.
  for (const auto& shot : runOptions->shots) {
    if (shot.first == frame && screen != nullptr) {
      SDL_SaveBMP(screen, shot.second.c_str());
    }
  }
  if (runOptions->frames >= 0 && frame == static_cast<uint64_t>(runOptions->frames)) {
    CutAt(frame);
    // _exit runs no exit handlers or destructors and flushes no stdio buffers, which is why CutAt
    // flushes first.
    _exit(0);
  }
  // SIGTERM or SIGINT: the same cut, and the process ends by that signal.
  if (StopSignal() != 0) {
    CutAt(frame);
    EndBySignal(StopSignal());
  }
}

}  // namespace

int ButtonByName(const std::string& name) {
  for (int b = 0; b < CONSOLE_BUTTONS; ++b) {
    if (name == BUTTON_NAMES[b]) {
      return b;
    }
  }
  return -1;
}

// Names come in button number order. A step with no buttons gives just its frame number, which
// ParseInputScript reads back as releasing everything.
std::string FormatInputScript(const std::vector<ScriptStep>& steps) {
  std::string text;
  for (const ScriptStep& step : steps) {
    text += std::to_string(step.frame);
    for (int b = 0; b < CONSOLE_BUTTONS; ++b) {
      if ((step.buttons >> b & 1u) != 0) {
        text += ' ';
        text += BUTTON_NAMES[b];
      }
    }
    text += '\n';
  }
  return text;
}

std::vector<TextLine> WordsByLine(const std::string& text) {
  std::vector<TextLine> lines;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines are dropped, so error messages give the line as an editor shows
    // it.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) {
      line.erase(hash);
    }
    std::istringstream words(line);
    TextLine t{number, {}};
    for (std::string word; words >> word;) {
      t.words.push_back(word);
    }
    if (!t.words.empty()) {
      lines.push_back(std::move(t));
    }
  }
  return lines;
}

bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& steps,
                      std::string& error) {
  steps.clear();
  for (const TextLine& line : WordsByLine(text)) {
    const std::string lineNo = std::to_string(line.number);
    const std::string& first = line.words[0];
    long long frame = 0;
    if (!ParseCount(first, frame)) {
      error = "line " + lineNo + ": '" + first + "' is not a frame number";
      return false;
    }
    // Frames must strictly rise, because Apply walks the steps once in order. On an error `steps`
    // keeps the lines read so far.
    if (!steps.empty() && frame <= steps.back().frame) {
      error = "line " + lineNo + ": frame " + first + " does not come after frame " +
              std::to_string(steps.back().frame);
      return false;
    }
    ScriptStep step{static_cast<uint32_t>(frame), 0};
    for (size_t i = 1; i < line.words.size(); ++i) {
      const int b = ButtonByName(line.words[i]);
      if (b < 0) {
        error = "line " + lineNo + ": unknown button '" + line.words[i] + "'";
        return false;
      }
      step.buttons |= 1u << b;
    }
    steps.push_back(step);
  }
  return true;
}

ScriptButtons::ScriptButtons(std::vector<ScriptStep> steps) : steps_(std::move(steps)) { Apply(); }

// Takes every step that is due, the last one winning. With steps at frames 0 and 3, the
// constructor applies the first, pumps 1 and 2 change nothing, and pump 3 applies the second.
void ScriptButtons::Apply() {
  while (next_ < steps_.size() && steps_[next_].frame <= pumps_) {
    held_ = steps_[next_].buttons;
    ++next_;
  }
}

void ScriptButtons::Pump() {
  ++pumps_;
  Apply();
}

bool ScriptButtons::Held(int button) {
  // The range test must come first: shifting by a negative or too large count is undefined.
  return button >= 0 && button < CONSOLE_BUTTONS && ((held_ >> button) & 1u) != 0;
}

bool ParseHeadlessArgs(int argc, char** argv, HeadlessOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so a lone last argument is reported here even if its name is
    // unknown.
    if (i + 1 >= argc) {
      error = "option " + arg + " needs a value\n" + USAGE;
      return false;
    }
    const std::string value = argv[++i];
    if (arg == "--dir") {
      options.dir = value;
    } else if (arg == "--input") {
      options.input = value;
    } else if (arg == "--trace") {
      options.trace = value;
    } else if (arg == "--frames") {
      if (!ParseCount(value, options.frames)) {
        error = "--frames needs a frame count, not '" + value + "'";
        return false;
      }
    } else if (arg == "--shot") {
      const size_t colon = value.find(':');
      long long frame = 0;
      // The first colon splits: 60:a:b.bmp means frame 60 and file a:b.bmp.
      if (colon == std::string::npos || !ParseCount(value.substr(0, colon), frame) ||
          colon + 1 == value.size()) {
        error = "--shot needs N:FILE.bmp, not '" + value + "'";
        return false;
      }
      options.shots.emplace_back(static_cast<uint32_t>(frame), value.substr(colon + 1));
    } else {
      error = "unknown option " + arg + "\n" + USAGE;
      return false;
    }
  }
  return true;
}

int RunHeadless(int argc, char** argv) {
  // Static, like the clock and buttons below, because pointers to them stay installed after this
  // function returns.
  static HeadlessOptions options;
  std::string error;
  if (!ParseHeadlessArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "vek-headless: %s\n", error.c_str());
    return 2;
  }
  std::vector<ScriptStep> steps;
  if (!options.input.empty()) {
    std::ifstream in(options.input);
    if (!in) {
      std::fprintf(stderr, "vek-headless: cannot read input file %s\n", options.input.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!ParseInputScript(text.str(), steps, error)) {
      std::fprintf(stderr, "vek-headless: %s: %s\n", options.input.c_str(), error.c_str());
      return 2;
    }
  }
  // Input and trace are opened before the folder change, so their relative paths start from the
  // caller's folder; shot paths are resolved later, when saved.
  if (!options.trace.empty() && !TraceOpen(options.trace.c_str())) {
    std::fprintf(stderr, "vek-headless: cannot write trace file %s\n", options.trace.c_str());
    return 2;
  }
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) {
    std::fprintf(stderr, "vek-headless: cannot enter folder %s\n", options.dir.c_str());
    return 2;
  }
  // Set before GameMain because SDL reads these when it starts up; the 1 replaces values already
  // in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  CatchStopSignals();

  static VirtualClock clock;
  static ScriptButtons buttons(std::move(steps));
  SetClock(&clock);
  SetButtonSource(&buttons);
  // Must precede the hook, which uses the pointer unchecked.
  runOptions = &options;
  SetFrameHook(OnFrameEnd);
  // A cut run that takes no screenshots shows nothing: it plays without drawing.
  SetDrawing(options.frames < 0 || !options.shots.empty());

  const int status = GameMain();
  // Reached only when GameMain returns by itself; a cut run prints its frame count in CutAt
  // instead.
  TraceClose();
  std::printf("frames %u\n", frameCount);
  std::fflush(stdout);
  return status;
}

}  // namespace vek
