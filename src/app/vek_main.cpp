// The game: SDL's clock and the desktop's buttons.
#include "core/desktop_input.h"
#include "core/input.h"
#include "core/runtime.h"

int main() {
  static vek::DesktopButtons buttons;
  vek::SetButtonSource(&buttons);
  return vek::GameMain();
}
