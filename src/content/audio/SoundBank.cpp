/*
 * Draws the game's music loops and sound effects from tones and noise bursts. Instrument functions
 * add notes to a Mix, and recipes such as Coin or MenuMusic combine them and return finished
 * samples. The kRecipes table ties a clip name to its recipe, its loop flag and its loudness
 * level; SoundBank::Build walks it, makes the samples, evens them out with Level and wraps them as
 * mono clips. Gains inside a recipe therefore set the balance within a clip, while its final
 * loudness comes from the level. Noise seeds are constants, and Shared keeps one bank for the
 * whole program.
 */
#include "content/audio/SoundBank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "content/audio/Synth.h"

namespace qm::content {

namespace {

using namespace synth;

// ---------------------------------------------------------------- instruments

// A struck metal bar: bright at first, mellow as it rings.
void Bell(Mix& m, double t, double hz, double gain, double decay = 0.3, double ratio = 1.0) {
  // With the default decay of 0.3 the tone lasts 1.2 s, but its modulation decays at 0.12, so the
  // bright overtones go first. A caller that sizes a buffer for one bell needs four times the
  // decay.
  Add(m, Tone{.start = t,
              .length = decay * 4,
              .freq = hz,
              .gain = gain,
              .attack = 0.001,
              .decay = decay,
              .release = 0.05,
              .fmRatio = ratio,
              .fmIndex = 1.4,
              .fmDecay = decay * 0.4});
  // A quiet octave above, half as long and fading about three times as fast, adds sparkle to the
  // strike.
  Add(m, Tone{.start = t,
              .length = decay * 2,
              .freq = hz * 2.0,
              .gain = gain * 0.2,
              .attack = 0.001,
              .decay = decay * 0.35});
}

// A tone falling from 160 to 48 Hz makes the thump and a 12 ms noise click marks its start. The
// 0.28 s length has to agree with the length the songs pass to Song::Play, which sizes the buffer
// the kick is drawn into.
void Kick(Mix& m, double t, double gain) {
  Add(m, Tone{.start = t,
              .length = 0.28,
              .freq = 160,
              .freqEnd = 48,
              .gain = gain,
              .attack = 0.001,
              .decay = 0.09,
              .release = 0.02});
  Add(m, NoiseBurst{.start = t,
                    .length = 0.012,
                    .gain = gain * 0.25,
                    .decay = 0.004,
                    .release = 0.004,
                    .filter = Filter::High,
                    .cutoff = 3000,
                    .seed = 11});
}

// Noise around 2000 Hz is the rattle. The songs give 0.2 s as this drum's length, which is that of
// the noise burst.
void Snare(Mix& m, double t, double gain, std::uint64_t seed) {
  Add(m, NoiseBurst{.start = t,
                    .length = 0.2,
                    .gain = gain,
                    .attack = 0.001,
                    .decay = 0.06,
                    .filter = Filter::Band,
                    .cutoff = 2000,
                    .q = 0.7,
                    .seed = seed});
  // The drum's body: a triangle tone near 200 Hz at half the rattle's gain and half its length.
  Add(m, Tone{.start = t,
              .length = 0.1,
              .freq = 200,
              .freqEnd = 170,
              .gain = gain * 0.5,
              .attack = 0.001,
              .decay = 0.04,
              .wave = Wave::Triangle});
}

// Keeps the noise above 7500 Hz for 50 ms, so the hat stays clear of the bass and the chords. The
// seed comes from the caller, and each song uses its own.
void Hat(Mix& m, double t, double gain, std::uint64_t seed) {
  Add(m, NoiseBurst{.start = t,
                    .length = 0.05,
                    .gain = gain,
                    .attack = 0.001,
                    .decay = 0.015,
                    .release = 0.01,
                    .filter = Filter::High,
                    .cutoff = 7500,
                    .seed = seed});
}

// Two layers on the same pitch: a modulated tone whose bright start fades quickly, and under it a
// saw at 30% of the gain, filtered at 900 Hz, for warmth. The pitch is a MIDI note number, so
// adding 12 raises it an octave.
void Bass(Mix& m, double t, double len, double midi, double gain) {
  const double hz = NoteHz(midi);
  Add(m, Tone{.start = t,
              .length = len,
              .freq = hz,
              .gain = gain,
              .attack = 0.003,
              .decay = 0.25,
              .release = 0.03,
              .fmRatio = 1.0,
              .fmIndex = 2.2,
              .fmDecay = 0.08});
  Add(m, Tone{.start = t,
              .length = len,
              .freq = hz,
              .gain = gain * 0.3,
              .attack = 0.003,
              .decay = 0.2,
              .release = 0.03,
              .wave = Wave::Saw,
              .lowpass = 900});
}

// A soft electric-piano chord stab.
void Stab(Mix& m, double t, double len, std::initializer_list<double> notes, double gain) {
  // Each note gets the full gain, so a three-note chord at 0.085 can add up to about 0.255. Chords
  // need a smaller gain than single notes for the same weight.
  for (double n : notes)
    Add(m, Tone{.start = t,
                .length = len,
                .freq = NoteHz(n),
                .gain = gain,
                .attack = 0.004,
                .decay = 0.2,
                .release = 0.04,
                .fmRatio = 1.0,
                .fmIndex = 1.3,
                .fmDecay = 0.12});
}

// A square wave filtered at 2600 Hz with slight vibrato carries the tune; the softer tone an
// octave up fades sooner and brightens the start of the note.
void Lead(Mix& m, double t, double len, double midi, double gain) {
  const double hz = NoteHz(midi);
  Add(m, Tone{.start = t,
              .length = len,
              .freq = hz,
              .gain = gain,
              .attack = 0.01,
              .decay = 0.6,
              .release = 0.05,
              .wave = Wave::Square,
              .vibratoHz = 5.0,
              .vibratoDepth = 0.004,
              .lowpass = 2600});
  Add(m, Tone{.start = t,
              .length = len,
              .freq = hz * 2.0,
              .gain = gain * 0.15,
              .attack = 0.01,
              .decay = 0.2,
              .release = 0.05});
}

// A brass-like note: saw through a low-pass, a little vibrato.
void Brass(Mix& m, double t, double len, double midi, double gain, double decay = 0.0) {
  // The decay sets the character: the recipes pass 0.06 for a short hit and up to 0.5 for a held
  // chord.
  Add(m, Tone{.start = t,
              .length = len,
              .freq = NoteHz(midi),
              .gain = gain,
              .attack = 0.012,
              .decay = decay,
              .release = 0.08,
              .wave = Wave::Saw,
              .vibratoHz = 5.5,
              .vibratoDepth = 0.005,
              .lowpass = 3200});
}

// Glass-like high tinkles scattered in time, denser at first.
void Tinkles(Mix& m, double from, double span, int count, double lowHz, double highHz, double gain,
             std::uint64_t seed) {
  // One generator supplies time, pitch and gain in turn. Adding or reordering a draw shifts the
  // later values and changes the whole scatter.
  Noise r(seed);
  for (int i = 0; i < count; ++i) {
    const double u = r.Uniform(0.0, 1.0);
    // Squaring u crowds the early part: u = 0.5 lands a quarter of the way in, so about half of
    // the tinkles fall in the first quarter of the span.
    const double t = from + span * u * u;
    const double hz = r.Uniform(lowHz, highHz);
    // Later tinkles are quieter: the last factor falls from 1 at the start of the span to 0.4 at
    // its end.
    const double g = gain * r.Uniform(0.4, 1.0) * (1.0 - 0.6 * u);
    Add(m, Tone{.start = t, .length = 0.12, .freq = hz, .gain = g, .attack = 0.001, .decay = 0.03});
    // The second partial, at 2.76 times the pitch, is no whole multiple, which gives the glassy
    // ring. The cap takes hold above about 3620 Hz. The beat lengths given below imply 22050
    // samples a second, so 10000 Hz stays under the 11025 Hz limit beyond which a tone would fold
    // back to a wrong pitch.
    Add(m, Tone{.start = t,
                .length = 0.06,
                .freq = std::min(hz * 2.76, 10000.0),
                .gain = g * 0.5,
                .attack = 0.001,
                .decay = 0.015});
  }
}

// ---------------------------------------------------------------- music

struct Grid {
  double beat;  // seconds per beat
  // Turns a position or a length in beats into seconds; at 126 beats a minute, At(0.5) is about
  // 0.238.
  double At(double beats) const { return beats * beat; }
};

// A song is mostly repeats (the same kick, the same bass note), so each different note is drawn
// once and copied to every place it plays.
class Song {
 public:
  // The mix is exactly one loop long, and Play wraps around that length.
  explicit Song(double seconds) : mix(seconds) {}

