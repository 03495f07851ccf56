#include "content/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qm::content::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kSecondsPerSample = 1.0 / kSampleRate;  // multiplying beats dividing in the loops
constexpr int kTableSize = 4096;

const std::array<float, kTableSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
    return t;
  }();
  return table;
}

// The fraction of a phase in cycles, for any sign (cheaper than std::floor, which is a call on
// the baseline instruction set).
inline double Wrap(double phase) {
  const double whole = static_cast<double>(static_cast<long long>(phase));
  const double f = phase - whole;
  return f < 0.0 ? f + 1.0 : f;
}

inline float Sine(const std::array<float, kTableSize + 1>& table, double phase) {
  phase = Wrap(phase);
  const double x = phase * kTableSize;
  const int i = static_cast<int>(x);
  const float f = static_cast<float>(x - i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Softens the jump of a saw or square wave so that it does not alias (PolyBLEP).
inline double Blep(double p, double dt) {
  if (p < dt) {
    p /= dt;
    return p + p - p * p - 1.0;
  }
  if (p > 1.0 - dt) {
    p = (p - 1.0) / dt;
    return p * p + p + p + 1.0;
  }
  return 0.0;
}

inline double Oscillator(Wave wave, double p, double dt) {
  switch (wave) {
    case Wave::Sine:
      return 0.0;  // handled by the table
    case Wave::Triangle:
      return 4.0 * std::fabs(p - 0.5) - 1.0;
    case Wave::Square: {
      double v = p < 0.5 ? 1.0 : -1.0;
      v += Blep(p, dt);
      double q = p + 0.5;
      if (q >= 1.0) q -= 1.0;
      return v - Blep(q, dt);
    }
    case Wave::Saw:
      return 2.0 * p - 1.0 - Blep(p, dt);
  }
  return 0.0;
}

struct Span {
  std::size_t begin;
  std::size_t count;
};

Span SpanOf(const Mix& mix, double start, double length) {
  const auto begin = static_cast<std::size_t>(std::max(0.0, std::round(start * kSampleRate)));
  if (begin >= mix.size()) return {begin, 0};
  const auto count = static_cast<std::size_t>(std::max(0.0, std::round(length * kSampleRate)));
  return {begin, std::min(count, mix.size() - begin)};
}

// The shared shape of a sound: linear attack, exponential decay, linear release, gain ramp.
class Envelope {
 public:
  Envelope(std::size_t count, double gain, double gainEnd, double attack, double decay, double release)
      : count_(count),
        gain_(gain),
        gainStep_(gainEnd >= 0.0 && count > 0 ? (gainEnd - gain) / static_cast<double>(count) : 0.0),
        perAttack_(1.0 / std::max(1.0, attack * kSampleRate)),
        perRelease_(1.0 / std::max(1.0, release * kSampleRate)),
        decayMul_(decay > 0.0 ? std::exp(-1.0 / (decay * kSampleRate)) : 1.0) {}
  double Next(std::size_t i) {
    const double rise = std::min(1.0, static_cast<double>(i) * perAttack_);
    const double fall = std::min(1.0, static_cast<double>(count_ - i) * perRelease_);
    const double v = (gain_ + gainStep_ * static_cast<double>(i)) * rise * fall * level_;
    level_ *= decayMul_;
    return v;
  }

 private:
  std::size_t count_;
  double gain_, gainStep_, perAttack_, perRelease_, decayMul_;
  double level_ = 1.0;
};

}  // namespace

Mix::Mix(double seconds) : samples(static_cast<std::size_t>(std::max(0.0, std::round(seconds * kSampleRate))), 0.0f) {}

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

void Add(Mix& mix, const Tone& t) {
  const Span span = SpanOf(mix, t.start, t.length);
  if (span.count == 0) return;
  const auto& table = SineTable();
  Envelope env(span.count, t.gain, t.gainEnd, t.attack, t.decay, t.release);
  const double glide = t.freqEnd > 0.0 ? std::pow(t.freqEnd / t.freq, 1.0 / static_cast<double>(span.count)) : 1.0;
  const double fmMul = t.fmDecay > 0.0 ? std::exp(-1.0 / (t.fmDecay * kSampleRate)) : 1.0;
  const double lowpassA = t.lowpass > 0.0 ? 1.0 - std::exp(-kTwoPi * t.lowpass / kSampleRate) : 1.0;
  double step = t.freq * kSecondsPerSample;  // cycles a sample
  const double vibStep = t.vibratoHz * kSecondsPerSample;
  const double tremStep = t.tremoloHz * kSecondsPerSample;
  double fmIndex = t.fmIndex / kTwoPi;  // in cycles
  double phase = 0.0, fmPhase = 0.0, vibPhase = 0.0, tremPhase = 0.0, low = 0.0, low2 = 0.0;
  float* out = mix.samples.data() + span.begin;
  for (std::size_t i = 0; i < span.count; ++i) {
    double dt = step;
    if (t.vibratoDepth > 0.0) {
      const double lfo = Sine(table, vibPhase);
      dt *= 1.0 + t.vibratoDepth * (t.vibratoSquare ? (lfo >= 0.0 ? 1.0 : -1.0) : lfo);
      vibPhase += vibStep;
    }
    double p = phase;
    if (t.fmIndex > 0.0) {
      p += fmIndex * Sine(table, fmPhase);
      fmPhase += dt * t.fmRatio;
      fmIndex *= fmMul;
    }
    double v;
    if (t.wave == Wave::Sine) {
      v = Sine(table, p);
    } else {
      v = Oscillator(t.wave, Wrap(p), dt);
    }
    if (t.lowpass > 0.0) {  // two poles: 12 dB an octave
      low += lowpassA * (v - low);
      v = low2 += lowpassA * (low - low2);
    }
    double amp = env.Next(i);
    if (t.tremoloDepth > 0.0) {
      amp *= 1.0 - t.tremoloDepth * (0.5 + 0.5 * Sine(table, tremPhase));
      tremPhase += tremStep;
    }
    out[i] += static_cast<float>(v * amp);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;  // dt is below 1: frequencies stay under the sample rate
    if (fmPhase >= 1.0) fmPhase = Wrap(fmPhase);
    if (vibPhase >= 1.0) vibPhase -= 1.0;
    if (tremPhase >= 1.0) tremPhase -= 1.0;
    step *= glide;
  }
}

void Add(Mix& mix, const NoiseBurst& n) {
  const Span span = SpanOf(mix, n.start, n.length);
  if (span.count == 0) return;
  Envelope env(span.count, n.gain, n.gainEnd, n.attack, n.decay, n.release);
  Noise noise(n.seed);
  const double nyquistGuard = 0.45 * kSampleRate;
  const double sweep =
      n.cutoffEnd > 0.0 ? std::pow(n.cutoffEnd / n.cutoff, 1.0 / static_cast<double>(span.count)) : 1.0;
  const double k = 1.0 / std::max(0.1, n.q);
  double cutoff = n.cutoff;
  double a1 = 0, a2 = 0, a3 = 0;
  // Two filter stages for a band (steep skirts: a whoosh has a pitch), one otherwise.
  struct Stage {
    double ic1 = 0, ic2 = 0;
  } stages[2];
  const int stageCount = n.filter == Filter::Band ? 2 : 1;
  // Zavalishin's state-variable filter: stable while the cutoff moves.
  auto coefficients = [&] {
    const double g = std::tan(std::numbers::pi * std::clamp(cutoff, 10.0, nyquistGuard) / kSampleRate);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  };
  coefficients();
  float* out = mix.samples.data() + span.begin;
  for (std::size_t i = 0; i < span.count; ++i) {
    if (sweep != 1.0 && (i & 15u) == 0) coefficients();
    double v = noise.Next();
    for (int st = 0; st < stageCount; ++st) {
      Stage& f = stages[st];
      const double v3 = v - f.ic2;
      const double v1 = a1 * f.ic1 + a2 * v3;
      const double v2 = f.ic2 + a2 * f.ic1 + a3 * v3;
      f.ic1 = 2.0 * v1 - f.ic1;
      f.ic2 = 2.0 * v2 - f.ic2;
      switch (n.filter) {
        case Filter::Low:
          v = v2;
          break;
        case Filter::Band:
          v = k * v1;
          break;
        case Filter::High:
          v = v - k * v1 - v2;
          break;
      }
    }
    out[i] += static_cast<float>(v * env.Next(i));
    cutoff *= sweep;
  }
}

namespace {

// DC blocker (about 17 Hz), from the filter state `prevIn`, `prevOut`.
void BlockDc(std::vector<float>& s, double& prevIn, double& prevOut, bool write) {
  for (float& v : s) {
    const double y = v - prevIn + 0.995 * prevOut;
    prevIn = v;
    if (write) v = static_cast<float>(y);
    prevOut = y;
  }
}

void ScalePeak(std::vector<float>& s, float peak) {
  float loudest = 0.0f;
  for (float v : s) loudest = std::max(loudest, std::fabs(v));
  if (loudest <= 0.0f) return;
  const float scale = peak / loudest;
  for (float& v : s) v *= scale;
}

}  // namespace

std::vector<float> Finish(Mix& mix, float peak, double fadeIn, double fadeOut) {
  std::vector<float>& s = mix.samples;
  double prevIn = 0.0, prevOut = 0.0;
  BlockDc(s, prevIn, prevOut, true);
  ScalePeak(s, peak);
  const auto in = std::min(s.size(), static_cast<std::size_t>(fadeIn * kSampleRate));
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  const auto out = std::min(s.size(), static_cast<std::size_t>(fadeOut * kSampleRate));
  for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  return std::move(s);
}

std::vector<float> FinishLoop(Mix& mix, float peak) {
  std::vector<float>& s = mix.samples;
  // A first pass brings the filter to where it stands after the loop has played a while (its
  // memory is well under a second); the second pass filters with that state, so the filtered
  // end leads into the filtered start as it will when the loop repeats.
  double prevIn = 0.0, prevOut = 0.0;
  BlockDc(s, prevIn, prevOut, false);
  BlockDc(s, prevIn, prevOut, true);
  ScalePeak(s, peak);
  return std::move(s);
}

}  // namespace qm::content::synth
