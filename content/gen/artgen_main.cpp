// Writes every picture the game loads into a game folder:
//   vek-artgen GAME_DIR FONT_DIR
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "art.h"

namespace gen {

static std::string gOut;

void SetOutputDir(const std::string& dir) { gOut = dir; }

// Tries mkdir on each prefix that ends at a slash: "out/a/b.bmp" gives "out" and "out/a". Starting
// at 1 skips the leading slash of an absolute path. Results are ignored because a directory may
// already exist; a real failure surfaces when the file can't be written.
static void MakeParents(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

static void SaveWith(bool (*write)(const std::string&, const Canvas&), const std::string& rel,
                     const Canvas& c) {
  std::string path = gOut + "/" + rel;
  MakeParents(path);
  // Ends the whole run on failure, so callers get no status to check.
  if (!write(path, c)) {
    std::fprintf(stderr, "vek-artgen: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void Save(const std::string& rel, const Canvas& c) { SaveWith(WriteBmp, rel, c); }

void SavePng(const std::string& rel, const Canvas& c) { SaveWith(WritePng, rel, c); }

}  // namespace gen

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vek-artgen GAME_DIR FONT_DIR\n");
    return 2;
  }
  // Must come before anything is saved, since SaveWith prefixes this folder.
  gen::SetOutputDir(argv[1]);
  if (!gen::InitFonts(argv[2])) return 1;
  gen::WriteSprites();
  gen::WriteTiles();
  gen::WriteText();
  gen::WriteScenes();
  gen::WriteIcons();
  gen::DoneFonts();
  return 0;
}
