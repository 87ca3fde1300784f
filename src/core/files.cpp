#include "core/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/trace.h"
#include "platform/platform.h"

namespace vek {

namespace {

bool flushStorage = true;

// The memory card must be flushed after every file operation, reads included.
void SyncStorage() {
  if (flushStorage) {
    sync();
  }
}

// Creates a new file beside path under a name no other file has (path and
// six random characters), so that nothing already there is overwritten.
// The descriptor, or -1; `tmp` receives the name.
int CreateTempBeside(const char* path, std::string& tmp) {
  tmp = path;
  tmp += ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) {
    return -1;
  }
  // mkstemp makes the file private; a save gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return fd;
}

bool WriteAll(int fd, const unsigned char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int ReadFileBytes(const char* path, void* buffer, int length, int* bytesRead) {
  FILE* f = std::fopen(ContentPath(path), "rb");
  if (f == nullptr) {
    return -1;
  }
  size_t got = 0;
  if (length > 0) {
    // A short file fills only the start.
    got = std::fread(buffer, 1, static_cast<size_t>(length), f);
  }
  if (bytesRead != nullptr) {
    *bytesRead = static_cast<int>(got);
  }
  std::fclose(f);
  SyncStorage();
  return 0;
}

namespace {
bool reportProblems = true;
}  // namespace

void SetFileProblemReports(bool on) { reportProblems = on; }

void ReportFileProblem(const char* path, const std::string& problem) {
  static std::set<std::string> reported;
  if (reportProblems && reported.insert(path).second) {
    std::fprintf(stderr, "vek: %s: %s\n", path, problem.c_str());
  }
}

int WriteFileBytes(const char* path, const void* buffer, int length) {
  if (length < 0) {
    return -1;
  }
  std::string tmp;
  const int fd = CreateTempBeside(path, tmp);
  if (fd < 0) {
    ReportFileProblem(path, std::string("cannot be saved: ") + std::strerror(errno));
    return -1;
  }
  // The first step that fails names the reason.
  int error = 0;
  const auto step = [&error](bool done) {
    if (!done && error == 0) {
      error = errno != 0 ? errno : EIO;
    }
  };
  errno = 0;
  step(WriteAll(fd, static_cast<const unsigned char*>(buffer), static_cast<size_t>(length)));
  step(!flushStorage || fsync(fd) == 0);
  step(close(fd) == 0);
  if (error == 0) {
    step(std::rename(tmp.c_str(), path) == 0);
  }
  if (error != 0) {
    std::remove(tmp.c_str());
    SyncStorage();
    ReportFileProblem(path, std::string("cannot be saved: ") + std::strerror(error));
    return -1;
  }
  SyncStorage();
  Trace("write %s", path);
  return 0;
}

void SetStorageFlush(bool on) { flushStorage = on; }

int ReadFileWords(const char* path, int32_t* words, int count, int* wordsHeld) {
  if (count < 0) {
    return -1;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(count) * 4);
  int got = 0;
  if (ReadFileBytes(path, bytes.data(), count * 4, &got) != 0) {
    return -1;
  }
  if (wordsHeld != nullptr) {
    *wordsHeld = got / 4;
  }
  // Only the bytes read change: a short file leaves the rest of the words
  // (and the rest of a word it holds in part) as they were.
  const unsigned char* p = bytes.data();
  const int whole = got / 4;
  for (int i = 0; i < whole; ++i, p += 4) {
    words[i] = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 |
                                    static_cast<uint32_t>(p[3]) << 24);
  }
  if (got % 4 != 0) {
    uint32_t w = static_cast<uint32_t>(words[whole]);
    for (int b = 0; b < got % 4; ++b) {
      w = (w & ~(0xFFu << (8 * b))) | static_cast<uint32_t>(p[b]) << (8 * b);
    }
    words[whole] = static_cast<int32_t>(w);
  }
  return 0;
}

int WriteFileWords(const char* path, const int32_t* words, int count) {
  std::vector<unsigned char> bytes(static_cast<size_t>(count) * 4);
  for (int i = 0; i < count; ++i) {
    uint32_t w = static_cast<uint32_t>(words[i]);
    for (int b = 0; b < 4; ++b) {
      bytes[i * 4 + b] = static_cast<unsigned char>(w >> (8 * b));
    }
  }
  return WriteFileBytes(path, bytes.data(), count * 4);
}

}  // namespace vek
