#include "fuzz_support.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/audio.h"
#include "core/config.h"
#include "core/files.h"
#include "core/frame.h"
#include "core/image.h"
#include "core/runtime.h"
#include "stage/stage.h"
#include "stagefile.h"
#include "stagerun.h"

namespace fs = std::filesystem;

namespace vek::fuzz {

namespace {

void Die(const char* what) {
  std::fprintf(stderr, "fuzz target: %s\n", what);
  std::abort();
}

// The scratch folder's parent: memory where the machine has it.
std::string ScratchParent() {
  if (access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
}

void LinkContent(const fs::path& game, const char* name) {
  std::error_code ec;
  fs::create_directory_symlink(game / name, name, ec);
  if (ec) {
    Die("cannot link the game folder's content");
  }
}

// A one-screen stage: start at (1, 1), a floor, and `enemies` as the row of
// enemy tokens above the floor.
std::string OwnStage(const std::string& header, const std::string& enemies) {
  const std::string empty(40, '.');
  const auto rows = [&empty](int count) {
    std::string text;
    for (int r = 0; r < count; ++r) {
      text += empty + "\n";
    }
    return text;
  };
  std::string floor;
  for (int c = 0; c < 20; ++c) {
    floor += "10";
  }
  return header + "start 1 1\nlayer1\n" + rows(14) + floor + "\nlayer2\n" + rows(15) +
         "items\n" + rows(15) + "enemies\n" + rows(13) + (enemies + empty).substr(0, 40) +
         "\n" + rows(1);
}

// data/ with the game folder's map sets 0 and 1, and set 2 (which the game
// never ships) made of two small stages of our own: stage 1 with only the
// bonus target (it clears at once), stage 2 with an enemy beside the start
// and an exit to the right into stage 1.
void MakeMapSets(const fs::path& game) {
  fs::create_directory("data");
  for (const char* set : {"0", "1"}) {
    std::error_code ec;
    fs::create_directory_symlink(game / "data" / set, fs::path("data") / set, ec);
  }
  fs::create_directory("data/2");
  const std::string own[2] = {OwnStage("", "........40"), OwnStage("exit right 1\n", "....10")};
  for (int stage = 1; stage <= 2; ++stage) {
    stages::StageMap map;
    std::vector<stages::Diagnostic> errors;
    std::string error;
    if (!stages::ParseStage(own[stage - 1], "own.stage", map, errors) ||
        !stages::WriteStageMaps(map, ".", 2, stage, error)) {
      Die("cannot make the fuzz stages");
    }
  }
}

}  // namespace

std::string GameDir() {
  const char* dir = std::getenv("VEK_FUZZ_GAME");
  return dir != nullptr && dir[0] != '\0' ? dir : VEK_FUZZ_GAME_DIR;
}

void EnterScratchGame(const ScratchContent& content) {
  static bool entered = false;
  if (entered) {
    return;
  }
  entered = true;
  const fs::path game = fs::absolute(GameDir());
  if (!fs::is_directory(game / "data")) {
    Die("no game folder: set VEK_FUZZ_GAME to a built game folder");
  }
  std::string tmpl = ScratchParent() + "/vek-fuzz-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr || chdir(tmpl.c_str()) != 0) {
    Die("cannot make a scratch folder");
  }
  // The folder goes when the process ends normally; a crash leaves it for
  // looking at.
  static const std::string scratch = tmpl;
  // Nothing in the scratch folder outlives the run: no flushing of storage,
  // which costs milliseconds a file on a busy machine.
  SetStorageFlush(false);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  });
  for (const char* dir : {"save", "config", "replay/0", "replay/1", "replay/2"}) {
    fs::create_directories(dir);
  }
  if (content.gameMaps) {
    MakeMapSets(game);
  } else {
    for (const char* dir : {"data/0", "data/1", "data/2"}) {
      fs::create_directories(dir);
    }
  }
  if (content.pictures) {
    LinkContent(game, "image");
  }
  std::string error;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!stages::StartHeadlessVideo(error)) {
    Die(error.c_str());
  }
  // Nobody looks at the pixels: every scene plays without drawing, as the
  // headless tools do, so an input costs its play logic and not its frames'
  // blits and fills.
  SetDrawing(false);
  if (content.sounds) {
    LinkContent(game, "sound");
    OpenAudio();
    LoadSounds();
  }
}

void PutFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size)) {
    Die("cannot write a scratch file");
  }
  std::fclose(f);
}

void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

CappedButtons::CappedButtons(std::vector<ScriptStep> steps, uint32_t cap)
    : script_(std::move(steps)), cap_(cap) {}

void CappedButtons::Pump() {
  ++pumps_;
  script_.Pump();
}

bool CappedButtons::Held(int button) {
  if (pumps_ >= cap_) {
    return button == BUTTON_START || button == BUTTON_L || button == BUTTON_R;
  }
  return script_.Held(button);
}

namespace {

// What a run leaves behind that the next input must not see.
void EndRun() {
  FreeAllImages();
  StopMusic(0);
  StopAllSe();
  SetButtonSource(nullptr);
}

}  // namespace

void RunGame(int32_t scene, CappedButtons& buttons) {
  InitInput();
  SetButtonSource(&buttons);
  SceneId = scene;
  RunScenes();
  WriteConfig("save/config");
  EndRun();
}

void RunStage(CappedButtons& buttons) {
  InitInput();
  SetButtonSource(&buttons);
  SceneId = SCENE_STAGE;
  StageSceneLoop();
  EndRun();
}

uint8_t Bytes::Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

uint32_t Bytes::Word16() {
  const uint32_t low = Byte();
  return low | (static_cast<uint32_t>(Byte()) << 8);
}

std::vector<uint8_t> Bytes::Take(size_t n) {
  const size_t count = n < left() ? n : left();
  std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + count);
  pos_ += count;
  return out;
}

std::vector<uint8_t> Bytes::Rest() { return Take(left()); }

std::vector<ScriptStep> ButtonSteps(Bytes& bytes, int count) {
  // Sixteen buttons: every one a key map can name, the diagonals by one.
  static const int BUTTONS[16] = {
      BUTTON_UP, BUTTON_DOWN, BUTTON_LEFT, BUTTON_RIGHT, BUTTON_START,  BUTTON_SELECT,
      BUTTON_L,  BUTTON_R,    BUTTON_A,    BUTTON_B,     BUTTON_X,      BUTTON_Y,
      BUTTON_VOLUP, BUTTON_VOLDOWN, BUTTON_CLICK, BUTTON_UPRIGHT,
  };
  std::vector<ScriptStep> steps;
  uint32_t frame = 0;
  for (int i = 0; i < count && bytes.left() > 0; ++i) {
    const uint32_t lasts = bytes.Byte() % 64 + 1;
    const uint32_t pick = bytes.Word16();
    uint32_t held = 0;
    for (int b = 0; b < 16; ++b) {
      if ((pick >> b & 1u) != 0) {
        held |= 1u << BUTTONS[b];
      }
    }
    // The quit combination ends runs early; the cap holds it at the end.
    const uint32_t quit = 1u << BUTTON_START | 1u << BUTTON_L | 1u << BUTTON_R;
    if ((held & quit) == quit) {
      held &= ~(1u << BUTTON_R);
    }
    steps.push_back({frame, held});
    frame += lasts;
  }
  return steps;
}

}  // namespace vek::fuzz
