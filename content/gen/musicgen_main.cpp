// Composes and encodes the seven music tracks:  vek-musicgen GAME_DIR
// A tiny sequencer writes bass, chords, melody and drums from a chord
// progression and a seeded motif; looping tracks are mixed circularly so
// that the end flows into the start without a click.
#include <sys/stat.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "raster.h"  // Rng
#include "synth.h"

namespace gen {
namespace {

struct Track {
  const char* file;
  int bpm;
  int root;                // MIDI note of the key's tonic (octave 3)
  bool minor;
  std::vector<int> chords; // scale degrees 0..6, one per bar, cycled
  int bars;
  Wave lead;
  double leadDuty;
  int drums;               // 0 none, 1 light, 2 full, 3 driving
  bool arp;                // sixteenth arpeggio instead of held chords
  uint32_t seed;
  bool loops;
};

const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};

// Rounds the octave down for negative degrees too, so d stays within 0..6. Degree 7 gives octave 1
// and d 0, the tonic an octave up; degree -1 gives octave -1 and d 6, which in major is root - 12
// + 11, one semitone below the root.
int ScaleNote(const Track& t, int degree) {
  const int* s = t.minor ? MINOR : MAJOR;
  int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - oct * 7;
  return t.root + 12 * oct + s[d];
}

struct Song {
  // Held by reference, so the track must outlive the song.
  const Track& t;
  std::vector<float> buf;
  double step;  // seconds per sixteenth
  Song(const Track& tr, double seconds) : t(tr), buf(static_cast<size_t>(seconds * RATE), 0.0f) {
    // A beat is four sixteenths: at 100 bpm this is 60 / 100 / 4 = 0.15 seconds.
    step = 60.0 / t.bpm / 4.0;
  }
  // The start sample is computed from the absolute position instead of by adding up rounded steps,
  // so timing errors don't grow over the track.
  void Play(Voice v, int sixteenth) { Render(v, buf, static_cast<long>(sixteenth * step * RATE), t.loops); }
};

Voice Note(Wave w, int midi, double hold, double decay, double vol) {
  Voice v;
  v.wave = w;
  v.freq = NoteHz(midi);
  v.attack = 0.004;
  v.sustain = hold;
  v.decay = decay;
  v.volume = vol;
  return v;
}

// Adds one bar of drums. Style 1 has kicks on steps 0 and 8 and hats on even steps, style 2 adds
// snares on 4 and 12, and style 3 adds kicks on 6 and 10 and hats on the odd steps.
void Drums(Song& s, int bar) {
  int base = bar * 16;
  int style = s.t.drums;
  if (!style) return;
  for (int i = 0; i < 16; ++i) {
    bool kick = (i == 0 || i == 8) || (style >= 3 && (i == 6 || i == 10));
    bool snare = style >= 2 && (i == 4 || i == 12);
    bool hat = style >= 1 && (i % 2 == 0 || style >= 3);
    if (kick) {
      Voice k = Note(Wave::SINE, 40, 0.02, 0.12, 0.55);
      // Replaces the pitch that Note derived from its MIDI argument; the snare and hat do the
      // same.
      k.freq = 150;
      k.slide = -4.0;
      s.Play(k, base + i);
    }
    if (snare) {
      Voice n = Note(Wave::NOISE, 0, 0.01, 0.12, 0.22);
      n.freq = 3000;
      n.lowpass = 0.6;
      // Varies with bar and step, while the hat's seed depends on the step alone.
      n.seed = 900 + bar * 16 + i;
      s.Play(n, base + i);
    }
    if (hat && !snare) {
      Voice h = Note(Wave::NOISE, 0, 0.004, 0.03, i % 4 == 2 ? 0.09 : 0.05);
      h.freq = 8000;
      h.seed = 500 + i;
      s.Play(h, base + i);
    }
  }
}

// A two-bar motif: rhythm positions and scale-degree offsets from the
// chord root, made from the track's seed.
struct Motif {
  // Parallel arrays with one entry per note; at and len count sixteenths.
  std::vector<int> at, len, degree;
};

Motif MakeMotif(Rng& r) {
  static const int rhythms[4][8] = {{0, 4, 6, 8, 12, 16, 20, 24},
                                    {0, 2, 4, 8, 10, 12, 16, 24},
                                    {0, 6, 8, 12, 14, 16, 22, 24},
                                    {0, 4, 8, 10, 12, 18, 20, 24}};
  const int* rh = rhythms[r.Range(0, 3)];
  Motif m;
  // Starts on degree 0, 2 or 4, which are the root, third and fifth of the chord.
  int deg = r.Range(0, 2) * 2;
  for (int i = 0; i < 8; ++i) {
    m.at.push_back(rh[i]);
    // Each note lasts until the next onset, and the last one until the end of the two bars at 32.
    // An onset at 24 in last place gets length 8.
    m.len.push_back((i + 1 < 8 ? rh[i + 1] : 32) - rh[i]);
    m.degree.push_back(deg);
    int move = r.Range(-2, 2);
    // Avoids a repeated note, although the clamp can still cause one at the edges of the range.
    if (move == 0) move = 1;
    deg = std::clamp(deg + move, -2, 9);
    // Sets the degree for the eighth and last note, overriding the random walk.
    if (i == 6) deg = r.Range(0, 1) * 2;  // land near a chord tone
  }
  return m;
}

// Plays the motif from the given bar on. Variation 0 leaves it as it is; otherwise the last three
// notes move, up two degrees for odd values and down one for even values.
void Melody(Song& s, const Motif& m, int bar, int variation) {
  // The motif spans two bars; its degrees follow the first bar's chord.
  int chord = s.t.chords[bar % s.t.chords.size()];
  for (size_t i = 0; i < m.at.size(); ++i) {
    int deg = m.degree[i] + chord;
    if (variation && i >= 5) deg += (variation % 2) ? 2 : -1;
    while (deg > 9) deg -= 7;  // keep the tune within a singable range
    int midi = ScaleNote(s.t, deg) + 12;
    // Leaves a gap before the next note. At 100 bpm a length of 4 holds 4 * 0.15 * 0.75 - 0.02 =
    // 0.43 seconds; the lower bound keeps very short notes from vanishing.
    double hold = std::max(0.03, m.len[i] * s.step * 0.75 - 0.02);
    Voice v = Note(s.t.lead, midi, hold, 0.08, 0.16);
    v.duty = s.t.leadDuty;
    v.vibrato = m.len[i] >= 6 ? 0.2 : 0.0;
    v.vibratoRate = 5.5;
    s.Play(v, bar * 16 + m.at[i]);
    // A soft echo a dotted eighth later.
    Voice e = v;
    e.volume *= 0.35;
    s.Play(e, bar * 16 + m.at[i] + 3);
  }
}

void Harmony(Song& s, int bar) {
  int chord = s.t.chords[bar % s.t.chords.size()];
  int root = ScaleNote(s.t, chord) - 12;
  // Bass: root and fifth in eighths.
  for (int i = 0; i < 16; i += 2) {
    // Steps 4 and 12 take the fifth, the remaining eighths the root.
    int n = (i % 8 == 4) ? ScaleNote(s.t, chord + 4) - 12 : root;
    Voice b = Note(Wave::TRIANGLE, n, s.step * 1.4, 0.05, 0.42);
    s.Play(b, bar * 16 + i);
  }
  // A triad stacked in thirds within the scale. For chord 4 the degrees are 4, 6 and 8, and
  // ScaleNote carries 8 into the next octave.
  int tones[3] = {ScaleNote(s.t, chord), ScaleNote(s.t, chord + 2), ScaleNote(s.t, chord + 4)};
  if (s.t.arp) {
    for (int i = 0; i < 16; ++i) {
      // Runs up the triad, then again an octave higher, a cycle of six steps that restarts with
      // each bar.
      Voice a = Note(Wave::SQUARE, tones[i % 3] + (i % 6 >= 3 ? 12 : 0), s.step * 0.5, 0.04, 0.06);
      a.duty = 0.25;
      s.Play(a, bar * 16 + i);
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      // Hold and decay together take 14 + 2 sixteenths, one whole bar.
      Voice p = Note(Wave::SAW, tones[k], s.step * 14, s.step * 2, 0.045);
      p.attack = 0.06;
      p.lowpass = 0.15;
      s.Play(p, bar * 16);
    }
  }
}

std::vector<float> Compose(const Track& t) {
  double bar = 60.0 / t.bpm * 4;
  // A looping track must be exactly its bars long for the wrap to stay in time; a one-shot gets
  // three more seconds for its last notes to ring.
  double seconds = bar * t.bars + (t.loops ? 0 : 3.0);
  Song s(t, seconds);
  Rng r(t.seed);
  // Both motifs draw from the same generator, a first, so an extra draw in MakeMotif would also
  // change b.
  Motif a = MakeMotif(r), b = MakeMotif(r);
  for (int i = 0; i < t.bars; ++i) {
    Harmony(s, i);
    Drums(s, i);
    // A motif covers two bars, so melody starts on even bars only.
    if (i % 2) continue;
    // Sections of eight bars: A A' B A, the last A leading back round.
    int section = (i / 8) % 4;
    int phrase = (i / 2) % 4;
    // The last two bars of a one-shot hold a single tonic, an octave above the root, instead of
    // the motif.
    if (!t.loops && i >= t.bars - 2) {
      Voice end = Note(t.lead, ScaleNote(t, 7), bar * 1.5, 1.5, 0.18);
      s.Play(end, i * 16);
      continue;
    }
    const Motif& m = section == 2 ? b : a;
    // The second section varies each of its phrases, with values 1 to 4; elsewhere just the fourth
    // phrase is varied.
    Melody(s, m, i, section == 1 ? phrase + 1 : (phrase == 3 ? 1 : 0));
  }
  // Normalise to a comfortable level.
  float peak = 0;
  for (float x : s.buf) peak = std::max(peak, std::fabs(x));
  // Silence keeps a gain of 1, which avoids dividing by zero.
  float gain = peak > 0 ? 0.8f / peak : 1.0f;
  for (float& x : s.buf) x *= gain;
  if (!t.loops) {  // the ending fades out over its tail
    size_t fade = static_cast<size_t>(2.5 * RATE);
    for (size_t i = 0; i < fade && i < s.buf.size(); ++i)
      s.buf[s.buf.size() - 1 - i] *= static_cast<float>(i) / fade;
  }
  return s.buf;
}

// Encodes mono samples as a variable-bitrate Ogg Vorbis file. Samples pass from the analysis
// buffer to blocks, packets and finally pages, and each stage is drained before more input is fed
// in.
bool EncodeOgg(const std::string& path, const std::vector<float>& pcm, int serial) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, RATE, 0.3f)) {
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", path.substr(path.rfind('/') + 1).c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet h0, h1, h2;
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  // The three headers must lead the stream in this order. The flush below forces them out so that
  // audio starts on a fresh page.
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_page og;
  bool ok = true;
  // Once a write fails, ok stays false and later writes are skipped, while encoding runs on to its
  // normal end.
  auto writePage = [&]() {
    ok = ok && std::fwrite(og.header, 1, og.header_len, f) == static_cast<size_t>(og.header_len);
    ok = ok && std::fwrite(og.body, 1, og.body_len, f) == static_cast<size_t>(og.body_len);
  };
  while (ogg_stream_flush(&os, &og)) writePage();
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min<size_t>(1024, pcm.size() - pos);
    if (n == 0) {
      // Writing zero samples tells the encoder that the input is over. It then releases its
      // remaining blocks, and the final page carries the end mark that stops the loop.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buf[0][i] = pcm[pos + i];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          writePage();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // Released in reverse order of dependency; vorbis_info has to go last because the encoder state
  // refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // Closes first, so the file is closed even after a failed write and errors from the final flush
  // count too.
  return std::fclose(f) == 0 && ok;
}

}  // namespace
}  // namespace gen

