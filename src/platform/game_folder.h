// Where the desktop game finds its content and keeps what it writes.
//
// A game folder with its own save/ beside the program (the build's
// build/game/, or a copied folder) is used as it is: content and saves in one
// place. Otherwise the game is installed: the content is read from
// ../share/vek beside the program's folder, and save/, replay/ and config/
// live in $XDG_DATA_HOME/vek (by default ~/.local/share/vek), which is made
// and filled with the shipped target table and demonstration replay.
#pragma once

#include <string>

namespace vek {

struct GameFolders {
  std::string content;  // the folder of image/, sound/, data/, icon/
  std::string data;     // the folder the game runs in and writes into
};

// Chooses the folders for a program in exeDir. false with a one-line message
// naming what is missing when neither a game folder nor an installed one is
// there, or when the content lacks one of its folders.
bool FindGameFolders(const std::string& exeDir, const char* xdgDataHome, const char* home,
                     GameFolders& folders, std::string& error);

// Makes the data folder with its subfolders and copies the shipped read-only
// files (save/target, the demonstration replay) into it when they are
// missing or differ. false with a message when the folder cannot be made.
bool PrepareDataFolder(const GameFolders& folders, std::string& error);

// From now on content paths are read from folders.content (nothing changes
// when it is the data folder itself).
void SetContentFolder(const GameFolders& folders);

}  // namespace vek
