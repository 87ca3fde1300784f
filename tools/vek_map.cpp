// vek-map: compile stage text to map files, turn map files back into text,
// lint stages, and build a game folder's maps and target table.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/frame.h"
#include "core/input.h"
#include "core/runtime.h"
#include "png_writer.h"
#include "stage/stage.h"
#include "stagefile.h"
#include "stagerun.h"

namespace fs = std::filesystem;
using namespace vek::stages;

namespace {

// Compiles stage text into the map files a game folder holds, and turns map files back into text,
// checks stages or pictures them. The commands that start from stage text share one path: the text
// is parsed into a StageMap, which is then linted, written out or played. The build command joins
// parsing, linting and writing for a whole folder tree and gathers the targets on the way.
// Rendering runs the real stage scene in a scratch folder, where a frame hook takes the picture
// and a button source then ends the scene. Problems go to stderr, so stdout carries just stage
// text or the build count.
const char* USAGE =
    "usage:\n"
    "  vek-map compile STAGE.stage GAMEDIR SET STAGE   write the four map files\n"
    "  vek-map text GAMEDIR SET STAGE                  print map files as stage text\n"
    "  vek-map lint STAGE.stage...                     check stages; exit 1 on problems,\n"
    "                                                  warn about misplaced scenery\n"
    "  vek-map build STAGESDIR GAMEDIR                 compile STAGESDIR/<set>/<n>.stage\n"
    "                                                  and write GAMEDIR/save/target\n"
    "  vek-map render STAGE.stage GAMEDIR OUT.png [SET STAGE]\n"
    "                                                  picture the stage as play begins,\n"
    "                                                  with GAMEDIR's pictures\n";

// Reads and parses a stage file, printing its problems.
bool LoadStage(const std::string& path, StageMap& map) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    return false;
  }
  std::vector<Diagnostic> errors;
  if (!ParseStage(text, path, map, errors)) {
    for (const Diagnostic& d : errors) {
      std::fprintf(stderr, "%s\n", d.Text().c_str());
    }
    return false;
  }
  return true;
}

// The stage numbers of the <n>.stage files beside a stage file: its set.
std::set<int> StagesBeside(const std::string& path) {
  // If the folder can't be opened, the error code makes the loop run zero times and the set comes
  // back empty. Files whose stem isn't a number are passed over.
  std::set<int> stages;
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  // A bare file name such as 3.stage has an empty parent path, which stands for the current
  // folder.
  if (folder.empty()) {
    folder = ".";
  }
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    int stage = 0;
    if (entry.path().extension() == ".stage" && ParseNumber(entry.path().stem().c_str(), stage)) {
      stages.insert(stage);
    }
  }
  return stages;
}

// Joins the problems of the map itself with those of its exits, which need the neighbouring stage
// numbers. True means that neither check found anything.
bool Lint(const std::string& path, const StageMap& map) {
  auto problems = LintStage(map, path);
  for (Diagnostic& d : LintExits(map, path, StagesBeside(path))) {
    problems.push_back(d);
  }
  for (const Diagnostic& d : problems) {
    std::fprintf(stderr, "%s\n", d.Text().c_str());
  }
  return problems.empty();
}

bool Compile(const StageMap& map, const std::string& gameDir, int set, int stage) {
  std::error_code ec;
  fs::create_directories(gameDir + "/data/" + std::to_string(set), ec);
  std::string error;
  if (!WriteStageMaps(map, gameDir, set, stage, error)) {
    std::fprintf(stderr, "vek-map: %s\n", error.c_str());
    return false;
  }
  return true;
}

// Stage files are STAGESDIR/<set>/<n>.stage; the target table holds record
// set 0 (map set 1) at words 200/300 + n and record set 1 (map set 2) at
// 250/300 + 50 + n. Map set 0 (the demonstration) has no records.
int Build(const std::string& stagesDir, const std::string& gameDir) {
  // Stages without a target keep zeros here, and vek-probe counts a zero time as no target to
  // meet.
  std::vector<int32_t> targets(1024, 0);
  int built = 0;
  bool ok = true;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(stagesDir, ec)) {
    if (entry.path().extension() == ".stage") {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified, so sorting keeps the order of work and messages steady between
  // runs. It goes by path text: 10.stage comes before 2.stage.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    int set = 0, stage = 0;
    if (!ParseNumber(file.parent_path().filename().c_str(), set) ||
        !ParseNumber(file.stem().c_str(), stage) || set < 0 || set > 2 || stage < 1 ||
        stage > 50) {
      std::fprintf(stderr, "%s: name must be <set 0..2>/<stage 1..50>.stage\n", file.c_str());
      ok = false;
      continue;
    }
    StageMap map;
    // The order matters: a stage's maps are written only after it parses and lints without
    // problems. A failing stage is skipped and the rest still build, but the exit status becomes
    // 1.
    if (!LoadStage(file.string(), map) || !Lint(file.string(), map) ||
        !Compile(map, gameDir, set, stage)) {
      ok = false;
      continue;
    }
    if (set > 0 && map.hasTarget) {
      // Set 2 stage 7 gives r = 57, so its time goes to word 257 and its throws to word 357. As r
      // runs from 1 to 100, times fill 201 to 300 and throws 301 to 400 without overlap.
      const int r = (set == 2 ? 50 : 0) + stage;
      targets[200 + r] = map.targetTime;
      targets[300 + r] = map.targetThrows;
    }
    ++built;
  }
  // The table is written even when some stages failed; their entries stay zero.
  fs::create_directories(gameDir + "/save", ec);
  const std::string targetPath = gameDir + "/save/target";
  if (vek::WriteFileWords(targetPath.c_str(), targets.data(), 1024) != 0) {
    std::fprintf(stderr, "vek-map: cannot write %s\n", targetPath.c_str());
    ok = false;
  }
  std::printf("built %d stages\n", built);
  return ok ? 0 : 1;
}

