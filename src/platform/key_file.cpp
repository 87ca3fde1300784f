#include "platform/key_file.h"

#include <SDL.h>

#include <cctype>
#include <sstream>

#include "core/files.h"
#include "platform/keys.h"
#include "platform/text_file.h"

namespace vek {

namespace {

const char* KEY_FILE_HEAD =
    "# Which keys and gamepad inputs press the game's buttons: one binding a line,\n"
    "#   BUTTON = INPUT\n"
    "# A button can have several lines; a button without a line is never pressed.\n"
    "# Delete this file to get the defaults back.\n"
    "#\n"
    "# BUTTON: UP DOWN LEFT RIGHT (UPLEFT UPRIGHT DOWNLEFT DOWNRIGHT) START SELECT\n"
    "#   L R A B X Y VOLUP VOLDOWN CLICK, and BACK: pauses a stage, goes back in the\n"
    "#   menus, moves the title's cursor to Quit. B jumps and confirms, Y throws and\n"
    "#   goes back, X pauses; START+L+R held together quits from anywhere.\n"
    "# INPUT: a keyboard key by its SDL name (a, z, 1, return, space, backspace, tab,\n"
    "#   escape, up, left shift, f1, [+] for the keypad's plus, enter for the\n"
    "#   keypad's enter ...), or a gamepad input: pad button N (0..31),\n"
    "#   pad hat up|down|left|right, pad axis N - or pad axis N + (N 0..7).\n"
    "# A joystick with 19 or more buttons uses the console's own numbering instead\n"
    "# of the pad lines. F11 and Alt+Enter switch between window and fullscreen.\n";

std::string Lower(std::string s) {
  for (char& c : s) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return s;
}

// A number 0..limit-1 made of digits only.
bool ParseIndex(const std::string& text, int limit, int& value) {
  value = vek::ParseIndex(text, limit);
  return value >= 0;
}

bool ParsePadInput(const std::vector<std::string>& words, Input& input) {
  if (words.size() == 3 && words[1] == "button") {
    input.kind = Input::PAD_BUTTON;
    return ParseIndex(words[2], PAD_BUTTONS, input.code);
  }
  if (words.size() == 3 && words[1] == "hat") {
    static const struct {
      const char* name;
      int bits;
    } DIRECTIONS[] = {{"up", SDL_HAT_UP}, {"down", SDL_HAT_DOWN}, {"left", SDL_HAT_LEFT},
                      {"right", SDL_HAT_RIGHT}};
    for (const auto& d : DIRECTIONS) {
      if (words[2] == d.name) {
        input.kind = Input::PAD_HAT;
        input.code = d.bits;
        return true;
      }
    }
    return false;
  }
  if (words.size() == 4 && words[1] == "axis" && (words[3] == "-" || words[3] == "+")) {
    input.kind = Input::PAD_AXIS;
    input.sign = words[3] == "-" ? -1 : 1;
    return ParseIndex(words[2], PAD_AXES, input.code);
  }
  return false;
}

// The line a button name stands for, or -1.
int LineByName(const std::string& name) {
  for (int line = 0; line < KEY_LINES; ++line) {
    if (name == LineName(line)) {
      return line;
    }
  }
  return -1;
}

}  // namespace

bool ParseInput(const std::string& text, Input& input) {
  const std::string name = Lower(TrimBlanks(text));
  std::istringstream split(name);
  std::vector<std::string> words;
  for (std::string w; split >> w;) {
    words.push_back(w);
  }
  if (!words.empty() && words[0] == "pad") {
    return ParsePadInput(words, input);
  }
  if (name.empty()) {
    return false;
  }
  for (int key = SDLK_FIRST + 1; key < SDLK_LAST; ++key) {
    const char* keyName = SDL_GetKeyName(static_cast<SDLKey>(key));
    if (keyName != nullptr && name == keyName && name != "unknown key") {
      input.kind = Input::KEY;
      input.code = key;
      return true;
    }
  }
  return false;
}

std::vector<Binding> DefaultBindings() {
  std::vector<Binding> bindings;
  for (const DefaultInput& d : DEFAULT_INPUTS) {
    Binding b{d.line, Input{}};
    if (ParseInput(d.input, b.input)) {
      bindings.push_back(b);
    }
  }
  return bindings;
}

bool ReadKeyFile(const char* path, std::vector<Binding>& bindings, FILE* errors) {
  std::vector<Binding> read;
  const bool ok = ForEachLine(path, [&](int number, const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos) {
      std::fprintf(errors, "vek: %s:%d: ignored, expected BUTTON = INPUT\n", path, number);
      return;
    }
    const std::string name = TrimBlanks(text.substr(0, eq));
    Binding b{LineByName(name), Input{}};
    if (b.line < 0) {
      std::fprintf(errors, "vek: %s:%d: ignored, no button called '%s'\n", path, number,
                   name.c_str());
      return;
    }
    const std::string input = TrimBlanks(text.substr(eq + 1));
    if (!ParseInput(input, b.input)) {
      std::fprintf(errors, "vek: %s:%d: ignored, no key or gamepad input called '%s'\n", path,
                   number, input.c_str());
      return;
    }
    read.push_back(b);
  });
  if (ok) {
    bindings = read;
  }
  return ok;
}

int WriteDefaultKeyFile(const char* path) {
  std::string text = KEY_FILE_HEAD;
  int lastLine = -1;
  for (const DefaultInput& d : DEFAULT_INPUTS) {
    if (d.line != lastLine) {
      text += "\n";
      lastLine = d.line;
    }
    text += std::string(LineName(d.line)) + " = " + d.input + "\n";
  }
  return WriteFileBytes(path, text.data(), static_cast<int>(text.size()));
}

std::vector<Binding> LoadBindings(const char* path, FILE* errors) {
  std::vector<Binding> bindings;
  if (ReadKeyFile(path, bindings, errors)) {
    return bindings;
  }
  WriteDefaultKeyFile(path);
  return DefaultBindings();
}

}  // namespace vek
