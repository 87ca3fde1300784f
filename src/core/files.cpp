#include "core/files.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/trace.h"

namespace vek {

namespace {

bool flushStorage = true;

// The memory card must be flushed after every file operation, reads included.
void SyncStorage() {
  if (flushStorage) {
    sync();
  }
}

std::string TempPathFor(const char* path) {
  std::string tmp(path);
  tmp += ".tmp";
  return tmp;
}

}  // namespace

int ReadFileBytes(const char* path, void* buffer, int length) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    return -1;
  }
  if (length > 0) {
    // The count is not examined: a short file fills only the start.
    size_t got = std::fread(buffer, 1, static_cast<size_t>(length), f);
    (void)got;
  }
  std::fclose(f);
  SyncStorage();
  return 0;
}

int WriteFileBytes(const char* path, const void* buffer, int length) {
  if (length < 0) {
    return -1;
  }
  const std::string tmp = TempPathFor(path);
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) {
    return -1;
  }
  bool ok = length == 0 || std::fwrite(buffer, 1, static_cast<size_t>(length), f) ==
                               static_cast<size_t>(length);
  ok = (std::fflush(f) == 0) && ok;
  ok = (!flushStorage || fsync(fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), path) != 0) {
    std::remove(tmp.c_str());
    SyncStorage();
    return -1;
  }
  SyncStorage();
  Trace("write %s", path);
  return 0;
}

void SetStorageFlush(bool on) { flushStorage = on; }

int ReadFileWords(const char* path, int32_t* words, int count) {
  std::vector<unsigned char> bytes(static_cast<size_t>(count) * 4);
  // Pre-fill with the current words so that a short file leaves the rest as it was.
  for (int i = 0; i < count; ++i) {
    uint32_t w = static_cast<uint32_t>(words[i]);
    for (int b = 0; b < 4; ++b) {
      bytes[i * 4 + b] = static_cast<unsigned char>(w >> (8 * b));
    }
  }
  if (ReadFileBytes(path, bytes.data(), count * 4) != 0) {
    return -1;
  }
  for (int i = 0; i < count; ++i) {
    uint32_t w = 0;
    for (int b = 0; b < 4; ++b) {
      w |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
    }
    words[i] = static_cast<int32_t>(w);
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
