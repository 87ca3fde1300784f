// The keys a page receives, by the names SDL 1.2 gives them on the desktop,
// so that one key file reads the same in both. The browser's SDL names no
// key itself, and its key codes are not SDL 1.2's numbers: the constants
// below are its own (SDL 1.2's names for them, through its compatibility
// header). Natively the same table checks that every name is SDL's.
#pragma once

#include <SDL.h>

namespace vek {

struct BrowserKey {
  const char* name;
  int code;
};

inline constexpr BrowserKey BROWSER_KEYS[] = {
    {"backspace", SDLK_BACKSPACE}, {"tab", SDLK_TAB}, {"return", SDLK_RETURN},
    {"pause", SDLK_PAUSE}, {"escape", SDLK_ESCAPE}, {"space", SDLK_SPACE},
    {"'", SDLK_QUOTE}, {"+", SDLK_PLUS}, {",", SDLK_COMMA}, {"-", SDLK_MINUS},
    {".", SDLK_PERIOD}, {"/", SDLK_SLASH}, {"0", SDLK_0}, {"1", SDLK_1}, {"2", SDLK_2},
    {"3", SDLK_3}, {"4", SDLK_4}, {"5", SDLK_5}, {"6", SDLK_6}, {"7", SDLK_7}, {"8", SDLK_8},
    {"9", SDLK_9}, {";", SDLK_SEMICOLON}, {"=", SDLK_EQUALS}, {"[", SDLK_LEFTBRACKET},
    {"\\", SDLK_BACKSLASH}, {"]", SDLK_RIGHTBRACKET}, {"`", SDLK_BACKQUOTE},
    {"a", SDLK_a}, {"b", SDLK_b}, {"c", SDLK_c}, {"d", SDLK_d}, {"e", SDLK_e}, {"f", SDLK_f},
    {"g", SDLK_g}, {"h", SDLK_h}, {"i", SDLK_i}, {"j", SDLK_j}, {"k", SDLK_k}, {"l", SDLK_l},
    {"m", SDLK_m}, {"n", SDLK_n}, {"o", SDLK_o}, {"p", SDLK_p}, {"q", SDLK_q}, {"r", SDLK_r},
    {"s", SDLK_s}, {"t", SDLK_t}, {"u", SDLK_u}, {"v", SDLK_v}, {"w", SDLK_w}, {"x", SDLK_x},
    {"y", SDLK_y}, {"z", SDLK_z}, {"delete", SDLK_DELETE},
    {"[0]", SDLK_KP0}, {"[1]", SDLK_KP1}, {"[2]", SDLK_KP2}, {"[3]", SDLK_KP3},
    {"[4]", SDLK_KP4}, {"[5]", SDLK_KP5}, {"[6]", SDLK_KP6}, {"[7]", SDLK_KP7},
    {"[8]", SDLK_KP8}, {"[9]", SDLK_KP9}, {"[.]", SDLK_KP_PERIOD}, {"[/]", SDLK_KP_DIVIDE},
    {"[*]", SDLK_KP_MULTIPLY}, {"[-]", SDLK_KP_MINUS}, {"[+]", SDLK_KP_PLUS},
    {"up", SDLK_UP}, {"down", SDLK_DOWN}, {"right", SDLK_RIGHT}, {"left", SDLK_LEFT},
    {"insert", SDLK_INSERT}, {"home", SDLK_HOME}, {"end", SDLK_END},
    {"page up", SDLK_PAGEUP}, {"page down", SDLK_PAGEDOWN},
    {"f1", SDLK_F1}, {"f2", SDLK_F2}, {"f3", SDLK_F3}, {"f4", SDLK_F4}, {"f5", SDLK_F5},
    {"f6", SDLK_F6}, {"f7", SDLK_F7}, {"f8", SDLK_F8}, {"f9", SDLK_F9}, {"f10", SDLK_F10},
    {"f11", SDLK_F11}, {"f12", SDLK_F12}, {"numlock", SDLK_NUMLOCK}, {"caps lock", SDLK_CAPSLOCK},
    {"right shift", SDLK_RSHIFT}, {"left shift", SDLK_LSHIFT}, {"right ctrl", SDLK_RCTRL},
    {"left ctrl", SDLK_LCTRL}, {"right alt", SDLK_RALT}, {"left alt", SDLK_LALT},
    {"left meta", SDLK_LMETA}, {"print screen", SDLK_PRINT},
    // The keypad's Enter arrives as Return in a page, but its name stays
    // valid, so that a key file naming it reads without complaint.
    {"enter", SDLK_KP_ENTER},
};

}  // namespace vek
