#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "core/audio.h"
#include "core/config.h"
#include "core/runtime.h"
#include "test_support.h"

namespace vek {
namespace {

class AudioTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    test::MakeDirs("sound/se");
    for (const char* name :
         {"atk1", "damage", "l1", "landing", "msg", "select", "sw", "jump", "puwa", "reflect_hit",
          "item", "se01", "se02", "se03", "se04", "se05", "se06", "se07", "se08", "se09", "se10"}) {
      test::WriteWav(std::string("sound/se/") + name + ".wav");
    }
    OpenAudio();
  }
  void TearDown() override {
    CloseAudio();
    GameFixture::TearDown();
  }
  int ChannelsPlaying(int slot) {
    int n = 0;
    for (int c = 0; c < SE_CHANNELS; ++c) {
      n += ChannelSound(c) == slot;
    }
    return n;
  }
};

TEST_F(AudioTest, LoadsEverySoundAndSelectsTheLogo) {
  ASSERT_EQ(AudioAvailable(), 1) << "the dummy audio driver should open";
  SceneId = SCENE_QUIT;
  ConfigBlock[cfg::masterVolume] = 64;
  LoadSounds();
  EXPECT_EQ(SceneId, SCENE_LOGO);
  EXPECT_EQ(AudioAvailable(), 1);
  for (int slot = 0; slot <= 20; ++slot) {
    EXPECT_EQ(SoundLoaded(slot), 1) << slot;
  }
  EXPECT_EQ(MusicLoaded(0), 0) << "no track files here";
}

TEST_F(AudioTest, ChannelBookkeeping) {
  LoadSounds();
  ASSERT_EQ(AudioAvailable(), 1);
  // The same sound twice: the old instance is cut, only one channel holds it.
  PlaySe(3);
  PlaySe(3);
  EXPECT_EQ(ChannelsPlaying(3), 1);
  EXPECT_EQ(ChannelSound(0), 3);
  // Fill all eight channels with eight different sounds; a ninth is dropped.
  for (int slot = 4; slot < 11; ++slot) {
    PlaySe(slot);
  }
  for (int c = 0; c < SE_CHANNELS; ++c) {
    EXPECT_NE(ChannelSound(c), -1) << c;
  }
  PlaySe(15);
  EXPECT_EQ(ChannelsPlaying(15), 0);
  // One of the eight restarts on the channel its own halt freed.
  PlaySe(7);
  EXPECT_EQ(ChannelsPlaying(7), 1);
  StopSe(7);
  EXPECT_EQ(ChannelsPlaying(7), 0);
  StopAllSe();
  for (int c = 0; c < SE_CHANNELS; ++c) {
    EXPECT_EQ(ChannelSound(c), -1);
  }
  // A finished sound's channel is forgotten by the next update.
  PlaySe(2);
  for (int i = 0; i < 300 && ChannelsPlaying(2) != 0; ++i) {
    SDL_Delay(10);
    UpdateAudio();
  }
  EXPECT_EQ(ChannelsPlaying(2), 0);
}

TEST_F(AudioTest, ClosingForgetsTheChannels) {
  LoadSounds();
  PlaySe(3);
  PlaySe(4);
  CloseAudio();
  for (int c = 0; c < SE_CHANNELS; ++c) {
    EXPECT_EQ(ChannelSound(c), -1);
  }
  UpdateAudio();  // must not ask the closed mixer
  PlaySe(3);
  EXPECT_EQ(ChannelSound(0), -1);
}

TEST_F(AudioTest, OneMissingEffectSilencesEverything) {
  std::remove("sound/se/se05.wav");
  LoadSounds();
  EXPECT_EQ(AudioAvailable(), 0);
  EXPECT_EQ(SoundLoaded(15), 0);
  PlaySe(3);
  for (int c = 0; c < SE_CHANNELS; ++c) {
    EXPECT_EQ(ChannelSound(c), -1);
  }
}

}  // namespace
}  // namespace vek
