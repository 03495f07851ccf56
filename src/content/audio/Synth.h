#pragma once
// A small synthesizer for the game's sounds: tones (sine, triangle, square, saw) with glides,
// vibrato, FM and a low-pass; filtered noise with sweeping cutoffs; a note sequencer for the
// music. Everything draws into a mono float buffer (Mix) that Finish() turns into a clean clip:
// no DC, no clipping, silence at both ends.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::content::synth {

inline constexpr int kSampleRate = 22050;

// Deterministic noise, so every start-up makes the same sounds (and the game's own random
// sequence is left alone).
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(static_cast<std::int64_t>(state_ >> 11) - (1ll << 52)) / static_cast<float>(1ll << 52);
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }

 private:
  std::uint64_t state_;
};

class Mix {
 public:
  explicit Mix(double seconds);
  std::size_t size() const { return samples.size(); }
  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
  std::vector<float> samples;
};

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
  double start = 0.0;    // seconds into the mix
  double length = 0.2;   // seconds, release included
  double freq = 440.0;   // Hz at the start
  double freqEnd = 0.0;  // glides (exponentially) to this by the end; 0: no glide
  double gain = 0.5;
  double attack = 0.004;  // linear rise
  double decay = 0.0;     // exponential fall time constant; 0: holds
  double release = 0.03;  // linear fall at the end
  Wave wave = Wave::Sine;
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;   // fraction of the frequency
  bool vibratoSquare = false;  // jumps between two pitches (two-tone siren)
  double fmRatio = 0.0;        // a sine modulator at freq × ratio ...
  double fmIndex = 0.0;        // ... this deep ...
  double fmDecay = 0.0;        // ... fading with this time constant (0: steady)
  double lowpass = 0.0;        // two-pole cutoff in Hz; 0: none
  double tremoloHz = 0.0;
  double tremoloDepth = 0.0;  // 0..1
  double gainEnd = -1.0;      // ramps the gain to this by the end; < 0: steady
};
void Add(Mix& mix, const Tone& tone);

enum class Filter { Low, High, Band };

struct NoiseBurst {
  double start = 0.0;
  double length = 0.2;
  double gain = 0.5;
  double attack = 0.002;
  double decay = 0.0;
  double release = 0.03;
  Filter filter = Filter::Band;
  double cutoff = 1000.0;
  double cutoffEnd = 0.0;  // sweeps (exponentially) to this; 0: fixed
  double q = 0.7;
  double gainEnd = -1.0;
  std::uint64_t seed = 1;
};
void Add(Mix& mix, const NoiseBurst& noise);

// MIDI note number to Hz (69 = A4 = 440 Hz).
double NoteHz(double midi);

// Removes DC, scales the loudest sample to `peak`, and fades both ends to silence.
std::vector<float> Finish(Mix& mix, float peak, double fadeIn = 0.002, double fadeOut = 0.008);
// The same for music that loops: DC is removed as if the loop played on and on, and the ends are
// left as they are, since the end runs straight into the start.
std::vector<float> FinishLoop(Mix& mix, float peak);

}  // namespace qm::content::synth
