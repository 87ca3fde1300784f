/*
 * Turns voice settings into samples and stores them as a 16-bit mono WAV. Render adds to a buffer
 * the caller has already sized, so repeated calls layer voices. Their sum may exceed full scale
 * until WriteWav clamps it.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gen {

double Duration(const Voice& v) { return v.attack + v.sustain + v.decay; }

// Twelve semitones double the frequency: note 69 gives 440 Hz, note 81 gives 880.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void Render(const Voice& v, std::vector<float>& buf, long at, bool wrap) {
  long n = static_cast<long>(Duration(v) * RATE);
  long size = static_cast<long>(buf.size());
  double phase = 0.0, lp = 0.0;
  // Xorshift never leaves zero, so a zero seed becomes 1.
  uint32_t noise = v.seed ? v.seed : 1;
  double noiseValue = 0.0;
  const double kPi = 3.14159265358979323846;
  for (long i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    double f = v.freq * std::pow(2.0, v.slide * t);
    if (v.arpTime > 0 && t >= v.arpTime) f *= v.arpMul;
    if (v.vibrato > 0) f *= std::pow(2.0, v.vibrato / 12.0 * std::sin(2 * kPi * v.vibratoRate * t));
    // The upper limit keeps each phase step below half a cycle, so the noise branch cannot skip a
    // half-period boundary.
    f = std::clamp(f, 20.0, RATE / 2.0 - 100);
    double prev = phase;
    phase += f / RATE;
    if (phase >= 1.0) phase -= std::floor(phase);
    double s = 0;
    switch (v.wave) {
      case Wave::SQUARE: s = phase < v.duty ? 0.8 : -0.8; break;
      case Wave::SAW: s = 1.6 * phase - 0.8; break;
      case Wave::SINE: s = std::sin(2 * kPi * phase); break;
      case Wave::TRIANGLE: s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
      case Wave::NOISE:
        // A new random value every half period gives pitched noise.
        if (phase < prev || (prev < 0.5 && phase >= 0.5)) {
          noise ^= noise << 13;
          noise ^= noise >> 17;
          noise ^= noise << 5;
          // The remainder 0..2000 maps to -1.0..1.0.
          noiseValue = (noise % 2001) / 1000.0 - 1.0;
        }
        s = noiseValue * 0.8;
        break;
    }
    lp += (s - lp) * v.lowpass;
    // A zero attack or sustain skips its branch, and so its division. With punch 0.3 the level
    // falls from 1.3 to 1.0 during the sustain.
    double env;
    if (t < v.attack)
      env = t / v.attack;
    else if (t < v.attack + v.sustain)
      env = 1.0 + v.punch * (1.0 - (t - v.attack) / v.sustain);
    else
      env = std::max(0.0, 1.0 - (t - v.attack - v.sustain) / v.decay);
    long k = at + i;
    if (wrap) k %= size;
    // Samples outside the buffer are dropped; it never grows.
    if (k >= 0 && k < size) buf[k] += static_cast<float>(lp * env * v.volume);
  }
}

// WAV fields are little-endian, so the low byte goes first.
static void Put16(FILE* f, unsigned v) {
  std::fputc(v & 0xFF, f);
  std::fputc((v >> 8) & 0xFF, f);
}
static void Put32(FILE* f, unsigned v) {
  Put16(f, v & 0xFFFF);
  Put16(f, v >> 16);
}

bool WriteWav(const std::string& path, const std::vector<float>& buf) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  unsigned bytes = static_cast<unsigned>(buf.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // 36 counts the header bytes after this field.
  Put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, RATE);
  Put32(f, RATE * 2);
  Put16(f, 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, bytes);
  for (float s : buf) {
    // -0.5 becomes -16000, written as 0xC180.
    int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f));
    Put16(f, static_cast<unsigned>(v) & 0xFFFF);
  }
  // Closing flushes buffered data, so a late write error can show here.
  return std::fclose(f) == 0;
}

}  // namespace gen
