// The game: the platform's clock, buttons and screen.
#include "core/input.h"
#include "core/runtime.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  int status = vek::StartPlatform(argc, argv);
  if (status >= 0) {
    return status;
  }
  vek::SetButtonSource(vek::PlatformButtons());
  status = vek::GameMain();
  while (status == 0 && vek::RunAgainAfterQuit()) {
    status = vek::GameMain(true);
  }
  return status;
}
