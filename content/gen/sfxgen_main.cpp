// Writes the 21 sound effects into a game folder:  vek-sfxgen GAME_DIR
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "synth.h"

namespace gen {
namespace {

using Buffer = std::vector<float>;

Buffer Sized(double seconds) { return Buffer(static_cast<size_t>(seconds * RATE) + 1, 0.0f); }

Buffer One(const Voice& v) {
  Buffer b = Sized(Duration(v));
  Render(v, b, 0);
  return b;
}

// Layers several voices, each starting at its own time.
struct Layer {
  Voice v;
  double at;
};
Buffer Layers(const std::vector<Layer>& parts) {
  double end = 0;
  for (const Layer& p : parts) end = std::max(end, p.at + Duration(p.v));
  Buffer b = Sized(end);
  for (const Layer& p : parts) Render(p.v, b, static_cast<long>(p.at * RATE));
  return b;
}

Voice Tone(Wave w, double hz, double sustain, double decay, double volume) {
  Voice v;
  v.wave = w;
  v.freq = hz;
  v.sustain = sustain;
  v.decay = decay;
  v.volume = volume;
  return v;
}

// A jingle: notes (MIDI numbers, 0 = rest) of equal length, lead plus a
// softer triangle an octave lower.
Buffer Jingle(const std::vector<int>& notes, double step, int lastHold, double duty, uint32_t seed) {
  std::vector<Layer> parts;
  for (size_t i = 0; i < notes.size(); ++i) {
    if (!notes[i]) continue;
    bool last = i + 1 == notes.size();
    double hold = last ? step * lastHold : step * 0.7;
    Voice lead = Tone(Wave::SQUARE, NoteHz(notes[i]), hold, last ? 0.35 : 0.06, 0.28);
    lead.duty = duty;
    lead.punch = 0.3;
    lead.vibrato = last ? 0.15 : 0.0;
    lead.seed = seed;
    parts.push_back({lead, step * i});
    Voice low = Tone(Wave::TRIANGLE, NoteHz(notes[i] - 12), hold, last ? 0.35 : 0.06, 0.3);
    parts.push_back({low, step * i});
  }
  return Layers(parts);
}

Buffer Attack(int) {  // a quick swish
  Voice v = Tone(Wave::NOISE, 2400, 0.03, 0.12, 0.5);
  v.slide = -3.0;
  v.lowpass = 0.5;
  v.seed = 11;
  return One(v);
}
Buffer Damage(int) {  // a falling buzz
  Voice v = Tone(Wave::SQUARE, 420, 0.08, 0.25, 0.45);
  v.slide = -2.5;
  v.duty = 0.3;
  v.vibrato = 1.0;
  v.vibratoRate = 18;
  return One(v);
}
Buffer Catch(int) {  // bright two-step chirp
  Voice v = Tone(Wave::SQUARE, NoteHz(76), 0.06, 0.18, 0.35);
  v.arpTime = 0.05;
  v.arpMul = 1.5;
  v.punch = 0.4;
  v.duty = 0.25;
  Voice sp = Tone(Wave::SINE, NoteHz(88), 0.04, 0.15, 0.25);
  return Layers({{v, 0}, {sp, 0.05}});
}
Buffer Landing(int) {  // a soft thud
  Voice v = Tone(Wave::NOISE, 600, 0.01, 0.08, 0.5);
  v.slide = -2.0;
  v.lowpass = 0.25;
  v.seed = 21;
  Voice low = Tone(Wave::SINE, 110, 0.01, 0.07, 0.5);
  low.slide = -1.5;
  return Layers({{v, 0}, {low, 0}});
}
Buffer Message(int) {  // "not possible": two low beeps
  Voice v = Tone(Wave::SQUARE, NoteHz(52), 0.07, 0.03, 0.3);
  v.duty = 0.5;
  Voice w = v;
  w.freq = NoteHz(47);
  return Layers({{v, 0}, {w, 0.12}});
}
Buffer Select(int) {  // cursor tick
  Voice v = Tone(Wave::SQUARE, NoteHz(84), 0.015, 0.04, 0.25);
  v.duty = 0.25;
  return One(v);
}
Buffer Switch(int) {  // click and a rising tone
  Voice click = Tone(Wave::NOISE, 4000, 0.005, 0.02, 0.5);
  click.seed = 31;
  Voice v = Tone(Wave::SQUARE, NoteHz(67), 0.05, 0.08, 0.3);
  v.arpTime = 0.04;
  v.arpMul = 1.3348;  // a fourth up
  return Layers({{click, 0}, {v, 0.01}});
}
Buffer Jump(int) {  // the classic rising square
  Voice v = Tone(Wave::SQUARE, 260, 0.05, 0.12, 0.3);
  v.slide = 3.0;
  v.duty = 0.35;
  return One(v);
}
Buffer Throw(int) {  // whoosh with a puff of tone
  Voice n = Tone(Wave::NOISE, 1800, 0.04, 0.12, 0.4);
  n.slide = -2.0;
  n.lowpass = 0.35;
  n.seed = 41;
  Voice t = Tone(Wave::TRIANGLE, 520, 0.02, 0.08, 0.35);
  t.slide = -1.0;
  return Layers({{n, 0}, {t, 0}});
}
Buffer Burst(int) {  // a crumbling pop
  Voice n = Tone(Wave::NOISE, 900, 0.04, 0.25, 0.6);
  n.slide = -1.5;
  n.punch = 0.6;
  n.seed = 51;
  return One(n);
}
Buffer Stick(int) {  // a solid clunk
  Voice low = Tone(Wave::SQUARE, 150, 0.02, 0.07, 0.35);
  low.slide = -1.0;
  low.duty = 0.4;
  Voice ring = Tone(Wave::SINE, 900, 0.01, 0.09, 0.2);
  Voice n = Tone(Wave::NOISE, 2000, 0.01, 0.03, 0.3);
  n.seed = 61;
  return Layers({{low, 0}, {ring, 0}, {n, 0}});
}

// Record jingles, one per stage group: a fanfare in the group's key.
Buffer Record(int g) {
  static const int keys[5] = {72, 74, 69, 76, 67};
  int k = keys[g];
  std::vector<int> notes = {k, k + 4, k + 7, k + 12, 0, k + 7, k + 12, k + 16};
  return Jingle(notes, 0.11, 5, 0.5 - 0.05 * g, 70 + g);
}
// Plain clear jingles: shorter and calmer.
Buffer Plain(int g) {
  static const int keys[5] = {72, 74, 69, 76, 67};
  int k = keys[g];
  std::vector<int> notes = {k, k + 7, k + 4, k + 12};
  return Jingle(notes, 0.13, 4, 0.25, 80 + g);
}

// Every effect by slot: its file, its maker and the maker's argument (the
// stage group for the jingles).
struct Effect {
  const char* file;
  Buffer (*make)(int);
  int arg;
};
const Effect EFFECTS[21] = {
    {"atk1.wav", Attack, 0},    {"damage.wav", Damage, 0}, {"l1.wav", Catch, 0},
    {"landing.wav", Landing, 0}, {"msg.wav", Message, 0},   {"select.wav", Select, 0},
    {"sw.wav", Switch, 0},      {"jump.wav", Jump, 0},     {"puwa.wav", Throw, 0},
    {"reflect_hit.wav", Burst, 0}, {"item.wav", Stick, 0}, {"se01.wav", Record, 0},
    {"se02.wav", Record, 1},    {"se03.wav", Record, 2},   {"se04.wav", Record, 3},
    {"se05.wav", Record, 4},    {"se06.wav", Plain, 0},    {"se07.wav", Plain, 1},
    {"se08.wav", Plain, 2},     {"se09.wav", Plain, 3},    {"se10.wav", Plain, 4},
};

}  // namespace
}  // namespace gen

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vek-sfxgen GAME_DIR\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/sound";
  mkdir(dir.c_str(), 0755);
  dir += "/se";
  mkdir(dir.c_str(), 0755);
  for (const gen::Effect& e : gen::EFFECTS) {
    std::string path = dir + "/" + e.file;
    if (!gen::WriteWav(path, e.make(e.arg))) {
      std::fprintf(stderr, "vek-sfxgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
