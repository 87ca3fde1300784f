// The desktop's buttons: the keyboard, and joystick 0 when one is attached.
#pragma once

#include "core/input.h"

namespace vek {

// Keyboard layout (documented in the README):
//   arrows: directions (two at once for diagonals)
//   Z: B (jump, confirm)   X: Y (attack, back)   C: X (pause)   V: A
//   Q: L   W: R   Return: START   Tab or Backspace: SELECT
//   + / =: VOLUP   -: VOLDOWN   S: CLICK
//   Escape or closing the window: START+L+R, the quit combination.
// A joystick with 19 or more buttons keeps the console numbering. A smaller
// gamepad: hat 0 or axes 0/1 are the directions, its buttons 0..7 are
// B, Y, X, A, START, SELECT, L, R.
class DesktopButtons : public ButtonSource {
 public:
  void Pump() override;
  bool Held(int button) override;

 private:
  bool quitRequested_ = false;
};

}  // namespace vek
