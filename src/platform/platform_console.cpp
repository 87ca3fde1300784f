// The console starts the game in its own folder with everything beside it:
// no options, no other places to look.
#include "platform/platform.h"

namespace vek {

int StartPlatform(int, char**) { return -1; }

const char* ContentPath(const char* path) { return path; }

}  // namespace vek