  // kind and a, b tell notes apart; draw(m) draws the note at time 0 of m, over by `length`.
  template <class Draw>
  void Play(double start, int kind, double a, double b, double length, Draw&& draw) {
    // Rounds rather than truncates, since a beat is seldom an exact binary fraction. The first
    // off-beat at 126 beats a minute belongs at sample 5250, and a product a hair below that would
    // otherwise land one sample early.
    const auto at = static_cast<std::size_t>(std::lround(start * kSampleRate));
    // Finds the note or inserts an empty one. The length and the drawing code are not part of the
    // key, so two calls with equal kind, a and b must mean the same sound; whatever varies between
    // notes, such as a hat's level or a lead note's length, has to go into a or b.
    auto [it, isNew] = made_.try_emplace({kind, a, b});
    if (isNew) {
      // Drawn alone at time 0 in a buffer of its own, so the copy can be added at any position.
      Mix note(length);
      draw(note);
      it->second = std::move(note.samples);
    }
    // A note still sounding at the end of the loop goes on at its start, as it would when the
    // loop plays again: the seam is where the music simply carries on.
    const std::vector<float>& note = it->second;
    // Both the start and the running index wrap, so a note may begin close to the end, or even be
    // longer than the loop.
    const std::size_t size = mix.size();
    for (std::size_t i = 0; i < note.size(); ++i) mix.samples[(at + i) % size] += note[i];
  }

  // Public because the music functions hand it to FinishLoop once the last note is in.
  Mix mix;

 private:
  // Doubles are compared exactly here. That works because repeats pass the same constants or
  // repeat the same whole-number sums.
  std::map<std::tuple<int, double, double>, std::vector<float>> made_;
};

// Tells the instruments apart inside one Song. Each music function has its own Song, so the same
// kind may be drawn with other gains or seeds elsewhere.
enum Part { kKick, kSnare, kHat, kBass, kStab, kLead, kArp, kCounter };

// 126 beats a minute is exactly 10500 samples a beat: the loop is a whole number of beats.
std::vector<float> BackgroundMusic() {
  const Grid g{60.0 / 126.0};
  constexpr int kBars = 8;
  // Eight bars of four beats: 32 times 10500 is 336000 samples, about 15.2 s.
  Song song(g.At(kBars * 4));
  // C, G, Am, F twice; the last bar turns round through G back to C.
  const std::array<double, kBars> roots{48, 43, 45, 41, 48, 43, 45, 41};
  // Indexed by chord: C, G, Am, F and the G of the last bar. Inversions are chosen so that the
  // notes move by small steps from chord to chord.
  const std::array<std::array<double, 3>, 5> voicings{
      {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}, {59, 62, 67}}};
  const std::array<int, kBars> chordOf{0, 1, 2, 3, 0, 1, 2, 3};
  // Both stay just under half a beat, so a note ends before the next one of its instrument, half a
  // beat later at the earliest.
  const double stabLength = g.At(0.45), bassLength = g.At(0.48);
  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = bar * 4.0;
    for (int beat = 0; beat < 4; ++beat) {
      song.Play(g.At(b0 + beat), kKick, 0, 0, 0.28, [](Mix& m) { Kick(m, 0, 0.55); });
      // Beats count from 0, so the snare falls on the second and fourth beat of the bar.
      if (beat % 2 == 1) song.Play(g.At(b0 + beat), kSnare, 0, 0, 0.2, [](Mix& m) { Snare(m, 0, 0.3, 101); });
      song.Play(g.At(b0 + beat + 0.5), kHat, 0, 0, 0.05, [](Mix& m) { Hat(m, 0, 0.09, 201); });
      // The last two beats of bar 7 leave F for G, which leads back to the C at the start of the
      // loop. The bass loop below makes the same switch at eighth 4, and the two must change
      // together.
      const bool turn = bar == kBars - 1 && beat >= 2;
      const int chord = turn ? 4 : chordOf[static_cast<size_t>(bar)];
      const auto& v = voicings[static_cast<size_t>(chord)];
      // Capturing by reference is fine because Play calls the function before it returns and keeps
      // just the samples.
      song.Play(g.At(b0 + beat + 0.5), kStab, chord, 0, stabLength, [&](Mix& m) {
        Stab(m, 0, stabLength, {v[0], v[1], v[2]}, 0.085);
      });
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      const bool turn = bar == kBars - 1 && eighth >= 4;
      // The bass jumps between the root and its octave. Bar 7 plays 41, 53, 41, 53 on F and then
      // 43, 55, 43, 55 on G.
      const double note = (turn ? 43 : roots[static_cast<size_t>(bar)]) + (eighth % 2 ? 12 : 0);
      song.Play(g.At(b0 + eighth * 0.5), kBass, note, 0, bassLength,
                [&](Mix& m) { Bass(m, 0, bassLength, note, 0.28); });
    }
  }
  // The tune, in eighths: {start, length, note}.
  struct Note {
    double at, len, midi;
  };
  // Starts run from 0 to 63, eight to a bar. The entry at 28 lasts 3, which leaves eighth 31
  // silent as a breath before the second half.
  static constexpr Note kTune[] = {
      {0, 2, 76},  {2, 2, 79},  {4, 2, 84},  {6, 1, 83},  {7, 1, 79},                // C
      {8, 2, 74},  {10, 2, 79}, {12, 2, 83}, {14, 1, 81}, {15, 1, 79},               // G
      {16, 2, 72}, {18, 2, 76}, {20, 2, 81}, {22, 1, 79}, {23, 1, 76},               // Am
      {24, 2, 77}, {26, 2, 81}, {28, 3, 79},                                         // F
      {32, 1, 76}, {33, 1, 79}, {34, 2, 84}, {36, 2, 88}, {38, 1, 86}, {39, 1, 84},  // C
      {40, 2, 83}, {42, 2, 86}, {44, 2, 79}, {46, 1, 81}, {47, 1, 83},               // G
      {48, 2, 84}, {50, 1, 83}, {51, 1, 81}, {52, 2, 76}, {54, 2, 81},               // Am
      {56, 2, 81}, {58, 1, 79}, {59, 1, 77}, {60, 2, 76}, {62, 2, 74},               // F, G
  };
  for (const Note& n : kTune) {
    // Eighths become beats by halving: the entry {28, 3, 79} starts at beat 14 and lasts 1.5
    // beats, about 0.71 s.
    const double length = g.At(n.len * 0.5);
    // The length is part of the key because the tune uses the same pitch both long and short; 76
    // occurs with lengths 2 and 1.
    song.Play(g.At(n.at * 0.5), kLead, n.midi, n.len, length, [&](Mix& m) { Lead(m, 0, length, n.midi, 0.2); });
  }
  return FinishLoop(song.mix, 0.6f);
}

