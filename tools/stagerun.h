// Running one stage of a game folder headless, for the stage tools: a
// scratch folder that borrows the game folder's files, SDL's dummy video, the
// virtual clock, and the progress record of a fresh attempt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/headless.h"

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
// image slots, input without buttons until a source is set; no audio.
bool StartHeadlessVideo(std::string& error);
void StopHeadlessVideo();

// Settings as on a fresh machine and the progress record of an attempt at
// stage `stage` of set `set`, with the intro cut short.
void PrepareAttempt(int set, int stage, bool playback);

// One attempt at one stage of a game folder, played headless with the
// virtual clock as fast as the machine allows. The game folder is only read:
// the attempt runs in a scratch folder.
struct Attempt {
  std::filesystem::path gameDir;
  int set = 1;
  int stage = 1;
  // The input: a replay file (played back as the game plays its replays),
  // or else the script, whose frame numbers count the frames from the first
  // frame of play on, paused frames included (0: from the first frame of
  // play, N: from the end of the N-th of those frames).
  std::filesystem::path replay;
  std::vector<ScriptStep> script;
  // Frames from the first frame of play on (paused ones included) after
  // which an attempt that has not ended is given up; 0: the replay's length,
  // or the script's last frame and 3600 more.
  uint32_t frameLimit = 0;
  // Whether frames are drawn, with the game folder's pictures. Play is the
  // same either way; without drawing it is many times faster.
  bool draw = false;
  // Called at the end of every frame (after the wait), when set.
  std::function<void()> onFrame;
};

struct AttemptOutcome {
  bool cleared = false;
  int32_t time = 0;    // packed as the records keep it, when cleared
  int32_t throws = 0;  // when cleared
  int32_t bonus = 0;   // when cleared
  int32_t frames = 0;  // frames of play until the clear, the miss or the limit
};

// Plays the attempt to its clear, miss or frame limit. False with a message
// when it cannot start (no such set, no scratch folder, no video). Afterwards
// the stage's state (the replay log included) is left as play left it.
// Every attempt starts the random numbers (spark angles) from the same seed.
bool PlayAttempt(const Attempt& attempt, AttemptOutcome& outcome, std::string& error);

// Whether the file text is an input script rather than a binary replay.
bool IsInputScript(const std::string& text);

}  // namespace vek::stages
