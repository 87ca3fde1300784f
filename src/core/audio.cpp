/*
 * Keeps music tracks and sound effects in numbered slots on SDL_mixer and assigns effects to mixer
 * channels itself. OpenAudio must come first, then LoadSounds fills the slots, and from then on
 * sounds are started and stopped by slot number. channelSound links the effect calls: PlaySe
 * claims a channel, StopSe and StopAllSe release it, and UpdateAudio releases those whose sound
 * has ended, so it has to run regularly or the channels run out. audioAvailable gates PlayMusic
 * and PlaySe, and one effect that fails to load clears it.
 */
#include "core/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/files.h"
#include "core/runtime.h"
#include "core/trace.h"
#include "platform/platform.h"

namespace vek {

namespace {

struct MusicEntry {
  const char* path;
  int loops;
};

// Slot 0 is the menus' track, 1..5 the stage groups', 6 the ending's (plays once).
constexpr MusicEntry MUSIC_FILES[] = {
    {"sound/bgm/01.ogg", -1}, {"sound/bgm/02.ogg", -1}, {"sound/bgm/03.ogg", -1},
    {"sound/bgm/04.ogg", -1}, {"sound/bgm/05.ogg", -1}, {"sound/bgm/06.ogg", -1},
    {"sound/bgm/07.ogg", 0},
};

constexpr const char* SOUND_FILES[] = {
    "sound/se/atk1.wav",    "sound/se/damage.wav",      "sound/se/l1.wav",
    "sound/se/landing.wav", "sound/se/msg.wav",         "sound/se/select.wav",
    "sound/se/sw.wav",      "sound/se/jump.wav",        "sound/se/puwa.wav",
    "sound/se/reflect_hit.wav", "sound/se/item.wav",    "sound/se/se01.wav",
    "sound/se/se02.wav",    "sound/se/se03.wav",        "sound/se/se04.wav",
    "sound/se/se05.wav",    "sound/se/se06.wav",        "sound/se/se07.wav",
    "sound/se/se08.wav",    "sound/se/se09.wav",        "sound/se/se10.wav",
};

// Can be 0 while mixerOpen is true: after a failed effect the mixer still runs, but PlayMusic and
// PlaySe do nothing.
int audioAvailable = 0;
bool mixerOpen = false;  // the mixer opened: a sound that does not load is the file's fault
int masterVolumeNow = 128;
Mix_Music* music[MUSIC_SLOTS];
int musicLoops[MUSIC_SLOTS];
Mix_Chunk* sounds[SOUND_SLOTS];
// The slot each channel was given, or -1 when free; 0 cannot mean free because it is a real slot.
// A larger SE_CHANNELS needs more initialisers here, or the added channels would start out as
// taken by slot 0.
int channelSound[SE_CHANNELS] = {-1, -1, -1, -1, -1, -1, -1, -1};

bool MusicSlotOk(int slot) { return slot >= 0 && slot < MUSIC_SLOTS; }
bool SoundSlotOk(int slot) { return slot >= 0 && slot < SOUND_SLOTS; }

}  // namespace

void OpenAudio() {
  masterVolumeNow = 128;
  SetMasterVolume(128);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    std::fprintf(stderr, "vek: playing without sound: %s\n", SDL_GetError());
    return;
  }
  // A buffer of 128 sample frames at 44100 Hz lasts about 3 ms, which keeps effects close to the
  // action. No channels are allocated here: SDL_mixer opens with eight by default, and SE_CHANNELS
  // relies on that.
  audioAvailable = Mix_OpenAudio(44100, AUDIO_S16, 2, 128) == 0 ? 1 : 0;
  mixerOpen = audioAvailable == 1;
  if (!mixerOpen) {
    std::fprintf(stderr, "vek: playing without sound: %s\n", Mix_GetError());
  }
  for (int i = 0; i < MUSIC_SLOTS; ++i) {
    music[i] = nullptr;
    musicLoops[i] = 0;
  }
  for (int i = 0; i < SOUND_SLOTS; ++i) {
    sounds[i] = nullptr;
  }
  for (int c = 0; c < SE_CHANNELS; ++c) {
    channelSound[c] = -1;
  }
}

void LoadSounds() {
  SceneId = SCENE_LOGO;
  int slot = 0;
  for (const MusicEntry& m : MUSIC_FILES) {
    LoadMusic(slot++, m.path, m.loops);
  }
  slot = 0;
  for (const char* path : SOUND_FILES) {
    LoadSe(slot++, path);
  }
  // Has to follow the loading, since a new chunk starts at full volume and only loaded chunks are
  // adjusted. The settings must already be in ConfigBlock.
  SetMasterVolume(ConfigBlock[cfg::masterVolume]);
}

void LoadMusic(int slot, const char* path, int loops) {
  // A filled slot keeps its track: a second load is ignored, its loops value included.
  if (!MusicSlotOk(slot) || music[slot] != nullptr) {
    return;
  }
  music[slot] = Mix_LoadMUS(ContentPath(path));
  musicLoops[slot] = loops;
  if (music[slot] == nullptr && mixerOpen) {
    ReportFileProblem(path, std::string("track not loaded: ") + Mix_GetError());
  }
}

