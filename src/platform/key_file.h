// The desktop key file: which keyboard keys and gamepad inputs press each
// console button (and the back key), one "BUTTON = INPUT" line per binding.
// Key names are SDL's, so the video subsystem must be up to read or write it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vek {

constexpr const char* KEY_FILE = "config/keys.txt";
constexpr int PAD_BUTTONS = 32;  // gamepad buttons a key file can name: 0..31
constexpr int PAD_AXES = 8;      // gamepad axes: 0..7

struct Input {
  enum Kind { KEY, PAD_BUTTON, PAD_HAT, PAD_AXIS };
  Kind kind = KEY;
  int code = 0;  // SDL key, pad button or axis number; hat direction bits
  int sign = 0;  // axis direction: -1 or +1
};

struct Binding {
  int line;  // console button 0..18, or LINE_BACK
  Input input;
};

// One input in the key file's words: a key by SDL's name for it (any case),
// "pad button N", "pad hat up|down|left|right", "pad axis N -" or "+".
bool ParseInput(const std::string& text, Input& input);

// The bindings of the default table (platform/keys.h).
std::vector<Binding> DefaultBindings();

// Reads a key file. A bad line is reported to `errors` with its number and
// skipped; the rest applies. false when the file cannot be read.
bool ReadKeyFile(const char* path, std::vector<Binding>& bindings, FILE* errors);
// Writes the default key file with an explanation of its format; 0 or -1.
int WriteDefaultKeyFile(const char* path);
// The bindings of the key file at path; the defaults when there is none, in
// which case the default file is written there for the player to edit.
std::vector<Binding> LoadBindings(const char* path, FILE* errors);

}  // namespace vek
