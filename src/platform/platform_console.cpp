// The console starts the game in its own folder with everything beside it:
// no options, no other places to look (ContentPath leaves every path as it is).
#include "platform/platform.h"

namespace vek {

int StartPlatform(int, char**) { return -1; }

bool RunAgainAfterQuit() { return false; }

}  // namespace vek
