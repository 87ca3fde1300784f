// Running one stage of a game folder headless, for the stage tools: a
// scratch folder that borrows the game folder's files, SDL's dummy video, the
// virtual clock, and the progress record of a fresh attempt.
#pragma once

#include <filesystem>
#include <string>

namespace vek::stages {

struct ScratchOptions {
  bool linkData = true;     // use the game folder's maps (else an empty data/<set>/)
  bool linkImages = false;  // use the game folder's pictures (else none: faster)
};

// A scratch folder for an attempt at map set `set`: save/ with the game
// folder's target table, replay/<set>/, and data/ and image/ as chosen. The
// game folder itself is only read.
class Scratch {
 public:
  ~Scratch();
  bool Make(const std::filesystem::path& gameDir, int set, const ScratchOptions& options,
            std::string& error);
  const std::filesystem::path& path() const { return path_; }
  // Enters the scratch folder (the game runs with it as working folder).
  void Enter();

 private:
  std::filesystem::path path_;
};

// SDL's dummy video at 640 x 480 x 32 as the screen, the virtual clock, empty
// image slots, input without buttons until a source is set; no audio, and no
// messages about the content files the tools do without.
bool StartHeadlessVideo(std::string& error);
void StopHeadlessVideo();

// Settings as on a fresh machine and the progress record of an attempt at
// stage `stage` of set `set`, with the intro cut short.
void PrepareAttempt(int set, int stage, bool playback);

}  // namespace vek::stages