// 105 beats a minute is exactly 12600 samples a beat. The menu's music: unhurried and warm, soft
// chords on the off-beats, a walking bass, a bell tune over F, Dm, Bb, C.
std::vector<float> MenuMusic() {
  const Grid g{60.0 / 105.0};
  constexpr int kBars = 8;
  // 32 beats of 12600 samples make 403200, about 18.3 s.
  Song song(g.At(kBars * 4));
  const std::array<double, 4> roots{41, 38, 46, 36};  // F, D, Bb, C
  const std::array<std::array<double, 3>, 4> voicings{{{65, 69, 72}, {65, 69, 74}, {65, 70, 74}, {64, 67, 72}}};
  // Nearly a full beat each, twice the share the run music gives them, which makes this piece
  // sound smoother.
  const double stabLength = g.At(0.9), bassLength = g.At(0.95);
  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = bar * 4.0;
    // The four chords go round twice: bar 5 plays chord 1 again.
    const auto chord = static_cast<size_t>(bar % 4);
    for (int beat = 0; beat < 4; ++beat) {
      // Half as many kicks as the run music, and softer, with a single snare on the last beat of
      // the bar.
      if (beat % 2 == 0) song.Play(g.At(b0 + beat), kKick, 1, 0, 0.28, [](Mix& m) { Kick(m, 0, 0.4); });
      if (beat == 3) song.Play(g.At(b0 + beat), kSnare, 1, 0, 0.2, [](Mix& m) { Snare(m, 0, 0.14, 501); });
      for (int s = 0; s < 2; ++s) {
        // The hat between the beats is louder than the one on the beat. The level goes into the
        // key, so the two are drawn as separate notes.
        const double level = s ? 0.07 : 0.04;
        song.Play(g.At(b0 + beat + s * 0.5), kHat, level, 1, 0.05, [&](Mix& m) { Hat(m, 0, level, 601); });
      }
      const auto& v = voicings[chord];
      song.Play(g.At(b0 + beat + 0.5), kStab, static_cast<double>(chord), 1, stabLength,
                [&](Mix& m) { Stab(m, 0, stabLength, {v[0], v[1], v[2]}, 0.06); });
      // The bass walks root, fifth, octave, fifth.
      static constexpr double kWalk[4] = {0, 7, 12, 7};
      // In an F bar this gives 41, 48, 53, 48.
      const double note = roots[chord] + kWalk[beat];
      song.Play(g.At(b0 + beat), kBass, note, 1, bassLength, [&](Mix& m) { Bass(m, 0, bassLength, note, 0.22); });
    }
  }
  struct Note {
    double at, midi;  // in beats
  };
  static constexpr Note kTune[] = {
      {0, 77},  {1.5, 81}, {2, 84},  {3, 81},  {4, 82},  {5.5, 81}, {6, 77},  {8, 82},  {9.5, 86},
      {10, 84}, {11, 82},  {12, 79}, {14, 76}, {16, 77}, {17.5, 81}, {18, 84}, {19, 89}, {20, 86},
      {21.5, 84}, {22, 81}, {24, 82}, {25, 81}, {26, 79}, {27, 76}, {28, 77}, {30, 72},
  };
  // 1.2 s is the full length of a bell with decay 0.3. The last note starts at beat 30, or 17.14
  // s, so its final 0.06 s passes the end of the loop and sounds over the beginning.
  for (const Note& n : kTune)
    song.Play(g.At(n.at), kArp, n.midi, 1, 1.2, [&](Mix& m) { Bell(m, 0, NoteHz(n.midi), 0.16, 0.3); });
  return FinishLoop(song.mix, 0.6f);
}

// 147 beats a minute is exactly 9000 samples a beat. Brighter and busier than the run music:
// bell arpeggios in sixteenths over D, Bm, G, A.
std::vector<float> BonusRoadMusic() {
  const Grid g{60.0 / 147.0};
  constexpr int kBars = 8;
  // 32 beats of 9000 samples make 288000, about 13.1 s.
  Song song(g.At(kBars * 4));
  const std::array<double, 4> roots{50, 47, 43, 45};  // D, B, G, A: a falling line
  const std::array<std::array<double, 4>, 4> arps{
      {{74, 78, 81, 86}, {71, 74, 78, 83}, {67, 71, 74, 79}, {69, 73, 76, 81}}};
  // Climbs the four chord notes, dips and climbs again. The D chord gives 74, 78, 81, 86, 81, 78,
  // 81, 86, twice in each bar.
  static constexpr int kArpOrder[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  // 0.36 s is four times the decay of 0.09 passed to Bell. A sixteenth lasts about 0.10 s, so
  // three or four bells ring at once and their gain is kept low.
  const double bassLength = g.At(0.45), bellLength = 0.36;
  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = bar * 4.0;
    const auto chord = static_cast<size_t>(bar % 4);
    for (int beat = 0; beat < 4; ++beat) {
      song.Play(g.At(b0 + beat), kKick, 0, 0, 0.28, [](Mix& m) { Kick(m, 0, 0.5); });
      if (beat % 2 == 1) song.Play(g.At(b0 + beat), kSnare, 0, 0, 0.2, [](Mix& m) { Snare(m, 0, 0.28, 301); });
      for (int s = 0; s < 4; ++s) {
        // Sixteenths 0 and 2 of the beat are louder than 1 and 3, which keeps the fast pattern
        // from sounding flat.
        const double level = s % 2 ? 0.05 : 0.08;
        song.Play(g.At(b0 + beat + s * 0.25), kHat, level, 0, 0.05, [&](Mix& m) { Hat(m, 0, level, 401); });
      }
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
      // Stays on the root except for the last eighth of each half bar, which goes a fifth up: 50
      // to 57 in a D bar.
      const double note = roots[chord] + (eighth == 3 || eighth == 7 ? 7 : 0);
      song.Play(g.At(b0 + eighth * 0.5), kBass, note, 0, bassLength,
                [&](Mix& m) { Bass(m, 0, bassLength, note, 0.26); });
    }
    for (int s = 0; s < 16; ++s) {
      const double note = arps[chord][static_cast<size_t>(kArpOrder[s % 8])];
      // A modulator at four times the pitch makes these bells brighter than the menu's, which use
      // the default ratio of 1.
      song.Play(g.At(b0 + s * 0.25), kArp, note, 0, bellLength,
                [&](Mix& m) { Bell(m, 0, NoteHz(note), 0.07, 0.09, 4.0); });
    }
  }
  struct Note {
    double at, len, midi;  // in beats
  };
  static constexpr Note kTune[] = {
      {0, 2, 81},  {2, 1, 78},  {3, 1, 81},  {4, 2, 83},  {6, 1, 81},  {7, 1, 78},  {8, 2, 79},
      {10, 2, 83}, {12, 3, 81}, {15, 1, 76}, {16, 2, 86}, {18, 1, 85}, {19, 1, 86}, {20, 2, 83},
      {22, 2, 78}, {24, 1, 79}, {25, 1, 81}, {26, 1, 83}, {27, 1, 86}, {28, 2, 85}, {30, 2, 88},
  };
  for (const Note& n : kTune) {
    // This table counts in beats, so no halving is needed, unlike the tune of the run music.
    const double length = g.At(n.len);
    // As with the lead of the run music, the length goes into the key because pitches return with
    // other lengths: 83 lasts 2 beats at beat 4 and 1 beat at beat 26.
    song.Play(g.At(n.at), kCounter, n.midi, n.len, length, [&](Mix& m) {
      Add(m, Tone{.start = 0,
                  .length = length,
                  .freq = NoteHz(n.midi),
                  .gain = 0.13,
                  .attack = 0.02,
                  .decay = 0.8,
                  .release = 0.08,
                  .wave = Wave::Triangle,
                  .vibratoHz = 5.5,
                  .vibratoDepth = 0.006});
    });
  }
  return FinishLoop(song.mix, 0.6f);
}

