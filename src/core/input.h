// Buttons: sampled once per frame into held / previous / pressed arrays, asked
// about by button number or through the key map in the ConfigBlock.
#pragma once

#include <cstdint>

namespace vek {

enum Button : int {
  BUTTON_UP = 0,
  BUTTON_UPLEFT = 1,
  BUTTON_LEFT = 2,
  BUTTON_DOWNLEFT = 3,
  BUTTON_DOWN = 4,
  BUTTON_DOWNRIGHT = 5,
  BUTTON_RIGHT = 6,
  BUTTON_UPRIGHT = 7,
  BUTTON_START = 8,
  BUTTON_SELECT = 9,
  BUTTON_L = 10,
  BUTTON_R = 11,
  BUTTON_A = 12,
  BUTTON_B = 13,
  BUTTON_X = 14,
  BUTTON_Y = 15,
  BUTTON_VOLUP = 16,
  BUTTON_VOLDOWN = 17,
  BUTTON_CLICK = 18,
};

constexpr int CONSOLE_BUTTONS = 19;  // buttons a source reports: 0..18
constexpr int BUTTON_SLOTS = 20;     // array entries; entry 19 is always 0

// The buttons' names, as input scripts and the desktop key file write them.
inline constexpr const char* BUTTON_NAMES[CONSOLE_BUTTONS] = {
    "UP", "UPLEFT", "LEFT", "DOWNLEFT", "DOWN", "DOWNRIGHT", "RIGHT", "UPRIGHT", "START", "SELECT",
    "L",  "R",      "A",    "B",        "X",    "Y",         "VOLUP", "VOLDOWN", "CLICK"};

extern int32_t buttonHeld[BUTTON_SLOTS];
extern int32_t buttonPrev[BUTTON_SLOTS];
extern int32_t buttonPressed[BUTTON_SLOTS];

// Where the raw console buttons come from (the second seam). Pump() is called
// once per frame by WaitFrame; Held() reports the state as of the last pump.
// BackHeld() is a machine's own back key (the desktop's Escape), which the
// console does not have.
class ButtonSource {
 public:
  virtual ~ButtonSource() = default;
  virtual void Pump() = 0;
  virtual bool Held(int button) = 0;  // button 0..18, diagonals included
  virtual bool BackHeld() { return false; }
};

// Installs the source ReadInput samples; nullptr means no buttons at all.
void SetButtonSource(ButtonSource* source);
void PumpButtons();

void InitInput();
int OpenJoystick();
void CloseJoystick();
// The open joystick 0 (an SDL_Joystick*), or nullptr.
void* JoystickHandle();
void ReadInput();

// Any number outside 0..19 is a button that is never held or pressed.
int IsHeld(long long button);
int IsPressed(long long button);
int DecidePressed();
// Y, or the back key, went down this frame: the menus' back button.
int CancelPressed();
// The back key went down this frame: it also pauses a stage and moves the
// title's cursor to Quit.
int BackPressed();
// The press of `button` is used up: from the next sample on the button counts
// as up until the source releases it, so a press that closed a menu does not
// also act in the scene behind it.
void ConsumePress(long long button);

// The button that plays a key-map role (ConfigBlock words 0..11).
int32_t KeyButton(int role);
int KeyHeld(int role);
int KeyPressed(int role);

}  // namespace vek
