// The generators are deterministic: running them again writes files equal,
// byte for byte, to those in the game folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as stored; a file that cannot be opened reads as an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ContentGeneration, RunningTheGeneratorsAgainGivesTheSameFiles) {
  vek::test::TempDir dir;
  std::string out = dir.path();
  ASSERT_EQ(std::system((std::string(VEK_ARTGEN_BIN) + " " + out + " " + VEK_FONT_DIR).c_str()), 0);
  ASSERT_EQ(std::system((std::string(VEK_SFXGEN_BIN) + " " + out).c_str()), 0);
  ASSERT_EQ(std::system((std::string(VEK_MUSICGEN_BIN) + " " + out).c_str()), 0);
  // Counts the compared files, since a loop over an empty output folder would pass without
  // checking anything.
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    // The path below the output folder, such as image/zl_256.bmp, also finds the counterpart in
    // the game folder.
    fs::path rel = fs::relative(entry.path(), out);
    SCOPED_TRACE(rel.string());
    fs::path shipped = fs::path(VEK_GAME_DIR) / rel;
    ASSERT_TRUE(fs::exists(shipped));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files' binary contents on a
    // mismatch.
    EXPECT_TRUE(Slurp(entry.path()) == Slurp(shipped)) << "differs from the game folder";
    ++files;
  }
  // 28 sounds and every picture.
  EXPECT_GT(files, 28 + 60);
}

TEST(ContentGeneration, TheGameFolderHasTheFoldersTheGameWritesInto) {
  // A missing folder gives false, so the loop goes on and names each one absent.
  for (const char* d : {"save", "config", "replay/0", "replay/1", "replay/2"})
    EXPECT_TRUE(fs::is_directory(fs::path(VEK_GAME_DIR) / d)) << d;
}

}  // namespace