// ---------------------------------------------------------------- effects

std::vector<float> Coin() {
  // Two quick notes a fourth apart. Played at pitch 0.75 to 0.95, which lowers it a little.
  Mix m(0.42);
  // Lasts until 0.065 s while the second note starts at 0.06, so the two overlap by 5 ms and leave
  // no gap.
  Add(m, Tone{.start = 0,
              .length = 0.065,
              .freq = NoteHz(93),
              .gain = 0.45,
              .attack = 0.001,
              .release = 0.01,
              .fmRatio = 1.0,
              .fmIndex = 1.0});
  Add(m, Tone{.start = 0.06,
              .length = 0.36,
              .freq = NoteHz(98),
              .gain = 0.5,
              .attack = 0.001,
              .decay = 0.12,
              .release = 0.05,
              .fmRatio = 1.0,
              .fmIndex = 1.2,
              .fmDecay = 0.08});
  // An octave above the second note and shorter, so the coin glints at first and then rings
  // plainly.
  Add(m, Tone{.start = 0.06, .length = 0.2, .freq = NoteHz(98) * 2, .gain = 0.12, .attack = 0.001, .decay = 0.05});
  return Finish(m, 0.55f);
}

std::vector<float> Button() {
  // A quick fall from 1100 to 750 Hz reads as a press, and 6 ms of high noise on top gives it a
  // click.
  Mix m(0.09);
  Add(m, Tone{.start = 0,
              .length = 0.09,
              .freq = 1100,
              .freqEnd = 750,
              .gain = 0.6,
              .attack = 0.001,
              .decay = 0.025,
              .release = 0.02});
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.006,
                    .gain = 0.2,
                    .attack = 0.0005,
                    .release = 0.003,
                    .filter = Filter::High,
                    .cutoff = 4000,
                    .seed = 3});
  return Finish(m, 0.45f, 0.0005);
}

std::vector<float> TapPlay() {
  Mix m(0.42);
  // Two square notes a fifth apart, 84 then 91, overlapping by 5 ms as in Coin.
  Add(m, Tone{.start = 0,
              .length = 0.075,
              .freq = NoteHz(84),
              .gain = 0.3,
              .attack = 0.002,
              .release = 0.015,
              .wave = Wave::Square,
              .lowpass = 3000});
  Add(m, Tone{.start = 0.07,
              .length = 0.35,
              .freq = NoteHz(91),
              .gain = 0.3,
              .attack = 0.002,
              .decay = 0.11,
              .release = 0.05,
              .wave = Wave::Square,
              .lowpass = 3000});
  // Two octaves above the main pitch would be shrill; one octave, 103 over 91, rings along with
  // the second note.
  Bell(m, 0.07, NoteHz(103), 0.12, 0.09);
  return Finish(m, 0.6f);
}

std::vector<float> ShowMessage() {
  Mix m(0.36);
  // A chirp that rises for 70 ms; the bell enters at 0.05 s, before it ends, so the two join into
  // one gesture.
  Add(m, Tone{.start = 0, .length = 0.07, .freq = 380, .freqEnd = 900, .gain = 0.5, .attack = 0.003, .release = 0.02});
  // The ratio of 3.5 puts the overtones off the harmonic series, which makes this bell sound more
  // metallic than the default one.
  Bell(m, 0.05, NoteHz(88), 0.3, 0.1, 3.5);
  return Finish(m, 0.5f);
}

std::vector<float> OpenBox() {
  Mix m(1.0);
  // The lid: a falling thump with noise whose filter closes from 3000 to 800 Hz, bright first and
  // then dull.
  Add(m, Tone{.start = 0, .length = 0.15, .freq = 180, .freqEnd = 60, .gain = 0.8, .attack = 0.001, .decay = 0.05});
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.12,
                    .gain = 0.5,
                    .attack = 0.001,
                    .decay = 0.03,
                    .filter = Filter::Low,
                    .cutoff = 3000,
                    .cutoffEnd = 800,
                    .seed = 5});
  static constexpr double kRise[] = {84, 88, 91, 96, 100, 103};
  // Bells start every 45 ms from 0.08 to 0.305 s. Each lasts 0.64 s, so the last is over by 0.945
  // s, inside the one-second mix. The loop count must follow the table's size.
  for (int i = 0; i < 6; ++i) Bell(m, 0.08 + 0.045 * i, NoteHz(kRise[i]), 0.25, 0.16);
  // A faint hiss above 6000 Hz runs under the bells as a shimmer.
  Add(m, NoiseBurst{.start = 0.08,
                    .length = 0.85,
                    .gain = 0.07,
                    .attack = 0.05,
                    .decay = 0.25,
                    .filter = Filter::High,
                    .cutoff = 6000,
                    .seed = 6});
  return Finish(m, 0.75f);
}

std::vector<float> SwipeMove() {
  // A short sideways swish.
  Mix m(0.2);
  // The band slides down from 1900 to 1000 Hz, and the 50 ms attack keeps the start soft, so it
  // passes by without a click.
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.2,
                    .gain = 0.9,
                    .attack = 0.05,
                    .decay = 0.07,
                    .release = 0.06,
                    .filter = Filter::Band,
                    .cutoff = 1900,
                    .cutoffEnd = 1000,
                    .q = 2.5,
                    .seed = 7});
  return Finish(m, 0.5f);
}

std::vector<float> SwipeUp() {
  // Rising: the air rushes past as the runner leaps.
  Mix m(0.28);
  // The upward slide of the band from 450 to 3800 Hz is what the ear takes for a leap; SwipeDown
  // slides the other way.
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.28,
                    .gain = 0.9,
                    .attack = 0.08,
                    .decay = 0.12,
                    .release = 0.08,
                    .filter = Filter::Band,
                    .cutoff = 450,
                    .cutoffEnd = 3800,
                    .q = 2.2,
                    .seed = 8});
  // A faint rising tone under the air gives the jump a pitch.
  Add(m, Tone{.start = 0,
              .length = 0.18,
              .freq = 260,
              .freqEnd = 620,
              .gain = 0.12,
              .attack = 0.02,
              .decay = 0.08,
              .release = 0.04});
  return Finish(m, 0.55f);
}

