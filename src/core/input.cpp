/*
 * Turns the state of one button source into per-frame arrays that hold for the whole frame.
 * PumpButtons lets the source take in new events; ReadInput then samples it, folds diagonals into
 * directions, masks consumed buttons and finds presses by comparison with the previous sample. The
 * queries only read these results, so their answers change at the next ReadInput, not between.
 * Key-map queries first turn a role into a button number through ConfigBlock.
 */
#include "core/input.h"

#include <SDL.h>

#include <cstring>

#include "core/bounds.h"
#include "core/config.h"

namespace vek {

int32_t buttonHeld[BUTTON_SLOTS];
int32_t buttonPrev[BUTTON_SLOTS];
int32_t buttonPressed[BUTTON_SLOTS];

namespace {
ButtonSource* buttonSource = nullptr;
SDL_Joystick* joystick = nullptr;
int32_t backPrev = 0;
int32_t backPressed = 0;
bool consumed[BUTTON_SLOTS];
}  // namespace

void SetButtonSource(ButtonSource* source) { buttonSource = source; }

void PumpButtons() {
  if (buttonSource != nullptr) {
    buttonSource->Pump();
  }
}

// The installed source is kept. With the previous sample cleared, a button already down at the
// first ReadInput counts as pressed.
void InitInput() {
  std::memset(buttonHeld, 0, sizeof buttonHeld);
  std::memset(buttonPrev, 0, sizeof buttonPrev);
  std::memset(buttonPressed, 0, sizeof buttonPressed);
  backPrev = 0;
  backPressed = 0;
  std::memset(consumed, 0, sizeof consumed);
  OpenJoystick();
}

// Returns 1 once the joystick subsystem is up, even when no joystick is attached; JoystickHandle
// then gives nullptr.
int OpenJoystick() {
  joystick = nullptr;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
    return 0;
  }
  if (SDL_NumJoysticks() > 0) {
    joystick = SDL_JoystickOpen(0);
    SDL_JoystickEventState(SDL_ENABLE);
  }
  return 1;
}

void CloseJoystick() {
  if (joystick != nullptr && SDL_JoystickOpened(0)) {
    SDL_JoystickClose(joystick);
  }
  joystick = nullptr;
}

void* JoystickHandle() { return joystick; }

void ReadInput() {
  bool up = false, down = false, left = false, right = false;
  bool other[BUTTON_SLOTS] = {};
  if (buttonSource != nullptr) {
    for (int b = 0; b < CONSOLE_BUTTONS; ++b) {
      if (!buttonSource->Held(b)) {
        continue;
      }
      switch (b) {
        case BUTTON_UP: up = true; break;
        case BUTTON_DOWN: down = true; break;
        case BUTTON_LEFT: left = true; break;
        case BUTTON_RIGHT: right = true; break;
        case BUTTON_UPLEFT: up = left = true; break;
        case BUTTON_UPRIGHT: up = right = true; break;
        case BUTTON_DOWNLEFT: down = left = true; break;
        case BUTTON_DOWNRIGHT: down = right = true; break;
        default: other[b] = true; break;
      }
    }
  }
  // Diagonal entries stay 0: a diagonal is reported through its two directions.
  for (int b = 0; b < BUTTON_SLOTS; ++b) {
    buttonHeld[b] = other[b] ? 1 : 0;
  }
  buttonHeld[BUTTON_UP] = up;
  buttonHeld[BUTTON_DOWN] = down;
  buttonHeld[BUTTON_LEFT] = left;
  buttonHeld[BUTTON_RIGHT] = right;
  // Masking must come before the press detection below. For a consumed button, raw samples 1, 1,
  // 0, 1 give held 0, 0, 0, 1: the mask lasts through the first up sample, and only the fourth
  // counts as a press.
  for (int b = 0; b < BUTTON_SLOTS; ++b) {
    if (consumed[b]) {
      consumed[b] = buttonHeld[b] != 0;
      buttonHeld[b] = 0;
    }
  }
  for (int b = 0; b < BUTTON_SLOTS; ++b) {
    buttonPressed[b] = (buttonPrev[b] == 0 && buttonHeld[b] != 0) ? 1 : 0;
    buttonPrev[b] = buttonHeld[b];
  }
  // The back key has no array entry, so it keeps its own previous state and ConsumePress cannot
  // mask it.
  const int32_t back = buttonSource != nullptr && buttonSource->BackHeld() ? 1 : 0;
  backPressed = backPrev == 0 && back != 0 ? 1 : 0;
  backPrev = back;
}

int IsHeld(long long button) { return ReadAt(buttonHeld, button) == 1 ? 1 : 0; }

int IsPressed(long long button) { return ReadAt(buttonPressed, button) == 1 ? 1 : 0; }

int DecidePressed() { return IsPressed(BUTTON_B); }

int CancelPressed() { return IsPressed(BUTTON_Y) != 0 || backPressed != 0 ? 1 : 0; }

int BackPressed() { return backPressed; }

void ConsumePress(long long button) {
  if (button >= 0 && button < BUTTON_SLOTS) {
    consumed[button] = true;
  }
}

// The -1 for an unknown role can go straight to IsHeld or IsPressed, which answer 0 for it.
int32_t KeyButton(int role) {
  // Key-map words 0..11 only; a hand-edited word outside 0..19 names no button.
  if (role < 0 || role > 11) {
    return -1;
  }
  return ConfigBlock[role];
}

int KeyHeld(int role) { return IsHeld(KeyButton(role)); }

int KeyPressed(int role) { return IsPressed(KeyButton(role)); }

}  // namespace vek
