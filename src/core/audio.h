// Music and sound-effect slots. Everything loads once at start-up; game code
// starts and stops slots by number. Sound effects share eight mixer channels
// that this module hands out itself, so one sound never plays twice at once.
#pragma once

namespace vek {

constexpr int MUSIC_SLOTS = 32;
constexpr int SOUND_SLOTS = 32;
constexpr int SE_CHANNELS = 8;

void OpenAudio();
void LoadSounds();
void LoadMusic(int slot, const char* path, int loops);
void LoadSe(int slot, const char* path);
void PlayMusic(int slot);
void StopMusic(int slot);
void SetMusicVolume(int percent);
int SetMasterVolume(int volume);
void PlaySe(int slot);
void StopSe(int slot);
void StopAllSe();
void UpdateAudio();
void CloseAudio();

// Read-only views for drawing and tests.
int AudioAvailable();
int ChannelSound(int channel);  // the slot recorded on a channel, or -1
int MusicLoaded(int slot);
int SoundLoaded(int slot);

}  // namespace vek