std::vector<float> SwipeDown() {
  // Falling and low: the runner ducks into a roll.
  Mix m(0.3);
  // The mirror of SwipeUp: the band falls from 2600 to 300 Hz, with a quicker attack and a longer
  // decay.
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.3,
                    .gain = 0.9,
                    .attack = 0.04,
                    .decay = 0.14,
                    .release = 0.08,
                    .filter = Filter::Band,
                    .cutoff = 2600,
                    .cutoffEnd = 300,
                    .q = 2.2,
                    .seed = 9});
  // Comes in at 0.1 s, when the noise has already dropped, and ends at 0.28 s, just inside the
  // mix.
  Add(m, Tone{.start = 0.1, .length = 0.18, .freq = 130, .freqEnd = 70, .gain = 0.2, .attack = 0.01, .decay = 0.06});
  return Finish(m, 0.55f);
}

std::vector<float> UpSkis() {
  // The hoverboard powers up: a wobbling electric rise ending on a chime.
  Mix m(0.62);
  // Rises two octaves while a fast 18 Hz vibrato supplies the electric wobble.
  Add(m, Tone{.start = 0,
              .length = 0.45,
              .freq = 110,
              .freqEnd = 440,
              .gain = 0.35,
              .attack = 0.01,
              .release = 0.08,
              .wave = Wave::Saw,
              .vibratoHz = 18,
              .vibratoDepth = 0.03,
              .lowpass = 1800});
  // Sweeps in step with the saw, an octave above it from start to end.
  Add(m, Tone{.start = 0, .length = 0.45, .freq = 220, .freqEnd = 880, .gain = 0.22, .attack = 0.01, .release = 0.08});
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.45,
                    .gain = 0.15,
                    .attack = 0.05,
                    .release = 0.1,
                    .filter = Filter::Band,
                    .cutoff = 800,
                    .cutoffEnd = 4000,
                    .seed = 10});
  // Enters before the sweep ends at 0.45 s. In standard tuning note 93 is 1760 Hz, an octave
  // multiple of the 440 and 880 Hz the sweeps arrive at, so the chime is in tune with them.
  Bell(m, 0.38, NoteHz(93), 0.25, 0.12);
  return Finish(m, 0.7f);
}

std::vector<float> Collider() {
  // A stumble: a dull thud and a clunk.
  Mix m(0.35);
  // The thud falls to 50 Hz and carries the weight; the filtered noise is the contact itself.
  Add(m, Tone{.start = 0, .length = 0.3, .freq = 140, .freqEnd = 50, .gain = 0.9, .attack = 0.001, .decay = 0.09});
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.08,
                    .gain = 0.6,
                    .attack = 0.001,
                    .decay = 0.025,
                    .filter = Filter::Low,
                    .cutoff = 1500,
                    .cutoffEnd = 300,
                    .seed = 12});
  // The clunk follows the thud by 5 ms and sits higher, so it can be heard as a second part of the
  // same blow.
  Add(m, Tone{.start = 0.005,
              .length = 0.12,
              .freq = 320,
              .freqEnd = 240,
              .gain = 0.3,
              .attack = 0.001,
              .decay = 0.03,
              .wave = Wave::Triangle});
  return Finish(m, 0.8f, 0.0005);
}

std::vector<float> ColliderDie() {
  // The crash that ends a run: a boom, a burst of noise, ringing metal and falling debris.
  Mix m(1.4);
  // The deepest and longest fall in the bank, from 95 to 32 Hz, to set this crash apart from the
  // plain stumble.
  Add(m, Tone{.start = 0, .length = 0.9, .freq = 95, .freqEnd = 32, .gain = 1.0, .attack = 0.001, .decay = 0.22});
  Add(m, NoiseBurst{.start = 0,
                    .length = 1.3,
                    .gain = 0.8,
                    .attack = 0.001,
                    .decay = 0.3,
                    .filter = Filter::Low,
                    .cutoff = 7000,
                    .cutoffEnd = 500,
                    .seed = 13});
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.6,
                    .gain = 0.3,
                    .attack = 0.001,
                    .decay = 0.12,
                    .release = 0.3,
                    .filter = Filter::High,
                    .cutoff = 3000,
                    .seed = 14});
  // Rows hold frequency, gain and decay. The frequencies are no whole multiples of 410 (933 is
  // about 2.28 times it), which sounds like struck metal and not like a musical note. Higher
  // partials are weaker and die sooner.
  static constexpr double kMetal[][3] = {
      {410, 0.3, 0.5}, {933, 0.22, 0.35}, {1452, 0.18, 0.3}, {2057, 0.12, 0.22}, {2790, 0.1, 0.18}};
  for (const auto& p : kMetal)
    Add(m, Tone{.start = 0, .length = 1.3, .freq = p[0], .gain = p[1], .attack = 0.001, .decay = p[2], .release = 0.2});
  Noise r(15);
  // Eight bits of debris land about 0.1 s apart, each up to 0.05 s late so they don't tick like a
  // clock. Gain falls from 0.35 to 0.105 for the last. Members in braces are evaluated in order,
  // so the start time is drawn from r before the cutoff.
  for (int i = 0; i < 8; ++i)
    Add(m, NoiseBurst{.start = 0.15 + 0.1 * i + r.Uniform(0, 0.05),
                      .length = 0.04,
                      .gain = 0.35 * (1.0 - i / 10.0),
                      .attack = 0.001,
                      .decay = 0.012,
                      .release = 0.01,
                      .filter = Filter::Band,
                      .cutoff = r.Uniform(1500, 5000),
                      .q = 3.0,
                      .seed = 16 + static_cast<std::uint64_t>(i)});
  return Finish(m, 0.92f, 0.0005, 0.05);
}

std::vector<float> Surprise() {
  // A short brass hit and a slide whistle going up: the chase is on.
  Mix m(0.6);
  // A short G major chord, over after 0.16 s; the whistle starts under it at 0.04 s and goes on
  // alone.
  for (double n : {67.0, 71.0, 74.0}) Brass(m, 0, 0.16, n, 0.18, 0.06);
  Add(m, Tone{.start = 0.04,
              .length = 0.56,
              .freq = 600,
              .freqEnd = 1600,
              .gain = 0.35,
              .attack = 0.03,
              .decay = 0.45,
              .release = 0.08,
              .vibratoHz = 6,
              .vibratoDepth = 0.02});
  return Finish(m, 0.6f);
}

std::vector<float> Rocket() {
  Mix m(1.6);
  // The ignition thump. Three layers of noise follow it: the body of the roar, a deep rumble and a
  // hiss that climbs away.
  Add(m, Tone{.start = 0, .length = 0.2, .freq = 120, .freqEnd = 40, .gain = 0.6, .attack = 0.001, .decay = 0.06});
  Add(m, NoiseBurst{.start = 0,
                    .length = 1.6,
                    .gain = 0.8,
                    .attack = 0.12,
                    .release = 0.5,
                    .filter = Filter::Low,
                    .cutoff = 900,
                    .cutoffEnd = 1400,
                    .gainEnd = 0.4,
                    .seed = 17});
  // Filtering at 180 Hz leaves little of the noise, so this layer needs the highest gain. A value
  // above 1 does no harm in a float mix whose loudness is set later.
  Add(m, NoiseBurst{.start = 0,
                    .length = 1.6,
                    .gain = 1.2,
                    .attack = 0.05,
                    .release = 0.5,
                    .filter = Filter::Low,
                    .cutoff = 180,
                    .gainEnd = 0.5,
                    .seed = 18});
  // Ends at 1.0 s while the other two layers last the full 1.6 s, so the brightness goes first, as
  // with something flying off.
  Add(m, NoiseBurst{.start = 0,
                    .length = 1.0,
                    .gain = 0.25,
                    .attack = 0.05,
                    .decay = 0.3,
                    .release = 0.4,
                    .filter = Filter::Band,
                    .cutoff = 2000,
                    .cutoffEnd = 6000,
                    .q = 0.8,
                    .seed = 19});
  return Finish(m, 0.8f, 0.002, 0.05);
}

