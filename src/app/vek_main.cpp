// The game: the platform's clock, buttons and screen.
#include "core/input.h"
#include "core/runtime.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const int status = vek::StartPlatform(argc, argv);
  if (status >= 0) {
    return status;
  }
  vek::SetButtonSource(vek::PlatformButtons());
  return vek::GameMain();
}