// Holds the quit combination once the picture is taken, which closes the
// stage scene after that frame.
class QuitWhenTaken : public vek::ButtonSource {
 public:
  void Pump() override {}
  bool Held(int button) override {
    return taken && (button == vek::BUTTON_START || button == vek::BUTTON_L ||
                     button == vek::BUTTON_R);
  }
  bool taken = false;
};

// The frame hook receives nothing but a number, so what it shares with Render lives at file scope.
QuitWhenTaken renderButtons;
std::string renderOut;
bool renderSaved = false;

void TakeFirstPlayFrame(uint32_t) {
  // After the first frame of play: the frame that ends the intro still shows it.
  const bool played = vek::StageState == vek::STAGE_PLAY && vek::replayFrame >= 2;
  // Taken at most once. The clear and end states count too, so a stage that finishes before its
  // second frame of play still gets a picture. The flag is set even if saving fails, since it is
  // what closes the scene.
  if (!renderButtons.taken && (played || vek::StageState == vek::STAGE_CLEAR ||
                               vek::StageState == vek::STAGE_END)) {
    renderSaved = SavePng(vek::screen, renderOut.c_str());
    renderButtons.taken = true;
  }
}

// The stage as a player sees it on the first frame of play.
int Render(const std::string& stageFile, const std::string& gameDir, const std::string& out,
           int set, int stage) {
  StageMap map;
  if (!LoadStage(stageFile, map)) {
    return 1;
  }
  std::error_code ec;
  // Made absolute before the working folder changes, or a relative name would end up inside the
  // scratch folder.
  renderOut = fs::absolute(out, ec).string();
  std::string error;
  Scratch scratch;
  // Maps are not borrowed, so the stage is written into an empty data folder of the scratch
  // folder; the pictures are borrowed because the frame is drawn.
  if (!scratch.Make(gameDir, set, {false, true}, error) ||
      !WriteStageMaps(map, scratch.path().string(), set, stage, error)) {
    std::fprintf(stderr, "vek-map: %s\n", error.c_str());
    return 1;
  }
  scratch.Enter();
  if (!StartHeadlessVideo(error)) {
    std::fprintf(stderr, "vek-map: %s\n", error.c_str());
    return 1;
  }
  // The source and the hook must be in place before the scene loop starts, as the loop returns
  // only after they have done their work.
  vek::SetButtonSource(&renderButtons);
  vek::SetFrameHook(TakeFirstPlayFrame);
  PrepareAttempt(set, stage, false);
  vek::StageSceneLoop();
  StopHeadlessVideo();
  if (!renderSaved) {
    std::fprintf(stderr, "vek-map: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int set = 0, stage = 0;
  if (command == "compile" && argc == 6 && ParseNumber(argv[4], set) &&
      ParseNumber(argv[5], stage)) {
    StageMap map;
    // Unlike build, this writes the maps without linting them.
    return LoadStage(argv[2], map) && Compile(map, argv[3], set, stage) ? 0 : 1;
  }
  if (command == "text" && argc == 5 && ParseNumber(argv[3], set) &&
      ParseNumber(argv[4], stage)) {
    StageMap map;
    if (!ReadStageMaps(argv[2], set, stage, map)) {
      std::fprintf(stderr, "vek-map: no map files for set %d stage %d in %s\n", set, stage,
                   argv[2]);
      return 1;
    }
    std::fputs(FormatStage(map).c_str(), stdout);
    return 0;
  }
  if (command == "lint" && argc > 2) {
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
      StageMap map;
      if (!LoadStage(argv[i], map)) {
        ok = false;
        continue;
      }
      // Lint stands on the left so that it runs, and prints, even after an earlier file has
      // failed.
      ok = Lint(argv[i], map) && ok;
      // Warnings about the look leave the exit status alone.
      for (const Diagnostic& d : SceneryWarnings(map, argv[i])) {
        std::fprintf(stderr, "%s\n", d.Text().c_str());
      }
    }
    return ok ? 0 : 1;
  }
  if (command == "render" && (argc == 5 || argc == 7)) {
    // The set and stage decide the stage group's look; by default they come
    // from a path of the form <set>/<stage>.stage.
    const fs::path path(argv[2]);
    if (argc == 7) {
      if (!ParseNumber(argv[5], set) || !ParseNumber(argv[6], stage)) {
        std::fputs(USAGE, stderr);
        return 2;
      }
    } else if (!ParseNumber(path.parent_path().filename().c_str(), set) ||
               !ParseNumber(path.stem().c_str(), stage)) {
      // Both numbers are replaced together: 2/cave.stage, where only the folder is a number,
      // renders as set 1 stage 1.
      set = 1;
      stage = 1;
    }
    return Render(argv[2], argv[3], argv[4], set, stage);
  }
  if (command == "build" && argc == 4) {
    return Build(argv[2], argv[3]);
  }
  // Reached by an unknown command, a wrong argument count or, for compile and text, a number that
  // doesn't parse. Status 2 sets misuse apart from failed work, which gives 1.
  std::fputs(USAGE, stderr);
  return 2;
}
