/*
 * Checks how the settings block moves between its defaults, memory and its file, and how the debug
 * switches are read from text. Tests put known bytes on disk or in ConfigBlock, call the loader or
 * a save function, and compare single words or file names afterwards. ConfigBlock is global, so
 * tests clear or overwrite it to show where a value came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/files.h"
#include "test_support.h"

namespace vek {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // Gives each test a folder of its own, in which the relative paths below resolve; it has to live
  // as long as the test.
  test::TempDir dir;
};

TEST_F(SettingsTest, DefaultsWithoutConfigFile) {
  // A stray value that loading has to remove: word 500 has no default and must come back as 0.
  ConfigBlock[500] = 7;
  LoadSettings();
  EXPECT_EQ(ConfigBlock[cfg::masterVolume], 128);
  const int32_t keys[12] = {0, 4, 2, 6, 15, 13, 14, 12, 10, 11, 8, 9};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(ConfigBlock[i], keys[i]) << "key word " << i;
  }
  EXPECT_EQ(ConfigBlock[cfg::resumeStage], -1);
  EXPECT_EQ(ConfigBlock[cfg::highestStage], 50);
  EXPECT_EQ(ConfigBlock[cfg::menuStage], 1);
  EXPECT_EQ(ConfigBlock[137], 1595959);
  EXPECT_EQ(ConfigBlock[200], 0);
  // Words 201 to 300 and 301 to 400 are two tables of 100; checking both ends of each, and word
  // 401, catches a fill that is one word off.
  EXPECT_EQ(ConfigBlock[201], 1105959);
  EXPECT_EQ(ConfigBlock[300], 1105959);
  EXPECT_EQ(ConfigBlock[301], 99);
  EXPECT_EQ(ConfigBlock[400], 99);
  EXPECT_EQ(ConfigBlock[401], 0);
  EXPECT_EQ(ConfigBlock[500], 0);
  EXPECT_EQ(test::FileSize("save/config"), -1) << "defaults are not written at start-up";
}

TEST_F(SettingsTest, StoredBlockIsUsedAsIsExceptHighestStage) {
  test::MakeDirs("save");
  ClearConfig();
  ConfigBlock[cfg::highestStage] = 7;
  ConfigBlock[cfg::masterVolume] = 33;
  ConfigBlock[1023] = -5;
  ASSERT_EQ(WriteConfig("save/config"), 0);
  ASSERT_EQ(test::FileSize("save/config"), 4096);
  const auto bytes = test::ReadBytes("save/config");
  EXPECT_EQ(bytes[60 * 4], 33);  // little-endian words
  // -5 is stored as 0xFFFFFFFB, so the last byte of the file, at offset 4095, is 0xFF.
  EXPECT_EQ(bytes[1023 * 4 + 3], 0xFF);
  ClearConfig();
  LoadSettings();
  EXPECT_EQ(ConfigBlock[cfg::highestStage], 50);
  EXPECT_EQ(ConfigBlock[cfg::masterVolume], 33);
  EXPECT_EQ(ConfigBlock[1023], -5);
  EXPECT_EQ(ConfigBlock[0], 0) << "no defaults over a stored block";
}

TEST_F(SettingsTest, ShortConfigKeepsDefaultsForWordsItDoesNotHold) {
  test::MakeDirs("save");
  // Word 2 keeps its default 2 in the first case; merging the two loose bytes into it would give
  // 0x0403, which is 1027. The explicit length is needed because the zero bytes would otherwise
  // end the string.
  struct Case {
    std::string bytes;
    int32_t word0, word1, word2;
  } cases[] = {
      // Two whole words and half of a third: the half word is not held.
      {std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x04", 10), 1, 2, 2},
      {"", 0, 4, 2},
  };
  for (const Case& c : cases) {
    test::WriteText("save/config", c.bytes);
    for (int32_t& w : ConfigBlock) {
      w = 0;
    }
    LoadSettings();
    EXPECT_EQ(ConfigBlock[0], c.word0) << c.bytes.size() << " bytes";
    EXPECT_EQ(ConfigBlock[1], c.word1);
    EXPECT_EQ(ConfigBlock[2], c.word2);
    EXPECT_EQ(ConfigBlock[5], 13) << "the jump key keeps its default";
    EXPECT_EQ(ConfigBlock[cfg::masterVolume], 128);
    EXPECT_EQ(ConfigBlock[cfg::resumeStage], -1);
    EXPECT_EQ(ConfigBlock[cfg::bestTimeBase + 7], DEFAULT_BEST_TIME);
    EXPECT_EQ(ConfigBlock[cfg::bestThrowsBase + 7], DEFAULT_BEST_THROWS);
    EXPECT_EQ(ConfigBlock[cfg::highestStage], 50);
  }
}

TEST_F(SettingsTest, DebugSwitches) {
  // The value is what follows the '=' on the line that names the key, wherever the key stands,
  // even inside a longer word. Digits are read up to the first other character, a space right
  // after the '=' gives 0, and so does a negative number.
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"DebugDisp=12abc\n", 12},
      {"DebugDisp=-1\n", 0},
      {"DebugDisp = 1\n", 0},
      {"x=1 DebugDisp\n", 1},
      {"XDebugDispY=4\n", 4},
      {"DebugDisp\nDebugDisp=1\n", 0},  // the first line naming the key decides
      {"Other=3\nDebugDisp=7\r\n", 7},
      {"DebugDisp=99999999999999999999\n", 2147483647},  // saturates
      {"", 0},
      {"DebugDisp=", 0},
  };
  for (const Case& c : cases) {
    test::WriteText("debug.txt", c.text);
    EXPECT_EQ(ReadDebugSwitch("debug.txt", "DebugDisp"), c.value) << c.text;
  }
  EXPECT_EQ(ReadDebugSwitch("missing.txt", "DebugDisp"), 0);
  // A key beyond the first 255 bytes of a long line arrives as its own piece.
  test::WriteText("debug.txt", std::string(300, 'a') + "DebugStageProduction=5\n");
  EXPECT_EQ(ReadDebugSwitch("debug.txt", "DebugStageProduction"), 5);

  test::WriteText("debug.txt", "DebugDisp=3\nDebugStageProduction=1\n");
  LoadSettings();
  EXPECT_EQ(DebugDisp, 3);
  EXPECT_EQ(DebugStageProduction, 1);
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, and the callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SettingsTest, SavesReplaceTheFileWholeAndTouchNothingElse) {
  test::MakeDirs("save/config.tmp");  // a folder and a foreign file where a
  test::WriteText("save/work.sav.tmp", "mine");  // fixed temporary name would go
  const std::string old(4096, 'o');
  test::WriteText("save/config", old);
  ClearConfig();
  ConfigBlock[5] = 9;
  EXPECT_EQ(WriteConfig("save/config"), 0);
  EXPECT_EQ(WriteWorkBlock("save/work.sav"), 0);
  EXPECT_EQ(test::FileSize("save/config"), 4096);
  EXPECT_EQ(test::ReadText("save/work.sav.tmp"), "mine");
  EXPECT_EQ(Names("save"),
            (std::vector<std::string>{"config", "config.tmp", "work.sav", "work.sav.tmp"}));
  ClearConfig();
  EXPECT_EQ(ReadConfig("save/config"), 0);
  EXPECT_EQ(ConfigBlock[5], 9);

  // A write that fails leaves the old file and no temporary behind: a folder
  // in the file's place, and a missing folder.
  test::MakeDirs("save/work.sav.d/inner");
  EXPECT_EQ(WriteWorkBlock("save/work.sav.d"), -1);
  EXPECT_EQ(WriteConfig("nosuchdir/config"), -1);
  EXPECT_EQ(test::FileSize("nosuchdir/config"), -1);
  EXPECT_EQ(Names("save"), (std::vector<std::string>{"config", "config.tmp", "work.sav",
                                                      "work.sav.d", "work.sav.tmp"}));
  EXPECT_EQ(Names("save/work.sav.d"), std::vector<std::string>{"inner"});
}

TEST_F(SettingsTest, ShortFilesChangeOnlyTheBytesTheyHold) {
  test::WriteText("six", std::string("\x01\x02\x03\x04\x05\x06", 6));
  int32_t words[3] = {-1, -1, 7};
  int held = -1;
  ASSERT_EQ(ReadFileWords("six", words, 3, &held), 0);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(words[0], 0x04030201);
  // The file's bytes 05 06 replace the low half of -1 and the high half stays FFFF; held counts
  // only whole words, 6 / 4 = 1.
  EXPECT_EQ(words[1], static_cast<int32_t>(0xFFFF0605u));
  EXPECT_EQ(words[2], 7);
  EXPECT_EQ(ReadFileWords("missing", words, 3, &held), -1);
  EXPECT_EQ(words[0], 0x04030201);
}

TEST_F(SettingsTest, BoundedWordAccess) {
  ClearConfig();
  SetConfigWord(1024, 5);
  SetConfigWord(-1, 5);
  SetConfigWord(1023, 6);
  EXPECT_EQ(ConfigWord(1024), 0);
  EXPECT_EQ(ConfigWord(-1), 0);
  EXPECT_EQ(ConfigWord(1023), 6);
  // Each table has 50 stages for each of two first indexes: index 1 with stage 50 is the last time
  // word, 300, and the throws begin right after it at 301. An index of 2 or a stage of 51 gives -1
  // instead of a word of a neighbouring row or table.
  EXPECT_EQ(RecordWord(cfg::bestTimeBase, 1, 50), 300);
  EXPECT_EQ(RecordWord(cfg::bestThrowsBase, 0, 1), 301);
  EXPECT_EQ(RecordWord(cfg::bestTimeBase, 2, 1), -1);
  EXPECT_EQ(RecordWord(cfg::bestTimeBase, 0, 51), -1);
  EXPECT_EQ(RecordWord(cfg::bestTimeBase, 0, -2147483647LL - 1), -1);
}

}  // namespace
}  // namespace vek
