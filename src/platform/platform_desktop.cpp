// Starting on the desktop: the command line, the game's folders, the display
// choice, the keyboard and gamepad.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop_buttons.h"
#include "platform/display_settings.h"
#include "platform/game_folder.h"
#include "platform/platform.h"

namespace vek {

namespace {

// The folder of the running program.
std::string ProgramFolder(const char* argv0) {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string exe;
  if (n > 0) {
    exe.assign(buffer, static_cast<size_t>(n));
  } else if (argv0 != nullptr && realpath(argv0, buffer) != nullptr) {
    exe = buffer;
  }
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

}  // namespace

int StartPlatform(int argc, char** argv) {
  // Help and bad options end the program before anything is looked for.
  DisplayChoice scratch;
  bool changed = false;
  const int status = ParseCommandLine(argc, argv, scratch, changed, stdout, stderr);
  if (status >= 0) {
    return status;
  }
  GameFolders folders;
  std::string error;
  if (!FindGameFolders(ProgramFolder(argc > 0 ? argv[0] : nullptr), std::getenv("XDG_DATA_HOME"),
                       std::getenv("HOME"), folders, error) ||
      !PrepareDataFolder(folders, error)) {
    std::fprintf(stderr, "vek: %s\n", error.c_str());
    return 1;
  }
  if (chdir(folders.data.c_str()) != 0) {
    std::fprintf(stderr, "vek: cannot enter %s: %s\n", folders.data.c_str(), std::strerror(errno));
    return 1;
  }
  SetContentFolder(folders);
  // The options given win over the file, which then remembers them; what
  // they do not say stays as the file has it.
  ReadDisplayFile(DISPLAY_FILE, displayChoice, stderr);
  ParseCommandLine(argc, argv, displayChoice, changed, stdout, stderr);
  if (changed) {
    WriteDisplayFile(DISPLAY_FILE, displayChoice);
  }
  return -1;
}

ButtonSource* PlatformButtons() {
  static DesktopButtons buttons;
  return &buttons;
}

bool RunAgainAfterQuit() { return false; }

}  // namespace vek
