// A small synthesizer shared by the sound-effect and music generators:
// oscillators with an envelope and a pitch slide, rendered into a float
// buffer. Noise comes from a fixed-seed generator, so output is repeatable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

constexpr int RATE = 22050;

enum class Wave { SQUARE, SAW, SINE, NOISE, TRIANGLE };

struct Voice {
  Wave wave = Wave::SQUARE;
  double freq = 440.0;      // start frequency, Hz
  double slide = 0.0;       // frequency change, octaves per second
  double duty = 0.5;        // square duty cycle
  double attack = 0.005;    // seconds
  double sustain = 0.05;    // seconds at full level
  double decay = 0.1;       // seconds to silence
  double punch = 0.0;       // extra level at the start of the sustain, 0..1
  double vibrato = 0.0;     // depth in semitones
  double vibratoRate = 6.0; // Hz
  double volume = 0.5;
  double arpTime = 0.0;     // when > 0: at this time the pitch jumps
  double arpMul = 1.0;      //   by this factor
  double lowpass = 1.0;     // 0..1 one-pole smoothing (1 = off)
  uint32_t seed = 1;        // noise seed
};

double Duration(const Voice& v);
// Mixes the voice into buf starting at sample `at`; with wrap, samples past
// the end continue at the start (for seamless loops).
void Render(const Voice& v, std::vector<float>& buf, long at, bool wrap = false);

// Frequency of a MIDI note number.
double NoteHz(int midi);

bool WriteWav(const std::string& path, const std::vector<float>& buf);

}  // namespace gen
