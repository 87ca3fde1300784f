/*
 * Tracks keyboard and joystick 0 state from SDL events and answers which console buttons are down.
 * Pump passes each event to Handle, which updates the stored state, then latches every line that
 * state holds down. Held and BackHeld combine those latches with the current state through
 * LineDown, which checks the bindings from the key file. Bindings and the pad's button count are
 * taken once, at the first pump, so the joystick has to be open by then.
 */
#include <cstdio>
#include <cstring>

#include "platform/desktop_buttons.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/presenter.h"

namespace vek {

namespace {

// Exclusive on both sides: a reading of 16000 still counts as centred, 16001 as pushed.
constexpr Sint16 AXIS_DEAD_ZONE = 16000;

}  // namespace

DesktopButtons::DesktopButtons(std::string keyFile) : keyFile_(std::move(keyFile)) {}

void DesktopButtons::Pump() {
  if (!loaded_) {
    bindings_ = LoadBindings(keyFile_.c_str(), stderr);
    loaded_ = true;
    SDL_Joystick* pad = static_cast<SDL_Joystick*>(JoystickHandle());
    padButtonCount_ = pad != nullptr ? SDL_JoystickNumButtons(pad) : 0;
  }
  std::memset(latched_, 0, sizeof latched_);
  // Every queued event is taken, so that a window-close request is never lost
  // behind a flood of mouse motion, and every press is seen.
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    Handle(event);
    // Checked after every event, not once at the end: a key going down and up in one pump sets its
    // latch at the first event, and the second cannot clear it.
    for (int line = 0; line < KEY_LINES; ++line) {
      latched_[line] = latched_[line] || LineDown(line);
    }
  }
}

void DesktopButtons::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDLKey key = event.key.keysym.sym;
      // Returning before the key is recorded keeps these presses from reaching the bindings, so
      // Alt+Enter does not also act as Enter.
      if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) {
        ToggleFullscreen();
        return;
      }
      if (key > SDLK_FIRST && key < SDLK_LAST) {
        keyDown_[key] = true;
      }
      return;
    }
    case SDL_KEYUP:
      if (event.key.keysym.sym > SDLK_FIRST && event.key.keysym.sym < SDLK_LAST) {
        keyDown_[event.key.keysym.sym] = false;
      }
      return;
    case SDL_ACTIVEEVENT:
      // Key releases while another window has the keyboard never arrive.
      if (event.active.gain == 0 && (event.active.state & SDL_APPINPUTFOCUS) != 0) {
        std::memset(keyDown_, 0, sizeof keyDown_);
      }
      return;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (event.jbutton.which == 0 && event.jbutton.button < PAD_BUTTONS) {
        padButton_[event.jbutton.button] = event.jbutton.state == SDL_PRESSED;
      }
      return;
    case SDL_JOYHATMOTION:
      if (event.jhat.which == 0 && event.jhat.hat == 0) {
        padHat_ = event.jhat.value;
      }
      return;
    case SDL_JOYAXISMOTION:
      if (event.jaxis.which == 0 && event.jaxis.axis < PAD_AXES) {
        padAxis_[event.jaxis.axis] = event.jaxis.value;
      }
      return;
    case SDL_QUIT:
      quitRequested_ = true;
      return;
    default:
      return;
  }
}

bool DesktopButtons::InputDown(const Input& input) const {
  switch (input.kind) {
    case Input::KEY:
      return input.code > SDLK_FIRST && input.code < SDLK_LAST && keyDown_[input.code];
    case Input::PAD_BUTTON:
      // Pad bindings apply only to pads with fewer than 19 buttons; larger ones are read by number
      // in LineDown instead.
      return padButtonCount_ < CONSOLE_BUTTONS && input.code >= 0 && input.code < PAD_BUTTONS &&
             padButton_[input.code];
    case Input::PAD_HAT:
      // The hat value is a bit mask, so a diagonal such as up plus right satisfies the bindings of
      // both directions.
      return padButtonCount_ < CONSOLE_BUTTONS && (padHat_ & input.code) != 0;
    case Input::PAD_AXIS:
      return padButtonCount_ < CONSOLE_BUTTONS && input.code >= 0 && input.code < PAD_AXES &&
             (input.sign < 0 ? padAxis_[input.code] < -AXIS_DEAD_ZONE
                             : padAxis_[input.code] > AXIS_DEAD_ZONE);
  }
  return false;
}

bool DesktopButtons::LineDown(int line) const {
  // Closing the window holds the quit combination, which ends the game
  // through its normal shutdown.
  if (quitRequested_ && (line == BUTTON_START || line == BUTTON_L || line == BUTTON_R)) {
    return true;
  }
  // A joystick with the console's own 19 buttons keeps its numbering.
  if (padButtonCount_ >= CONSOLE_BUTTONS && line < CONSOLE_BUTTONS && padButton_[line]) {
    return true;
  }
  for (const Binding& b : bindings_) {
    if (b.line == line && InputDown(b.input)) {
      return true;
    }
  }
  return false;
}

// The latch catches short taps; the current state covers a key held through a pump that brings no
// events, when the latches are all empty.
bool DesktopButtons::Held(int button) {
  return button >= 0 && button < CONSOLE_BUTTONS && (latched_[button] || LineDown(button));
}

bool DesktopButtons::BackHeld() { return latched_[LINE_BACK] || LineDown(LINE_BACK); }

}  // namespace vek
