// Helpers for the native suites: a temporary folder and reporting a check list.
#ifndef VEK_PLUGIN_NATIVE_SUPPORT_H
#define VEK_PLUGIN_NATIVE_SUPPORT_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "checks.h"

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/vekplugins.XXXXXX";
    // mkdtemp replaces the X characters inside pattern itself, so the array then holds the real
    // folder name. An empty path marks failure.
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~ScratchFolder() {
    if (!path_.empty()) {
      std::filesystem::remove_all(path_);
    }
  }
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

inline void ExpectAllPassed(const Checks &checks) {
  // A list in which nothing passed counts as a failure, so a suite that ran no checks cannot look
  // successful.
  EXPECT_GT(checks.passed, 0);
  for (const std::string &failure : checks.failures) {
    ADD_FAILURE() << failure;
  }
}

#endif