std::vector<float> Cable() {
  // The hoverbike's engine revs up.
  Mix m(1.6);
  // Slow tremolo would sound like a pulse; at 25 Hz it gives the rough flutter of an engine while
  // the pitch climbs from 50 to 130 Hz.
  Add(m, Tone{.start = 0,
              .length = 1.55,
              .freq = 50,
              .freqEnd = 130,
              .gain = 0.5,
              .attack = 0.05,
              .release = 0.3,
              .wave = Wave::Saw,
              .vibratoHz = 9,
              .vibratoDepth = 0.01,
              .lowpass = 900,
              .tremoloHz = 25,
              .tremoloDepth = 0.35});
  // Stays an octave above the saw throughout the climb, so both are heard as one engine.
  Add(m, Tone{.start = 0,
              .length = 1.55,
              .freq = 100,
              .freqEnd = 260,
              .gain = 0.2,
              .attack = 0.05,
              .release = 0.3,
              .wave = Wave::Square,
              .lowpass = 1500});
  Add(m, NoiseBurst{.start = 0,
                    .length = 1.55,
                    .gain = 0.15,
                    .attack = 0.05,
                    .release = 0.3,
                    .filter = Filter::Band,
                    .cutoff = 400,
                    .cutoffEnd = 900,
                    .q = 1.0,
                    .seed = 20});
  return Finish(m, 0.6f, 0.002, 0.05);
}

std::vector<float> Trampoline() {
  // Boing.
  Mix m(0.7);
  Add(m, Tone{.start = 0, .length = 0.1, .freq = 90, .freqEnd = 60, .gain = 0.5, .attack = 0.001, .decay = 0.03});
  // The deep 14 Hz vibrato is the wobble of the spring, on a pitch that rises as the runner is
  // thrown up.
  Add(m, Tone{.start = 0,
              .length = 0.68,
              .freq = 160,
              .freqEnd = 420,
              .gain = 0.9,
              .attack = 0.003,
              .decay = 0.25,
              .release = 0.08,
              .vibratoHz = 14,
              .vibratoDepth = 0.06});
  // Doubles the first tone an octave higher. It must keep the same vibrato rate and depth, or the
  // two would drift apart in pitch.
  Add(m, Tone{.start = 0,
              .length = 0.5,
              .freq = 320,
              .freqEnd = 840,
              .gain = 0.2,
              .attack = 0.003,
              .decay = 0.15,
              .release = 0.05,
              .wave = Wave::Triangle,
              .vibratoHz = 14,
              .vibratoDepth = 0.06});
  return Finish(m, 0.75f);
}

std::vector<float> BrokenGlass() {
  Mix m(1.0);
  // The crack: 30 ms of high noise at full gain, followed by a longer hiss as the pane gives way.
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.03,
                    .gain = 1.0,
                    .attack = 0.0005,
                    .decay = 0.008,
                    .release = 0.01,
                    .filter = Filter::High,
                    .cutoff = 3500,
                    .seed = 21});
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.6,
                    .gain = 0.45,
                    .attack = 0.001,
                    .decay = 0.12,
                    .filter = Filter::High,
                    .cutoff = 5000,
                    .seed = 22});
  // 28 shards start between 0.01 and 0.76 s. The longest tone in one lasts 0.12 s, so they are all
  // over by 0.88 s in a one-second mix.
  Tinkles(m, 0.01, 0.75, 28, 2500, 8500, 0.4, 23);
  return Finish(m, 0.8f, 0.0005, 0.05);
}

std::vector<float> ParReborn() {
  // Revived: a swelling chord, a rising run of bells and a shimmer.
  Mix m(1.3);
  // A C major chord that takes 0.3 s to reach full strength and 0.6 s to release, so it swells
  // instead of striking.
  for (double n : {72.0, 76.0, 79.0, 84.0})
    Add(m, Tone{.start = 0,
                .length = 1.28,
                .freq = NoteHz(n),
                .gain = 0.15,
                .attack = 0.3,
                .release = 0.6,
                .wave = Wave::Triangle,
                .vibratoHz = 5,
                .vibratoDepth = 0.004});
  static constexpr double kRise[] = {84, 88, 91, 96, 100};
  // Five bells, 0.09 s apart, climb from 0.1 to 0.46 s while the chord is swelling; the loop count
  // must match the table.
  for (int i = 0; i < 5; ++i) Bell(m, 0.1 + 0.09 * i, NoteHz(kRise[i]), 0.18, 0.25);
  Add(m, NoiseBurst{.start = 0,
                    .length = 1.2,
                    .gain = 0.12,
                    .attack = 0.6,
                    .release = 0.5,
                    .filter = Filter::Band,
                    .cutoff = 1500,
                    .cutoffEnd = 7000,
                    .q = 1.5,
                    .seed = 24});
  return Finish(m, 0.7f, 0.002, 0.05);
}

std::vector<float> ParColSkis() {
  // The hoverboard breaks: an electric zap falling away, a crunch and sparks.
  Mix m(0.6);
  // The zap drops from 900 to 110 Hz, the reverse of the power-up in UpSkis, and the 30 Hz vibrato
  // makes it crackle.
  Add(m, Tone{.start = 0,
              .length = 0.4,
              .freq = 900,
              .freqEnd = 110,
              .gain = 0.4,
              .attack = 0.002,
              .decay = 0.2,
              .release = 0.05,
              .wave = Wave::Square,
              .vibratoHz = 30,
              .vibratoDepth = 0.05,
              .lowpass = 3000});
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.25,
                    .gain = 0.6,
                    .attack = 0.001,
                    .decay = 0.07,
                    .filter = Filter::Band,
                    .cutoff = 2500,
                    .cutoffEnd = 600,
                    .q = 1.0,
                    .seed = 25});
  Add(m, Tone{.start = 0, .length = 0.2, .freq = 110, .freqEnd = 45, .gain = 0.6, .attack = 0.001, .decay = 0.05});
  // A few sparks; the last can start at 0.45 s and is gone by 0.57 s, inside the 0.6 s mix.
  Tinkles(m, 0.05, 0.4, 6, 3000, 7000, 0.2, 26);
  return Finish(m, 0.8f, 0.0005);
}

std::vector<float> BonusText() {
  // Ta-da.
  Mix m(0.72);
  // The short G chord leads into a long C chord at 0.14 s; the step from G to C is what makes it
  // sound like an arrival.
  for (double n : {79.0, 83.0, 86.0}) Brass(m, 0, 0.13, n, 0.14, 0.06);
  for (double n : {84.0, 88.0, 91.0}) Brass(m, 0.14, 0.56, n, 0.14, 0.25);
  Bell(m, 0.14, NoteHz(96), 0.12, 0.2);
  return Finish(m, 0.7f);
}

