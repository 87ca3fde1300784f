// Starting on the desktop: the command line, the game's folders, the display
// choice, the keyboard and gamepad.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/files.h"
#include "platform/desktop_buttons.h"
#include "platform/display_settings.h"
#include "platform/game_folder.h"
#include "platform/platform.h"

namespace vek {

namespace {

// The shipped folders the game cannot run without, and what they hold.
const struct {
  const char* folder;
  const char* what;
} CONTENT_FOLDERS[] = {
    {"image", "pictures"}, {"sound/bgm", "music"}, {"sound/se", "sound effects"}, {"data", "stage maps"}};

// Folders the game writes into.
const char* const DATA_FOLDERS[] = {"save", "replay", "replay/0", "replay/1", "replay/2", "config"};

// Read-only files the game reads from its data folder.
const char* const SHIPPED_FILES[] = {"save/target", "replay/0/replay_data_1.dat"};

std::string contentPrefix;  // "" when content is read from the working folder
std::string contentPathBuffer;

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Slurp(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool MakeFolders(const std::string& path) {
  for (size_t slash = 1; slash <= path.size(); ++slash) {
    if (slash == path.size() || path[slash] == '/') {
      const std::string part = path.substr(0, slash);
      if (mkdir(part.c_str(), 0755) != 0 && !IsFolder(part)) {
        return false;
      }
    }
  }
  return true;
}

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

bool FindGameFolders(const std::string& exeDir, const char* xdgDataHome, const char* home,
                     GameFolders& folders, std::string& error) {
  if (IsFolder(exeDir + "/save")) {
    folders.content = exeDir;
    folders.data = exeDir;
  } else {
    folders.content = exeDir + "/../share/vek";
    char resolved[PATH_MAX];
    if (!IsFolder(folders.content) || realpath(folders.content.c_str(), resolved) == nullptr) {
      error = "no game folder: neither " + exeDir + "/save/ nor " + folders.content + "/ is there";
      return false;
    }
    folders.content = resolved;
    // Only an absolute XDG_DATA_HOME counts; otherwise the default under HOME.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
      folders.data = std::string(xdgDataHome) + "/vek";
    } else if (home != nullptr && home[0] == '/') {
      folders.data = std::string(home) + "/.local/share/vek";
    } else {
      error = "no folder for saves: neither XDG_DATA_HOME nor HOME is set";
      return false;
    }
  }
  for (const auto& c : CONTENT_FOLDERS) {
    if (!IsFolder(folders.content + "/" + c.folder)) {
      error = std::string("cannot find the ") + c.what + ": there is no folder " +
              folders.content + "/" + c.folder + "/";
      return false;
    }
  }
  return true;
}

bool PrepareDataFolder(const GameFolders& folders, std::string& error) {
  for (const char* sub : DATA_FOLDERS) {
    const std::string path = folders.data + "/" + sub;
    if (!MakeFolders(path)) {
      error = "cannot make the folder " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  if (folders.content == folders.data) {
    return true;
  }
  for (const char* file : SHIPPED_FILES) {
    bool shippedOk = false;
    bool ownOk = false;
    const std::string shipped = Slurp(folders.content + "/" + file, shippedOk);
    const std::string own = Slurp(folders.data + "/" + file, ownOk);
    if (shippedOk && (!ownOk || own != shipped)) {
      const std::string path = folders.data + "/" + file;
      if (WriteFileBytes(path.c_str(), shipped.data(), static_cast<int>(shipped.size())) != 0) {
        error = "cannot write " + path;
        return false;
      }
    }
  }
  return true;
}

void SetContentFolder(const GameFolders& folders) {
  contentPrefix = folders.content == folders.data ? "" : folders.content + "/";
}

const char* ContentPath(const char* path) {
  static const char* const CONTENT[] = {"image/", "sound/", "data/", "icon/"};
  if (contentPrefix.empty() || path == nullptr) {
    return path;
  }
  for (const char* prefix : CONTENT) {
    if (std::strncmp(path, prefix, std::strlen(prefix)) == 0) {
      contentPathBuffer = contentPrefix + path;
      return contentPathBuffer.c_str();
    }
  }
  return path;
}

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

}  // namespace vek
