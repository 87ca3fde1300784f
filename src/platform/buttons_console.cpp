// The console's buttons: joystick 0 in the console's own numbering. Each pump
// takes one event off the queue, which refreshes the joystick's state.
#include <SDL.h>

#include "core/input.h"
#include "platform/platform.h"

namespace vek {

namespace {

class ConsoleButtons : public ButtonSource {
 public:
  void Pump() override {
    SDL_Event event;
    SDL_PollEvent(&event);
  }
  bool Held(int button) override {
    SDL_Joystick* pad = static_cast<SDL_Joystick*>(JoystickHandle());
    return pad != nullptr && SDL_JoystickGetButton(pad, button) != 0;
  }
};

}  // namespace

ButtonSource* PlatformButtons() {
  static ConsoleButtons buttons;
  return &buttons;
}

}  // namespace vek