std::vector<float> EatBonusBox() {
  // The chest opens with a chunk and pours out coins.
  Mix m(0.9);
  Add(m, Tone{.start = 0, .length = 0.12, .freq = 200, .freqEnd = 90, .gain = 0.6, .attack = 0.001, .decay = 0.04});
  Add(m, NoiseBurst{.start = 0,
                    .length = 0.05,
                    .gain = 0.4,
                    .attack = 0.001,
                    .decay = 0.015,
                    .filter = Filter::Low,
                    .cutoff = 2500,
                    .seed = 27});
  static constexpr double kCoins[] = {88, 91, 93, 95, 98, 100, 103, 105, 100};
  // Nine coins, 60 ms apart. The last starts at 0.53 s and lasts 0.36 s, ending at 0.89 s in a 0.9
  // s mix, so another coin needs a longer mix.
  for (int i = 0; i < 9; ++i) Bell(m, 0.05 + 0.06 * i, NoteHz(kCoins[i]), 0.2, 0.09);
  Add(m, NoiseBurst{.start = 0.05,
                    .length = 0.8,
                    .gain = 0.05,
                    .attack = 0.05,
                    .decay = 0.3,
                    .filter = Filter::High,
                    .cutoff = 7000,
                    .seed = 28});
  return Finish(m, 0.7f, 0.0005);
}

// The police: a rising and falling wail, and a two-tone that comes close or drops behind.
void Siren(Mix& m, const Tone& shape) {
  // Two layers from one shape: a filtered square for the edge and the shape's own wave at 60% of
  // the gain for roundness. Pitch, vibrato and timing are shared, so they move as one.
  Tone body = shape;
  body.wave = Wave::Square;
  body.lowpass = 2500;
  Add(m, body);
  Tone round = shape;
  round.gain = shape.gain * 0.6;
  // A gainEnd below zero marks one that is not set and must stay negative. A set one is scaled
  // like the gain: 0.15 to 1.0 in PoNear becomes 0.09 to 0.6, which keeps the balance through the
  // whole swell.
  round.gainEnd = shape.gainEnd >= 0 ? shape.gainEnd * 0.6 : -1.0;
  Add(m, round);
}

std::vector<float> PoStart() {
  Mix m(1.6);
  // The wail is made of very slow, deep vibrato: 1.3 swings a second over 1.6 s give about two
  // rises and falls.
  Siren(m, Tone{.start = 0,
                .length = 1.6,
                .freq = 900,
                .gain = 0.5,
                .attack = 0.08,
                .release = 0.3,
                .vibratoHz = 1.3,
                .vibratoDepth = 0.3});
  return Finish(m, 0.4f);
}

std::vector<float> PoNear() {
  Mix m(1.2);
  // A square-shaped vibrato jumps between two pitches instead of gliding, which makes the
  // two-tone. Gain grows from 0.15 to 1.0 and the pitch creeps up, so the car seems to approach.
  Siren(m, Tone{.start = 0,
                .length = 1.2,
                .freq = 860,
                .freqEnd = 900,
                .gain = 0.15,
                .attack = 0.02,
                .release = 0.1,
                .vibratoHz = 2.2,
                .vibratoDepth = 0.11,
                .vibratoSquare = true,
                .gainEnd = 1.0});
  return Finish(m, 0.45f);
}

std::vector<float> PoFar() {
  Mix m(1.4);
  // The opposite of PoNear: gain falls from 1.0 to 0.1 and the pitch sinks from 860 to 780 Hz, so
  // the car drops behind.
  Siren(m, Tone{.start = 0,
                .length = 1.4,
                .freq = 860,
                .freqEnd = 780,
                .gain = 1.0,
                .attack = 0.02,
                .release = 0.2,
                .vibratoHz = 2.2,
                .vibratoDepth = 0.11,
                .vibratoSquare = true,
                .gainEnd = 0.1});
  return Finish(m, 0.42f);
}

std::vector<float> TrainHorn() {
  Mix m(1.2);
  // Three horn notes, two of them doubled 1.5 Hz higher. Each such pair beats one and a half times
  // a second, which makes the horn sound large and slightly rough.
  for (double hz : {311.0, 370.0, 440.0, 312.5, 371.5})
    Add(m, Tone{.start = 0,
                .length = 1.15,
                .freq = hz,
                .gain = 0.25,
                .attack = 0.05,
                .release = 0.25,
                .wave = Wave::Saw,
                .vibratoHz = 4,
                .vibratoDepth = 0.002,
                .lowpass = 1800});
  return Finish(m, 0.75f);
}

std::vector<float> NewHighScore() {
  // A fanfare for a new best: a run up the chord, then the chord held, with sparkles.
  Mix m(1.5);
  static constexpr double kRun[] = {72, 76, 79};
  // Three steps of 0.09 s, each with a bell an octave above the brass. The held chord at 0.27 s
  // falls where a fourth step would.
  for (int i = 0; i < 3; ++i) {
    Brass(m, 0.09 * i, 0.1, kRun[i], 0.22, 0.08);
    Bell(m, 0.09 * i, NoteHz(kRun[i] + 12), 0.1, 0.1);
  }
  for (double n : {72.0, 84.0, 88.0, 91.0}) Brass(m, 0.27, 1.2, n, 0.14, 0.5);
  Bell(m, 0.27, NoteHz(96), 0.15, 0.3);
  // Sparkles start between 0.3 and 1.2 s and end by 1.32 s, before the held chord does at 1.47 s.
  Tinkles(m, 0.3, 0.9, 10, 3500, 8000, 0.12, 29);
  return Finish(m, 0.75f, 0.002, 0.06);
}

std::vector<float> EatItem() {
  // A power-up picked up: a quick rising arpeggio.
  Mix m(0.45);
  static constexpr double kRise[] = {79, 84, 88, 91, 96};
  // Notes last 0.09 s but start every 0.035 s, so two or three overlap and the run sounds like one
  // sweep.
  for (int i = 0; i < 5; ++i)
    Add(m, Tone{.start = 0.035 * i,
                .length = 0.09,
                .freq = NoteHz(kRise[i]),
                .gain = 0.25,
                .attack = 0.002,
                .decay = 0.05,
                .release = 0.02,
                .wave = Wave::Square,
                .lowpass = 4000});
  // Starts together with the last note of the run and on the same pitch, 96, so the run ends in a
  // ring.
  Bell(m, 0.14, NoteHz(96), 0.2, 0.1);
  Add(m, Tone{.start = 0, .length = 0.2, .freq = 600, .freqEnd = 1800, .gain = 0.1, .attack = 0.01, .decay = 0.1});
  return Finish(m, 0.6f);
}

// ---------------------------------------------------------------- the bank

struct Recipe {
  // Must refer to storage that lasts for the whole program, as a literal does, because Names hands
  // these views out.
  std::string_view name;
  std::vector<float> (*make)();
  // Decides how loudness is measured, over the whole clip or over its loudest moment, and is what
  // IsLoop reports.
  bool loops;
  SoundLevel level;
};

