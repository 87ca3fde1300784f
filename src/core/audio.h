// Music and sound-effect slots. Everything loads once at start-up; game code
// starts and stops slots by number. Sound effects share eight mixer channels
// that this module hands out itself, so one sound never plays twice at once.
#pragma once

namespace vek {

constexpr int MUSIC_SLOTS = 32;
constexpr int SOUND_SLOTS = 32;
constexpr int SE_CHANNELS = 8;

// Sound slots by their use (files in audio.cpp's table).
enum SoundSlotName : int {
  SE_CATCH = 2,           // "sound/se/l1.wav": an enemy caught
  SE_LANDING = 3,         // "sound/se/landing.wav"
  SE_MESSAGE = 4,         // "sound/se/msg.wav": not possible now
  SE_SELECT = 5,          // "sound/se/select.wav": cursor and value changes
  SE_SWITCH = 6,          // "sound/se/sw.wav"
  SE_JUMP = 7,            // "sound/se/jump.wav": jumps, springs and bumpers
  SE_THROW = 8,           // "sound/se/puwa.wav": throws and launchers
  SE_BURST = 9,           // "sound/se/reflect_hit.wav"
  SE_STICK = 10,          // "sound/se/item.wav"
  SE_RECORD_JINGLE = 11,  // 11..15: a record, one per stage group
  SE_CLEAR_JINGLE = 16,   // 16..20: a plain clear, one per stage group
};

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
