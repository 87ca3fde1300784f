// The desktop's buttons: keyboard keys and joystick 0's inputs, bound to the
// console buttons by the key file. State comes from the events of each pump,
// so a press and release inside one frame still reaches the next sample, and
// keys are let go when the window loses the keyboard.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "core/input.h"
#include "platform/key_file.h"

namespace vek {

class DesktopButtons : public ButtonSource {
 public:
  // The key file is read (or written with the defaults) at the first pump,
  // once SDL's video, which names the keys, is up.
  explicit DesktopButtons(std::string keyFile = KEY_FILE);
  void Pump() override;
  bool Held(int button) override;
  bool BackHeld() override;

 private:
  void Handle(const SDL_Event& event);
  bool InputDown(const Input& input) const;
  bool LineDown(int line) const;

  std::string keyFile_;
  bool loaded_ = false;
  std::vector<Binding> bindings_;
  bool keyDown_[SDLK_LAST] = {};
  bool padButton_[PAD_BUTTONS] = {};
  Uint8 padHat_ = SDL_HAT_CENTERED;
  Sint16 padAxis_[PAD_AXES] = {};
  int padButtonCount_ = 0;
  // Lines seen down at any moment of the last pump.
  bool latched_[CONSOLE_BUTTONS + 1] = {};
  bool quitRequested_ = false;
};

}  // namespace vek