using L = SoundLevel;
// The single list of clips: its order is the order of Names and of the clips in a bank. Names are
// compared exactly and the first match wins, so each must be unique and spelled as callers ask for
// it. A new sound needs a recipe function and a row here.
constexpr Recipe kRecipes[] = {
    {"audioBackgrond", BackgroundMusic, true, L::Music},
    {"audioRoadBonus", BonusRoadMusic, true, L::Music},
    {"audioMenuMusic", MenuMusic, true, L::Music},
    {"audioButton", Button, false, L::Interface},
    {"audioTapPlay", TapPlay, false, L::Interface},
    {"audioOpenBox", OpenBox, false, L::Event},
    {"audioSwipeMove", SwipeMove, false, L::Move},
    {"audioSwipeUp", SwipeUp, false, L::Move},
    {"audioSwipeDown", SwipeDown, false, L::Move},
    {"audioUpSkis", UpSkis, false, L::Event},
    {"audioCollider", Collider, false, L::Impact},
    {"audioColliderDie", ColliderDie, false, L::Impact},
    {"audioSurprise", Surprise, false, L::Event},
    {"audioShowMessage", ShowMessage, false, L::Interface},
    {"audioRocket", Rocket, false, L::Event},
    {"audioCable", Cable, false, L::Event},
    {"audioTrapoline", Trampoline, false, L::Event},
    {"audioBrokenGlass", BrokenGlass, false, L::Impact},
    {"audioParReborn", ParReborn, false, L::Event},
    {"audioParColSkis", ParColSkis, false, L::Impact},
    {"audioBonusText", BonusText, false, L::Event},
    {"audioEatBonusBox", EatBonusBox, false, L::Event},
    {"audioPoStart", PoStart, false, L::Event},
    {"audioPoNear", PoNear, false, L::Event},
    {"audioPoFar", PoFar, false, L::Event},
    {kCoinClipName, Coin, false, L::Move},
    {"EatItem", EatItem, false, L::Move},
    {"TrainHorn", TrainHorn, false, L::Event},
    {"NewHighScore", NewHighScore, false, L::Event},
};

// Gives null for an unknown name; IsLoop and LevelOf turn that into their own defaults.
const Recipe* RecipeOf(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.name == name) return &r;
  return nullptr;
}

// Rounds off whatever goes beyond `knee` x ceiling so that nothing reaches the ceiling; below the
// knee the wave is left as it is. A sound with a few sharp peaks can so be as loud as the others.
void SoftLimit(std::vector<float>& samples, float ceiling) {
  // With a ceiling of 0.5 the knee is at 0.35 and the room above it 0.15: a sample of 0.5 becomes
  // 0.35 + 0.15 x tanh(1), about 0.464.
  constexpr float kKnee = 0.7f;
  const float start = kKnee * ceiling, room = ceiling - start;
  for (float& v : samples) {
    const float a = std::fabs(v);
    if (a <= start) continue;
    // The curve leaves the knee with slope 1, so there is no kink to hear, and copysign gives
    // negative samples their sign back.
    v = std::copysign(start + room * std::tanh((a - start) / room), v);
  }
}

// Brings a clip to the middle of its level's loudness range, its peaks rounded off below the
// level's ceiling where the gain would take them past it.
void Level(std::vector<float>& samples, bool loops, SoundLevel level) {
  const LevelRange range = RangeOf(level);
  // Music, with its range from -23 to -19 dB, aims at -21.
  const double goal = 0.5 * (range.lowDb + range.highDb);
  for (int pass = 0; pass < 3; ++pass) {  // the rounding takes a little loudness; make it up
    const double now = LoudnessDb(samples, kSampleRate, loops);
    // Silence measures -200 dB. Lifting that to -21 would take a gain of almost a billion, so such
    // a clip is left as it is.
    if (now < -150.0) return;
    // Twenty decibels are a factor of ten in amplitude, so a clip 6 dB too quiet is roughly
    // doubled.
    const auto gain = static_cast<float>(std::pow(10.0, (goal - now) / 20.0));
    float loudest = 0.0f;
    // Applies the gain and finds the new peak in one go; the multiplication inside fabs changes
    // the sample itself.
    for (float& v : samples) loudest = std::max(loudest, std::fabs(v *= gain));
    // With the peaks under the ceiling the clip is exactly at its goal and done. Otherwise they
    // are rounded off and the next pass measures again. The last pass also ends with the limiter,
    // so a very peaky clip may finish slightly under its goal but not over the ceiling.
    if (loudest < range.peak) return;
    SoftLimit(samples, range.peak);
  }
}

// Copied from the recipes at compile time, so the names can't fall out of step with the table and
// need no bank to be built.
constexpr auto kNames = [] {
  std::array<std::string_view, std::size(kRecipes)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kRecipes[i].name;
  return names;
}();

}  // namespace

// Gives the lowest and highest loudness in dB and the peak ceiling. Midpoints rise from -21 for
// music through -18.5, -16.5 and -14.5 to -12.5 for impacts, so a crash stands out over the music.
LevelRange RangeOf(SoundLevel level) {
  switch (level) {
    case SoundLevel::Music:
      return {-23.0, -19.0, 0.38f};
    case SoundLevel::Interface:
      return {-21.0, -16.0, 0.5f};
    case SoundLevel::Move:
      return {-19.0, -14.0, 0.55f};
    case SoundLevel::Event:
      return {-17.0, -12.0, 0.6f};
    case SoundLevel::Impact:
      return {-15.0, -10.0, 0.62f};
  }
  // Reached by a value outside the enum alone; it gets the quietest range, that of music.
  return {-23.0, -19.0, 0.38f};
}

double LoudnessDb(std::span<const float> samples, int sampleRate, bool whole) {
  // A loop is judged as a whole, an effect by its loudest tenth of a second, so a long tail
  // doesn't make it count as quiet. A clip shorter than the window, such as one of 0.09 s, is
  // measured whole.
  const std::size_t window = whole ? samples.size() : std::min(samples.size(), std::size_t(sampleRate / 10));
  // Covers an empty clip and keeps the division below away from zero.
  if (window == 0) return -200.0;
  // A running sum over the window, stepped by a hundredth of a second.
  const std::size_t hop = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate / 100));
  double loudest = 0.0;
  // Just full windows count. At 22050 samples a second, 0.2 s is 4410 samples; with a window of
  // 2205 and a hop of 220 there are 11 windows, the last starting at 2200.
  for (std::size_t from = 0; from + window <= samples.size(); from += hop) {
    double sum = 0.0;
    // Summed afresh for each window in double precision, so rounding doesn't build up from one to
    // the next.
    for (std::size_t i = from; i < from + window; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    loudest = std::max(loudest, sum / static_cast<double>(window));
    if (whole) break;
  }
  // Ten times the logarithm of the mean square equals twenty times that of the effective value:
  // 0.1 gives -20 dB. Silence gets a fixed floor, since the logarithm of zero is minus infinity.
  return loudest > 0.0 ? 10.0 * std::log10(loudest) : -200.0;
}

SoundBank SoundBank::Build() {
  SoundBank bank;
  bank.clips_.reserve(std::size(kRecipes));
  for (const Recipe& r : kRecipes) {
    // The level has to be set before the clip is made, as it works on the float samples.
    std::vector<float> samples = r.make();
    Level(samples, r.loops, r.level);
    bank.clips_.push_back(AudioClip::FromFloat(std::string(r.name), 1, kSampleRate, samples));
  }
  return bank;
}

const SoundBank& SoundBank::Shared() {
  // Built on the first call, which therefore takes as long as drawing the whole bank. The language
  // makes other threads wait for that one build, and the reference stays valid until the program
  // ends.
  static const SoundBank bank = Build();
  return bank;
}

std::span<const std::string_view> SoundBank::Names() { return kNames; }

bool SoundBank::IsLoop(std::string_view name) {
  const Recipe* r = RecipeOf(name);
  // An unknown name counts as a sound that plays once.
  return r && r->loops;
}

SoundLevel SoundBank::LevelOf(std::string_view name) {
  const Recipe* r = RecipeOf(name);
  // An unknown name gets the quietest level.
  return r ? r->level : SoundLevel::Music;
}

// Compares names one by one in table order and gives null when there is no such clip, so callers
// must test the result.
AudioClipRef SoundBank::Find(std::string_view name) const {
  for (const AudioClipRef& clip : clips_)
    if (clip->name() == name) return clip;
  return nullptr;
}

}  // namespace qm::content
