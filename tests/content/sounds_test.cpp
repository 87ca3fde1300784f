// The generated sounds: every effect and track loads with SDL_mixer, the
// tracks have the length of a real piece, and looping ones join without a
// click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string GamePath(const std::string& rel) { return std::string(VEK_GAME_DIR) + "/" + rel; }

const char* const EFFECTS[21] = {"atk1", "damage", "l1",   "landing", "msg",  "select", "sw",
                                 "jump", "puwa",   "reflect_hit", "item", "se01", "se02", "se03",
                                 "se04", "se05",   "se06", "se07",    "se08", "se09", "se10"};

TEST(GeneratedSounds, EveryEffectAndTrackLoadsInTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16, 2, 128), 0) << Mix_GetError();
  for (const char* name : EFFECTS) {
    std::string path = GamePath(std::string("sound/se/") + name + ".wav");
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    EXPECT_NE(chunk, nullptr) << path;
    if (chunk) {
      EXPECT_GT(chunk->alen, 44100u * 4 / 50) << path << " is shorter than 20 ms";
      Mix_FreeChunk(chunk);
    }
  }
  for (int n = 1; n <= 7; ++n) {
    std::string path = GamePath("sound/bgm/0" + std::to_string(n) + ".ogg");
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    EXPECT_NE(music, nullptr) << path;
    if (music) Mix_FreeMusic(music);
  }
  Mix_CloseAudio();
  SDL_Quit();
}

// Decodes a whole track to mono floats.
std::vector<float> Decode(const std::string& path, long* rate) {
  std::vector<float> out;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  *rate = ov_info(&vf, -1)->rate;
  int channels = ov_info(&vf, -1)->channels;
  for (;;) {
    float** pcm;
    int section;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) out.push_back(pcm[0][i] * (channels == 1 ? 1.0f : 0.5f) +
                                               (channels > 1 ? pcm[1][i] * 0.5f : 0.0f));
  }
  ov_clear(&vf);
  return out;
}

TEST(GeneratedSounds, TracksLastHalfAMinuteToNinetySecondsAndLoopSmoothly) {
  for (int n = 1; n <= 7; ++n) {
    std::string path = GamePath("sound/bgm/0" + std::to_string(n) + ".ogg");
    SCOPED_TRACE(path);
    long rate = 0;
    std::vector<float> pcm = Decode(path, &rate);
    ASSERT_GT(rate, 0);
    double seconds = static_cast<double>(pcm.size()) / rate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 90.0);
    float peak = 0;
    for (float s : pcm) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.3f) << "too quiet";
    if (n == 7) {
      // The ending plays once and fades out to silence.
      EXPECT_LT(std::fabs(pcm.back()), 0.01f);
    } else {
      // The jump from the last sample back to the first is no bigger than
      // the steps inside the music.
      float seam = std::fabs(pcm.back() - pcm.front());
      float biggest = 0;
      for (size_t i = 1; i < pcm.size(); ++i) biggest = std::max(biggest, std::fabs(pcm[i] - pcm[i - 1]));
      EXPECT_LE(seam, biggest);
      EXPECT_LT(seam, 0.25f);
    }
  }
}

}  // namespace
