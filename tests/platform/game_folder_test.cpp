/*
 * Checks where the game finds its content and where it writes. FindGameFolders picks a content and
 * a data folder from the program's folder and the two environment values, PrepareDataFolder fills
 * the data folder, and SetContentFolder makes ContentPath turn relative names into paths in the
 * content folder. The tests build small folder trees and call these in that order, since each step
 * uses the folders the one before it produced.
 */
#include "platform/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "test_support.h"

namespace vek {
namespace {

// A content folder: pictures, music, effects, maps and the shipped files.
void MakeContent(const std::string& dir) {
  for (const char* sub : {"image", "sound/bgm", "sound/se", "data", "save", "replay/0"}) {
    test::MakeDirs(dir + "/" + sub);
  }
  test::WriteText(dir + "/save/target", "targets");
  test::WriteText(dir + "/replay/0/replay_data_1.dat", "demonstration");
}

class GameFolderTest : public ::testing::Test {
 protected:
  // The content folder set by SetContentFolder outlives a test, so it is put back to empty here;
  // otherwise a later test in the same process would get paths into this test's folder.
  void TearDown() override { SetContentFolder(GameFolders{}); }
  test::TempDir dir;
};

TEST_F(GameFolderTest, AFolderWithItsOwnSavesIsUsedAsItIs) {
  MakeContent(dir.path() + "/game");
  GameFolders folders;
  std::string error;
  ASSERT_TRUE(FindGameFolders(dir.path() + "/game", "/elsewhere", "/home/x", folders, error))
      << error;
  EXPECT_EQ(folders.content, dir.path() + "/game");
  // The data folder is the game folder itself, although an absolute XDG value was passed in. With
  // both the same, ContentPath hands names back unchanged.
  EXPECT_EQ(folders.data, dir.path() + "/game");
  SetContentFolder(folders);
  EXPECT_STREQ(ContentPath("image/a.bmp"), "image/a.bmp");
}

TEST_F(GameFolderTest, AnInstalledGameWritesIntoTheUsersDataFolder) {
  const std::string prefix = dir.path() + "/usr";
  test::MakeDirs(prefix + "/bin");
  MakeContent(prefix + "/share/vek");
  test::MakeDirs(prefix + "/share/vek/icon");
  // An absolute XDG value wins and gets "/vek" added. When it is null, empty or relative, the
  // folder is built from HOME instead, so "relative/data" with "/home/p" gives
  // "/home/p/.local/share/vek".
  struct Case {
    const char* xdg;
    const char* home;
    std::string data;
  } cases[] = {
      {"/x/data", "/home/p", "/x/data/vek"},
      {nullptr, "/home/p", "/home/p/.local/share/vek"},
      {"", "/home/p", "/home/p/.local/share/vek"},
      {"relative/data", "/home/p", "/home/p/.local/share/vek"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    GameFolders folders;
    std::string error;
    ASSERT_TRUE(FindGameFolders(prefix + "/bin", c.xdg, c.home, folders, error)) << error;
    EXPECT_EQ(folders.content, prefix + "/share/vek");
    EXPECT_EQ(folders.data, c.data);
  }

  GameFolders folders;
  std::string error;
  // HOME may be null as long as the XDG value is usable. This one lies under the test's own folder
  // because the next step really creates directories there.
  ASSERT_TRUE(FindGameFolders(prefix + "/bin", (dir.path() + "/home/data").c_str(), nullptr,
                              folders, error));
  ASSERT_TRUE(PrepareDataFolder(folders, error)) << error;
  // MakeContent ships no replay/1, replay/2 or config, so these must be created by
  // PrepareDataFolder and not just copied.
  for (const char* sub : {"save", "replay/0", "replay/1", "replay/2", "config"}) {
    EXPECT_TRUE(std::filesystem::is_directory(folders.data + "/" + sub)) << sub;
  }
  EXPECT_EQ(test::ReadText(folders.data + "/save/target"), "targets");
  EXPECT_EQ(test::ReadText(folders.data + "/replay/0/replay_data_1.dat"), "demonstration");

  // A newer shipped table replaces the copy; the player's own files stay.
  test::WriteText(prefix + "/share/vek/save/target", "new targets");
  test::WriteText(folders.data + "/save/config", "mine");
  ASSERT_TRUE(PrepareDataFolder(folders, error)) << error;
  EXPECT_EQ(test::ReadText(folders.data + "/save/target"), "new targets");
  EXPECT_EQ(test::ReadText(folders.data + "/save/config"), "mine");

  SetContentFolder(folders);
  const std::string share = prefix + "/share/vek/";
  EXPECT_EQ(std::string(ContentPath("image/title/title.bmp")), share + "image/title/title.bmp");
  EXPECT_EQ(std::string(ContentPath("sound/bgm/01.ogg")), share + "sound/bgm/01.ogg");
  EXPECT_EQ(std::string(ContentPath("data/1/1_1.map")), share + "data/1/1_1.map");
  EXPECT_EQ(std::string(ContentPath("icon/vek.bmp")), share + "icon/vek.bmp");
  // Saves belong to the data folder, so their names stay relative even when the content is
  // elsewhere.
  EXPECT_STREQ(ContentPath("save/config"), "save/config");
  // The match is on the whole folder name: "imagery" starts with "image" but is not a content
  // folder.
  EXPECT_STREQ(ContentPath("imagery/x"), "imagery/x");
}

TEST_F(GameFolderTest, WhatIsMissingIsNamed) {
  struct Case {
    const char* remove;  // under the content folder, or "" for no content at all
    const char* message;
  } cases[] = {
      {"", "no game folder: neither"},
      {"image", "cannot find the pictures: there is no folder"},
      {"sound/bgm", "cannot find the music:"},
      {"sound/se", "cannot find the sound effects:"},
      {"data", "cannot find the stage maps:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string game = dir.path() + "/g";
    // The rows share one folder, so it is cleared first; otherwise a row would find folders left
    // by the row before and miss the gap it is meant to test.
    std::filesystem::remove_all(game);
    test::MakeDirs(game);
    if (c.remove[0] != '\0') {
      MakeContent(game);
      std::filesystem::remove_all(game + "/" + c.remove);
    }
    GameFolders folders;
    std::string error;
    EXPECT_FALSE(FindGameFolders(game, nullptr, "/home/p", folders, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  GameFolders folders;
  std::string error;
  test::MakeDirs(dir.path() + "/p/bin");
  MakeContent(dir.path() + "/p/share/vek");
  // The content here is complete; the search fails just because there is no place to write to.
  EXPECT_FALSE(FindGameFolders(dir.path() + "/p/bin", nullptr, nullptr, folders, error));
  EXPECT_NE(error.find("neither XDG_DATA_HOME nor HOME"), std::string::npos) << error;
}

}  // namespace
}  // namespace vek
