// Fuzzes the desktop's two text files: the input is a byte choosing the key
// file (even) or the display file (odd), then the file. Every binding read
// names a console button (or the back key) and an input that exists, the
// buttons read from it start with nothing held, and a display choice read
// has a scale the window can take.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_support.h"
#include "platform/desktop_buttons.h"
#include "platform/display_settings.h"
#include "platform/key_file.h"
#include "platform/keys.h"

namespace {

bool BindingOk(const vek::Binding& b) {
  using vek::Input;
  if (b.line < 0 || b.line >= vek::KEY_LINES) {
    return false;
  }
  switch (b.input.kind) {
    case Input::KEY:
      return b.input.code > SDLK_FIRST && b.input.code < SDLK_LAST;
    case Input::PAD_BUTTON:
      return b.input.code >= 0 && b.input.code < vek::PAD_BUTTONS;
    case Input::PAD_AXIS:
      return b.input.code >= 0 && b.input.code < vek::PAD_AXES &&
             (b.input.sign == -1 || b.input.sign == 1);
    default:
      return b.input.code > 0 && b.input.code <= 8;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vek;
  fuzz::EnterScratchGame({});
  static FILE* quiet = std::fopen("/dev/null", "w");
  fuzz::Bytes bytes(data, size);
  const bool keys = (bytes.Byte() & 1) == 0;
  const std::vector<uint8_t> file = bytes.Rest();
  if (keys) {
    fuzz::PutFile(KEY_FILE, file.data(), file.size());
    std::vector<Binding> bindings;
    if (ReadKeyFile(KEY_FILE, bindings, quiet)) {
      for (const Binding& b : bindings) {
        if (!BindingOk(b)) {
          __builtin_trap();
        }
      }
    }
    DesktopButtons buttons(KEY_FILE);
    buttons.Pump();
    for (int b = 0; b < CONSOLE_BUTTONS; ++b) {
      if (buttons.Held(b)) {
        __builtin_trap();
      }
    }
  } else {
    fuzz::PutFile(DISPLAY_FILE, file.data(), file.size());
    DisplayChoice choice;
    ReadDisplayFile(DISPLAY_FILE, choice, quiet);
    if (choice.scale < 0 || choice.scale > MAX_SCALE) {
      __builtin_trap();
    }
  }
  return 0;
}
