/*
 * Tells whether a console button is held, from the keyboard or from joystick 0. Pump has to run
 * before the Held queries, since draining SDL's events is what refreshes the key and joystick
 * state they read. Held tries the quit combination, then the key table, then the joystick, and the
 * first match wins. Only the quit request is remembered between calls.
 */
#include "core/desktop_input.h"

#include <SDL.h>

namespace vek {

namespace {

struct KeyBinding {
  SDLKey key;
  int button;
};

constexpr KeyBinding KEYS[] = {
    {SDLK_UP, BUTTON_UP},         {SDLK_DOWN, BUTTON_DOWN},      {SDLK_LEFT, BUTTON_LEFT},
    {SDLK_RIGHT, BUTTON_RIGHT},   {SDLK_z, BUTTON_B},            {SDLK_x, BUTTON_Y},
    {SDLK_c, BUTTON_X},           {SDLK_v, BUTTON_A},            {SDLK_q, BUTTON_L},
    {SDLK_w, BUTTON_R},           {SDLK_RETURN, BUTTON_START},   {SDLK_KP_ENTER, BUTTON_START},
    {SDLK_TAB, BUTTON_SELECT},    {SDLK_BACKSPACE, BUTTON_SELECT},
    {SDLK_PLUS, BUTTON_VOLUP},    {SDLK_EQUALS, BUTTON_VOLUP},   {SDLK_KP_PLUS, BUTTON_VOLUP},
    {SDLK_MINUS, BUTTON_VOLDOWN}, {SDLK_KP_MINUS, BUTTON_VOLDOWN},
    {SDLK_s, BUTTON_CLICK},
};

// A small gamepad's buttons 0..7 in order.
constexpr int PAD_BUTTONS[] = {BUTTON_B,     BUTTON_Y,      BUTTON_X, BUTTON_A,
                               BUTTON_START, BUTTON_SELECT, BUTTON_L, BUTTON_R};

// About half of an axis's range of 32767, so a stick resting slightly off centre presses nothing.
constexpr Sint16 AXIS_DEAD_ZONE = 16000;

// A missing hat or axis reads as centred. Hat and stick both count, and a diagonal holds two
// directions, since the hat sets two bits.
bool PadDirection(SDL_Joystick* pad, int button) {
  Uint8 hat = SDL_JoystickNumHats(pad) > 0 ? SDL_JoystickGetHat(pad, 0) : SDL_HAT_CENTERED;
  Sint16 ax = SDL_JoystickNumAxes(pad) > 0 ? SDL_JoystickGetAxis(pad, 0) : 0;
  Sint16 ay = SDL_JoystickNumAxes(pad) > 1 ? SDL_JoystickGetAxis(pad, 1) : 0;
  switch (button) {
    case BUTTON_UP: return (hat & SDL_HAT_UP) != 0 || ay < -AXIS_DEAD_ZONE;
    case BUTTON_DOWN: return (hat & SDL_HAT_DOWN) != 0 || ay > AXIS_DEAD_ZONE;
    case BUTTON_LEFT: return (hat & SDL_HAT_LEFT) != 0 || ax < -AXIS_DEAD_ZONE;
    case BUTTON_RIGHT: return (hat & SDL_HAT_RIGHT) != 0 || ax > AXIS_DEAD_ZONE;
    default: return false;
  }
}

bool JoystickHeld(int button) {
  SDL_Joystick* pad = static_cast<SDL_Joystick*>(JoystickHandle());
  if (pad == nullptr) {
    return false;
  }
  const int count = SDL_JoystickNumButtons(pad);
  // Such a pad is asked by the console's own button number, so its hat and axes are not consulted.
  if (count >= CONSOLE_BUTTONS) {
    return SDL_JoystickGetButton(pad, button) != 0;
  }
  if (PadDirection(pad, button)) {
    return true;
  }
  for (int i = 0; i < 8 && i < count; ++i) {
    if (PAD_BUTTONS[i] == button && SDL_JoystickGetButton(pad, i) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

void DesktopButtons::Pump() {
  // Take every queued event so that a window-close request is never lost
  // behind a flood of mouse motion; button state is refreshed by the pump.
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      quitRequested_ = true;
    }
  }
}

bool DesktopButtons::Held(int button) {
  const Uint8* keys = SDL_GetKeyState(nullptr);
  // quitRequested_ is never cleared, so after a close request the three buttons read as held on
  // every later query. Other buttons still go through the normal lookup.
  if (keys[SDLK_ESCAPE] || quitRequested_) {
    if (button == BUTTON_START || button == BUTTON_L || button == BUTTON_R) {
      return true;
    }
  }
  for (const KeyBinding& k : KEYS) {
    // Several keys may share a button, so the scan goes on past a binding whose key is up.
    if (k.button == button && keys[k.key] != 0) {
      return true;
    }
  }
  return JoystickHeld(button);
}

}  // namespace vek
