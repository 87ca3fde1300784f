// Keys by SDL's own names for them.
#include <SDL.h>

#include "platform/key_file.h"

namespace vek {

bool KeyByName(const std::string& name, int& key) {
  for (int code = 1; code < SDLK_LAST; ++code) {
    const char* keyName = SDL_GetKeyName(static_cast<SDLKey>(code));
    if (keyName != nullptr && name == keyName && name != "unknown key") {
      key = code;
      return true;
    }
  }
  return false;
}

}  // namespace vek
