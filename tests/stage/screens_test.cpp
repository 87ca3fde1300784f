/*
 * Steps a stage through its intro, pause menu, viewer and result screen, checking the state, scene
 * and music each input leads to. StartStage writes a map and a work file and then runs StageInit,
 * and the tests feed held buttons frame by frame. The second fixture adds loaded sounds and a
 * trace file, so that music and effects can be checked as text. Configuration flags choose the
 * path and must be set before StartStage, since StageInit acts on them and clears the music flags.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/audio.h"
#include "core/config.h"
#include "core/runtime.h"
#include "core/trace.h"
#include "stage/stage.h"
#include "stage_fixture.h"

namespace vek {
namespace {

using test::Bit;
using namespace test::keys;


class ScreensTest : public test::StageTest {
 protected:
  // A floor and two enemies out of reach, so that nothing ends the attempt.
  void StartStage(int stage = 7) {
    test::StageMap map;
    map.stage = stage;
    map.tiles = test::CellRow(74, 0, 19, 100);
    map.enemies = {{15, 60, 101}, {16, 60, 101}};
    WriteStageMap(map);
    // The work file names the stage to open, so it has to be written before StageInit.
    test::WriteWork(1, stage);
    StageInit();
  }
  // Presses the buttons for one frame and lets them go on the next.
  void Press(uint32_t buttons) {
    // Two steps per press: the release lets the next press of the same button count as a new one.
    Hold(buttons);
    Step();
    Hold(0);
    Step();
  }
  void ToPause() {
    // With the intro skipped, play begins after two frames, well inside the limit of 10.
    ConfigBlock[cfg::skipIntro] = 1;
    StartStage();
    ASSERT_TRUE(StepUntil([] { return StageState == STAGE_PLAY; }, 10));
    Press(PAUSE);
    ASSERT_EQ(StageState, STAGE_PAUSE);
  }
};

TEST_F(ScreensTest, IntroLasts180FramesOrTwoWhenSkipped) {
  for (int skip = 0; skip <= 1; ++skip) {
    ConfigBlock[cfg::skipIntro] = skip;
    StartStage();
    int frames = 0;
    // The bound of 500 turns an intro that never ends into a failed count instead of a hang.
    while (StageState == STAGE_INTRO && frames < 500) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, skip ? 2 : 180);
    EXPECT_EQ(StageState, STAGE_PLAY);
    EXPECT_EQ(stageSeq.timer, 0);
  }
}

TEST_F(ScreensTest, PauseCursorWrapsAndResumeContinuesPlay) {
  ToPause();
  // While paused, stageSeq.timer is the menu cursor: 0 resumes, 1 retries and 2 quits. Up from 0
  // wraps to 2, and down from 2 wraps to 0.
  Press(UP);
  EXPECT_EQ(stageSeq.timer, 2);
  Press(DOWN);
  EXPECT_EQ(stageSeq.timer, 0);
  Press(DOWN);
  Press(DOWN);
  Press(DOWN);
  EXPECT_EQ(stageSeq.timer, 0);
  const int32_t frameBefore = replayFrame;
  Press(CONFIRM);
  EXPECT_EQ(StageState, STAGE_PLAY);
  EXPECT_EQ(replayFrame, frameBefore);  // paused frames leave the log alone
  // The step that closes the menu records nothing; this first full step of play adds one word.
  Step();
  EXPECT_EQ(replayFrame, frameBefore + 1);
}

TEST_F(ScreensTest, TheBackKeyPausesPlayAndResumesIt) {
  ConfigBlock[cfg::skipIntro] = 1;
  StartStage();
  ASSERT_TRUE(StepUntil([] { return StageState == STAGE_PLAY; }, 10));
  Press(test::BACK);
  EXPECT_EQ(StageState, STAGE_PAUSE);
  EXPECT_EQ(throwCount, 0);  // not the throw button, though the menus read it as Y
  Press(test::BACK);
  EXPECT_EQ(StageState, STAGE_PLAY);
  EXPECT_EQ(throwCount, 0);
}

// Moves the cursor down to a choice and confirms it. Cancel in the same frame wins over the end of
// the attempt but not over the scene already chosen: state returns to STAGE_PLAY while SceneId is
// SCENE_TITLE. Only a retry asks to keep the music, and a new StageInit clears that request before
// the next case.
TEST_F(ScreensTest, PauseChoicesEndTheAttempt) {
  struct Case {
    int downs;
    int fromStageSelect;
    bool withCancel;
    int32_t state;
    int32_t scene;
    int32_t keepMusic;
  };
  const Case cases[] = {
      {1, 0, false, STAGE_END, SCENE_STAGE, 1},         // retry
      {2, 0, false, STAGE_END, SCENE_TITLE, 0},         // quit
      {2, 1, false, STAGE_END, SCENE_STAGE_SELECT, 0},  // quit to the stage select
      {2, 0, true, STAGE_PLAY, SCENE_TITLE, 0},         // quit and cancel together
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.downs * 10 + c.fromStageSelect + (c.withCancel ? 100 : 0));
    // The previous case may have left another scene here.
    SceneId = SCENE_STAGE;
    ConfigBlock[cfg::fromStageSelect] = c.fromStageSelect;
    ToPause();
    for (int i = 0; i < c.downs; ++i) {
      Press(DOWN);
    }
    Hold(CONFIRM | (c.withCancel ? CANCEL : 0));
    Step(2);
    EXPECT_EQ(StageState, c.state);
    EXPECT_EQ(SceneId, c.scene);
    EXPECT_EQ(ConfigBlock[cfg::keepMusic], c.keepMusic);
  }
}

TEST_F(ScreensTest, ThePressThatClosesThePauseMenuDoesNotAlsoThrow) {
  // Y both closes the menu and throws. Held on after closing it, alone or
  // over a Retry or Quit chosen in the same frame, it throws nothing until
  // it has been let go and pressed again.
  for (int downs : {0, 1, 2}) {
    SCOPED_TRACE(downs);
    SceneId = SCENE_STAGE;
    ToPause();
    for (int i = 0; i < downs; ++i) {
      Press(DOWN);
    }
    // With no downs, cancel alone resumes. Otherwise confirm picks Retry or Quit in the same
    // frame, and the cancel still brings play back.
    Hold(downs == 0 ? CANCEL : CONFIRM | CANCEL);
    Step(2);
    ASSERT_EQ(StageState, STAGE_PLAY);
    Hold(CANCEL);
    Step(10);
    EXPECT_EQ(throwCount, 0);
    Hold(0);
    Step();
    Hold(CANCEL);
    Step(2);
    EXPECT_EQ(throwCount, 1);
    // Lets the button go so that the next case starts with nothing held.
    Hold(0);
    Step();
  }
}

// Left and right end the viewer and reopen it on the neighbouring stage, within 1 to 50. At either
// limit the press does nothing and the viewer keeps running.
TEST_F(ScreensTest, ViewerStepsBetweenStagesAndConfirmReturnsToTheTitle) {
  struct Case {
    int stage;
    uint32_t button;
    int32_t nextStage;
    int32_t scene;
    bool ends;
  };
  const Case cases[] = {
      {7, Bit(BUTTON_LEFT), 6, SCENE_STAGE, true},  {7, Bit(BUTTON_RIGHT), 8, SCENE_STAGE, true},
      {1, Bit(BUTTON_LEFT), 1, SCENE_STAGE, false}, {50, Bit(BUTTON_RIGHT), 50, SCENE_STAGE, false},
      {7, CONFIRM, 7, SCENE_TITLE, true},           {7, CANCEL, 7, SCENE_TITLE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage * 100 + static_cast<int>(c.button % 97));
    SceneId = SCENE_STAGE;
    ConfigBlock[cfg::viewerMode] = 1;
    StartStage(c.stage);
    ASSERT_EQ(StageState, STAGE_VIEWER);
    Press(c.button);
    Step(3);
    EXPECT_EQ(stageRunning == 0, c.ends);
    EXPECT_EQ(stageNo, c.nextStage);
    EXPECT_EQ(SceneId, c.scene);
    // At the limits the viewer is still open, so it is left with cancel before the scene is
    // finished.
    if (!c.ends) {
      Press(CANCEL);
    }
    FinishScene();
    // The work file carries the stage on to the next scene, so it must hold the stage last shown.
    EXPECT_EQ(test::ReadWords("save/work.sav")[work::stageNo], c.nextStage);
  }
}

TEST_F(ScreensTest, TheViewerNeverClearsAStage) {
  // No counted enemy, only the bonus target: an attempt would clear at once.
  test::StageMap map;
  map.stage = 9;
  map.tiles = test::CellRow(74, 0, 19, 100);
  map.enemies = {{5, 73, 401}};
  WriteStageMap(map);
  // The directory has to exist, because is_empty throws on a missing path.
  test::MakeDirs("replay/1");
  SceneId = SCENE_STAGE;
  ConfigBlock[cfg::viewerMode] = 1;
  // Below 9, so a clear of this stage would show as a raised value.
  ConfigBlock[cfg::highestStage] = 3;
  const int32_t best = ConfigBlock[cfg::bestTimeBase + 9];
  test::WriteWork(1, 9);
  StageInit();
  Step(300);
  EXPECT_EQ(StageState, STAGE_VIEWER);
  Press(CANCEL);
  FinishScene();
  EXPECT_EQ(SceneId, SCENE_TITLE);
  EXPECT_EQ(ConfigBlock[cfg::highestStage], 3);
  EXPECT_EQ(ConfigBlock[cfg::bestTimeBase + 9], best);
  EXPECT_TRUE(std::filesystem::is_empty("replay/1")) << "a replay was stored";
}

// The music and sound effects, played into the trace: every track is a short
// silent Ogg Vorbis file and every effect a short silent WAV.
class ScreensAudioTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    test::MakeDirs("sound/bgm");
    test::MakeDirs("sound/se");
    // The source path locates the fixture, since the test's other paths are relative to its
    // working directory.
    const std::filesystem::path silent =
        std::filesystem::path(__FILE__).parent_path() / "fixtures" / "silent.ogg";
    for (int i = 1; i <= 7; ++i) {
      std::filesystem::copy_file(silent, "sound/bgm/0" + std::to_string(i) + ".ogg");
    }
    for (const char* se : {"atk1", "damage", "l1",          "landing", "msg",  "select", "sw",
                           "jump", "puwa",   "reflect_hit", "item",    "se01", "se02",   "se03",
                           "se04", "se05",   "se06",        "se07",    "se08", "se09",   "se10"}) {
      test::WriteWav(std::string("sound/se/") + se + ".wav");
    }
    // The sound files must be in place before LoadSounds looks for them.
    OpenAudio();
    LoadSounds();
    SceneId = SCENE_STAGE;
    ASSERT_TRUE(TraceOpen("trace.txt"));
    // Without working audio, the cases that expect no music would pass for the wrong reason.
    ASSERT_EQ(AudioAvailable(), 1);
    ASSERT_EQ(MusicLoaded(2), 1);
  }
  void TearDown() override {
    TraceClose();
    StopAllSe();  // leaves no channel marked busy for the next test
    CloseAudio();
    ScreensTest::TearDown();
  }
  std::string TraceText() {
    // Buffered trace lines must reach the file before it is read.
    TraceFlush();
    return test::ReadText("trace.txt");
  }
};

// Music belongs to groups of ten stages. Going from 11 to 10 or from 10 to 11 enters another group
// and starts its track, while 12 to 11 stays within one and starts nothing.
TEST_F(ScreensAudioTest, ViewerPlaysTheGroupMusicOnlyWhenEnteringAGroup) {
  struct Case {
    int stage;
    uint32_t button;
    bool music;
  };
  const Case cases[] = {
      {11, Bit(BUTTON_LEFT), true},  // into stage 10
      {12, Bit(BUTTON_LEFT), false},
      {10, Bit(BUTTON_RIGHT), true},  // into stage 11
      {11, Bit(BUTTON_RIGHT), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ConfigBlock[cfg::viewerMode] = 1;
    StartStage(c.stage);
    // Reopened after StartStage, so that music from the stage's own start is not searched.
    ASSERT_TRUE(TraceOpen("trace.txt"));
    Press(c.button);
    const std::string trace = TraceText();
    EXPECT_EQ(trace.find("music ") != std::string::npos, c.music) << trace;
    FinishScene();
  }
}

// Coming from the menu starts the track at any stage. Otherwise only the first stage of a group
// does, unless keepMusic is set. The track is (stage - 1) / 10 + 1, so 11 and 12 give 2 and 41
// gives 5.
TEST_F(ScreensAudioTest, StageStartMusicRule) {
  struct Case {
    int stage;
    int fromMenu;
    int keep;
    const char* music;  // nullptr: none started
  };
  const Case cases[] = {
      {12, 1, 0, "music 2"}, {12, 0, 0, nullptr},   {11, 0, 0, "music 2"},
      {11, 0, 1, nullptr},   {41, 0, 0, "music 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage * 100 + c.fromMenu * 10 + c.keep);
    ASSERT_TRUE(TraceOpen("trace.txt"));
    ConfigBlock[cfg::musicFromMenu] = c.fromMenu;
    ConfigBlock[cfg::keepMusic] = c.keep;
    StartStage(c.stage);
    const std::string trace = TraceText();
    if (c.music != nullptr) {
      EXPECT_NE(trace.find(c.music), std::string::npos) << trace;
    } else {
      EXPECT_EQ(trace.find("music"), std::string::npos) << trace;
    }
    // Both flags serve one start only.
    EXPECT_EQ(ConfigBlock[cfg::musicFromMenu], 0);
    EXPECT_EQ(ConfigBlock[cfg::keepMusic], 0);
  }
}

// The effect number is 10 plus the group for a record and 15 plus the group otherwise. Stage 23 is
// in group 3, so 4 throws against a best of 5 play 13, and against 4 they play 18.
TEST_F(ScreensAudioTest, ResultJingleOfTheGroupRecordOrPlain) {
  struct Case {
    int stage;
    int32_t bestThrows;
    int playback;
    const char* se;
  };
  const Case cases[] = {
      {7, 5, 0, "se 11"},                                             // a throw record in group 1
      {7, 4, 0, "se 16"},                                             // equal: plain
      {23, 5, 0, "se 13"}, {23, 4, 0, "se 18"}, {23, 5, 1, "se 18"},  // playback shows no record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage * 100 + c.bestThrows * 10 + c.playback);
    ConfigBlock[cfg::replayPlayback] = c.playback;
    // An empty file is enough for the playback case to have a replay to open.
    test::WriteText("replay/1/replay_data_" + std::to_string(c.stage) + ".dat", "");
    StartStage(c.stage);
    // No time is below 0, so only the throws can make a record.
    ConfigBlock[cfg::bestTimeBase + c.stage] = 0;
    ConfigBlock[cfg::bestThrowsBase + c.stage] = c.bestThrows;
    throwCount = 4;
    StageState = STAGE_CLEAR;
    stageSeq.timer = 0;
    // Started just before the first result step, the one that plays the jingle.
    ASSERT_TRUE(TraceOpen("trace.txt"));
    Step();
    const std::string trace = TraceText();
    EXPECT_NE(trace.find(c.se), std::string::npos) << trace;
  }
}

}  // namespace
}  // namespace vek
