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
#include "core/input.h"

namespace vek::stages {

// The buttons a stage's play uses, as bits of a script step.
constexpr uint32_t RIGHT = 1u << BUTTON_RIGHT;
constexpr uint32_t LEFT = 1u << BUTTON_LEFT;
constexpr uint32_t JUMP = 1u << BUTTON_B;
constexpr uint32_t THROW = 1u << BUTTON_Y;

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

struct PlayOutcome {
  bool cleared = false;
  int32_t time = 0;    // packed as the records keep it, when cleared
  int32_t throws = 0;  // when cleared
  int32_t bonus = 0;   // when cleared
  int32_t frames = 0;  // frames of play until the clear, the miss or the limit
};

// The buttons of an attempt, asked for frame by frame as play goes on.
class PlayInput {
 public:
  virtual ~PlayInput() = default;
  // The buttons held from the end of the `frame`-th frame since play began
  // on, paused frames included (frame 0: from the first frame of play),
  // asked once per frame in order, when the world is as that frame left it.
  virtual uint32_t Buttons(uint32_t frame) = 0;
  // True ends the attempt after the current frame.
  virtual bool Over() const { return false; }
};

// An input script as play input.
class ScriptInput : public PlayInput {
 public:
  explicit ScriptInput(const std::vector<ScriptStep>& steps) : script_(steps) {}
  uint32_t Buttons(uint32_t frame) override;

 private:
  ScriptButtons script_;
  uint32_t pumps_ = 0;
};

// Plays one attempt at stage `stage` of set `set` in the current folder
// (a scratch folder, with the headless video started) to its clear, its miss
// or `frameLimit` frames since play began (paused ones included). Without input the stage's time-record
// replay in the folder is played back. Attempts can follow one another in
// the same folder: each starts from a fresh progress record.
PlayOutcome PlayAttempt(int set, int stage, PlayInput* input, uint32_t frameLimit);
// The same with an input script whose frame numbers count the frames since
// play began (0: from the first frame of play, N: from the end of the N-th).
PlayOutcome PlayAttempt(int set, int stage, const std::vector<ScriptStep>* script,
                        uint32_t frameLimit);

// One attempt at one stage of a game folder, in a scratch folder of its own
// with the headless video, as fast as the machine allows. The game folder is
// only read.
struct Attempt {
  std::filesystem::path gameDir;
  int set = 1;
  int stage = 1;
  // The input: a replay file (played back as the game plays its replays),
  // or else the script (frames counted as above).
  std::filesystem::path replay;
  std::vector<ScriptStep> script;
  // Frames since play began (paused ones included) after which an attempt
  // that has not ended is given up; 0: the replay's length, or the script's
  // last frame and SCRIPT_GRACE_FRAMES more.
  uint32_t frameLimit = 0;
  // Whether frames are drawn, with the game folder's pictures. Play is the
  // same either way; without drawing it is many times faster.
  bool draw = false;
  // Called at the end of every frame (after the wait), when set.
  std::function<void()> onFrame;
};

// Extra frames an input script gets after its last line.
constexpr uint32_t SCRIPT_GRACE_FRAMES = 3600;

// Plays the attempt to its clear, miss or frame limit. False with a message
// when it cannot start (no such set, no scratch folder, no video). Afterwards
// the stage's state (the replay log included) is left as play left it.
// Every attempt starts the random numbers (spark angles) from the same seed.
bool PlayAttempt(const Attempt& attempt, PlayOutcome& outcome, std::string& error);

// Whether the file text is an input script rather than a binary replay.
bool IsInputScript(const std::string& text);

}  // namespace vek::stages