int main(int argc, char** argv) {
  using gen::Track;
  using gen::Wave;
  if (argc != 2) {
    std::fprintf(stderr, "usage: vek-musicgen GAME_DIR\n");
    return 2;
  }
  // Menus, the five stage groups, and the ending (played once).
  const Track tracks[7] = {
      {"01.ogg", 112, 55, false, {0, 5, 3, 4}, 16, Wave::SQUARE, 0.5, 1, true, 101, true},
      {"02.ogg", 132, 60, false, {0, 3, 4, 0, 5, 3, 1, 4}, 24, Wave::SQUARE, 0.25, 2, true, 202, true},
      {"03.ogg", 100, 50, true, {0, 5, 6, 4}, 16, Wave::TRIANGLE, 0.5, 1, false, 303, true},
      {"04.ogg", 116, 52, true, {0, 6, 5, 4}, 20, Wave::SAW, 0.5, 2, true, 404, true},
      {"05.ogg", 96, 57, false, {0, 3, 5, 4}, 16, Wave::SINE, 0.5, 1, false, 505, true},
      {"06.ogg", 140, 53, true, {0, 5, 2, 6, 0, 3, 4, 4}, 24, Wave::SQUARE, 0.125, 3, true, 606, true},
      {"07.ogg", 90, 53, false, {0, 4, 5, 3, 0, 1, 4, 0}, 16, Wave::TRIANGLE, 0.5, 1, false, 707, false},
  };
  std::string dir = std::string(argv[1]) + "/sound";
  // Creates one level at a time, so GAME_DIR itself must exist. An existing directory is fine;
  // other failures show up when EncodeOgg opens its file.
  mkdir(dir.c_str(), 0755);
  dir += "/bgm";
  mkdir(dir.c_str(), 0755);
  int serial = 1;
  for (const Track& t : tracks) {
    std::string path = dir + "/" + t.file;
    if (!gen::EncodeOgg(path, gen::Compose(t), serial++)) {
      std::fprintf(stderr, "vek-musicgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