void LoadSe(int slot, const char* path) {
  if (!SoundSlotOk(slot)) {
    return;
  }
  SDL_RWops* rw = SDL_RWFromFile(ContentPath(path), "rb");
  // The 1 hands rw over to the mixer, which closes it whether or not the load succeeds.
  sounds[slot] = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (sounds[slot] == nullptr) {
    // One missing effect silences the whole game for the rest of the run.
    if (mixerOpen) {
      ReportFileProblem(path, std::string("sound effect not loaded (the game stays silent): ") +
                                  Mix_GetError());
    }
    audioAvailable = 0;
  }
}

void PlayMusic(int slot) {
  if (!MusicSlotOk(slot) || music[slot] == nullptr || !audioAvailable) {
    return;
  }
  Mix_PlayMusic(music[slot], musicLoops[slot]);
  // Brings the level back to the master volume, so a fade left by SetMusicVolume does not carry
  // over into the next track.
  Mix_VolumeMusic(masterVolumeNow);
  Trace("music %d", slot);
}

void StopMusic(int slot) {
  if (!audioAvailable || !MusicSlotOk(slot) || music[slot] == nullptr) {
    return;
  }
  // Halts whichever track is playing; slot only decides whether the call goes ahead.
  Mix_HaltMusic();
  Trace("stopmusic");
}

void SetMusicVolume(int percent) {
  // The percentage is of the master volume, which itself stays unchanged: 50 with a master of 128
  // sets 64. The product is 64-bit so that a large percent cannot overflow it.
  Mix_VolumeMusic(static_cast<int>(static_cast<long long>(percent) * masterVolumeNow / 100));
}

int SetMasterVolume(int volume) {
  masterVolumeNow = volume;
  // Effect volume belongs to each chunk, so all loaded ones are visited; music has a single level.
  for (Mix_Chunk* chunk : sounds) {
    if (chunk != nullptr) {
      Mix_VolumeChunk(chunk, volume);
    }
  }
  Mix_VolumeMusic(volume);
  return 0;
}

void PlaySe(int slot) {
  if (!audioAvailable || !SoundSlotOk(slot)) {
    return;
  }
  // Stopping the slot's earlier run first makes a repeat restart the sound, and frees the channel
  // it held for the search below.
  StopSe(slot);
  int channel = -1;
  for (int c = 0; c < SE_CHANNELS; ++c) {
    if (channelSound[c] == -1) {
      channel = c;
      break;
    }
  }
  // With all eight channels taken the new sound is dropped; no playing sound is cut off for it.
  if (channel < 0 || sounds[slot] == nullptr) {
    return;
  }
  Mix_PlayChannel(channel, sounds[slot], 0);
  Mix_VolumeChunk(sounds[slot], masterVolumeNow);
  channelSound[channel] = slot;
  Trace("se %d", slot);
}

void StopSe(int slot) {
  for (int c = 0; c < SE_CHANNELS; ++c) {
    if (channelSound[c] == slot) {
      Mix_HaltChannel(c);
      channelSound[c] = -1;
    }
  }
}

void StopAllSe() {
  for (int c = 0; c < SE_CHANNELS; ++c) {
    channelSound[c] = -1;
  }
  Mix_HaltChannel(-1);
}

void UpdateAudio() {
  for (int c = 0; c < SE_CHANNELS; ++c) {
    // A finished sound keeps its channel reserved until this check sees it, because PlaySe looks
    // only at channelSound.
    if (channelSound[c] != -1 && Mix_Playing(c) == 0) {
      channelSound[c] = -1;
    }
  }
}

void CloseAudio() {
  for (int i = 0; i < MUSIC_SLOTS; ++i) {
    // Tracks and chunks are freed while the mixer is still open, and the pointers are cleared so
    // that a second CloseAudio does not free them again.
    if (music[i] != nullptr) {
      Mix_FreeMusic(music[i]);
      music[i] = nullptr;
    }
  }
  for (int i = 0; i < SOUND_SLOTS; ++i) {
    if (sounds[i] != nullptr) {
      Mix_FreeChunk(sounds[i]);
      sounds[i] = nullptr;
    }
  }
  // Nothing plays on a closed mixer: forget the channels so that a later
  // UpdateAudio does not ask the closed mixer about them.
  for (int c = 0; c < SE_CHANNELS; ++c) {
    channelSound[c] = -1;
  }
  Mix_CloseAudio();
  audioAvailable = 0;
  mixerOpen = false;
}

int AudioAvailable() { return audioAvailable; }

int ChannelSound(int channel) {
  return (channel >= 0 && channel < SE_CHANNELS) ? channelSound[channel] : -1;
}

int MusicLoaded(int slot) { return MusicSlotOk(slot) && music[slot] != nullptr; }

int SoundLoaded(int slot) { return SoundSlotOk(slot) && sounds[slot] != nullptr; }

}  // namespace vek
