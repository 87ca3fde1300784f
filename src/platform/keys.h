// The default keyboard and gamepad inputs of every console button: the one
// table that the desktop key file's defaults, the prompts printed into the
// pictures and the README's controls table are made from. Plain data, no SDL,
// so that the picture generator can include it too.
#pragma once

#include <string>

#include "core/input.h"

namespace vek {

// The key-file line of the back key: not a console button but the desktop's
// Escape, which pauses in a stage, goes back in the menus and moves the
// title's cursor to Quit.
constexpr int LINE_BACK = CONSOLE_BUTTONS;
constexpr int KEY_LINES = CONSOLE_BUTTONS + 1;

inline const char* LineName(int line) {
  if (line >= 0 && line < CONSOLE_BUTTONS) {
    return BUTTON_NAMES[line];
  }
  return line == LINE_BACK ? "BACK" : "";
}

// One default input of a line, in the key file's words: a key by SDL's name
// for it ("z", "return", "[+]"), or "pad button N", "pad hat DIR",
// "pad axis N -" / "pad axis N +". Keys carry the label a player reads on
// the keycap; `prompt` marks the ones the on-screen prompts name.
struct DefaultInput {
  int line;
  const char* input;
  const char* label;  // nullptr for gamepad inputs
  bool prompt;
};

inline constexpr DefaultInput DEFAULT_INPUTS[] = {
    {BUTTON_UP, "up", "UP", true},
    {BUTTON_UP, "pad hat up", nullptr, false},
    {BUTTON_UP, "pad axis 1 -", nullptr, false},
    {BUTTON_DOWN, "down", "DOWN", true},
    {BUTTON_DOWN, "pad hat down", nullptr, false},
    {BUTTON_DOWN, "pad axis 1 +", nullptr, false},
    {BUTTON_LEFT, "left", "LEFT", true},
    {BUTTON_LEFT, "pad hat left", nullptr, false},
    {BUTTON_LEFT, "pad axis 0 -", nullptr, false},
    {BUTTON_RIGHT, "right", "RIGHT", true},
    {BUTTON_RIGHT, "pad hat right", nullptr, false},
    {BUTTON_RIGHT, "pad axis 0 +", nullptr, false},
    {BUTTON_B, "z", "Z", true},
    {BUTTON_B, "return", "ENTER", true},
    {BUTTON_B, "space", "SPACE", false},
    {BUTTON_B, "enter", "KEYPAD ENTER", false},
    {BUTTON_B, "pad button 0", nullptr, false},
    {BUTTON_Y, "x", "X", true},
    {BUTTON_Y, "backspace", "BACKSPACE", false},
    {BUTTON_Y, "pad button 1", nullptr, false},
    {BUTTON_X, "c", "C", true},
    {BUTTON_X, "pad button 2", nullptr, false},
    {BUTTON_A, "v", "V", true},
    {BUTTON_A, "pad button 3", nullptr, false},
    {BUTTON_START, "e", "E", true},
    {BUTTON_START, "pad button 4", nullptr, false},
    {BUTTON_SELECT, "tab", "TAB", true},
    {BUTTON_SELECT, "pad button 5", nullptr, false},
    {BUTTON_L, "q", "Q", true},
    {BUTTON_L, "pad button 6", nullptr, false},
    {BUTTON_R, "w", "W", true},
    {BUTTON_R, "pad button 7", nullptr, false},
    {BUTTON_VOLUP, "=", "=", true},
    {BUTTON_VOLUP, "+", "+", false},
    {BUTTON_VOLUP, "[+]", "KEYPAD +", false},
    {BUTTON_VOLDOWN, "-", "-", true},
    {BUTTON_VOLDOWN, "[-]", "KEYPAD -", false},
    {BUTTON_CLICK, "s", "S", true},
    {LINE_BACK, "escape", "ESC", true},
};

// What a prompt calls a line's keys: the prompt labels joined by " / ",
// e.g. "Z / ENTER".
inline std::string KeyPrompt(int line) {
  std::string text;
  for (const DefaultInput& d : DEFAULT_INPUTS) {
    if (d.line == line && d.prompt && d.label != nullptr) {
      text += (text.empty() ? "" : " / ") + std::string(d.label);
    }
  }
  return text;
}

}  // namespace vek
