#pragma once
// An engine with the null audio backend (as headless runs have it) and clips of known length.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace qm::test {

// A sine tone of the given length, mono, 22050 Hz.
inline AudioClipRef ToneClip(std::string name, double seconds, double hz = 440.0, int rate = 22050) {
  std::vector<float> s(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
  return AudioClip::FromFloat(std::move(name), 1, rate, s);
}

class AudioFixture {
 public:
  explicit AudioFixture(bool withSystem = true) {
    if (withSystem) system = &engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::None));
  }
  AudioSource& NewSource(const std::string& name = "Speaker") {
    return engine.CreateObject(name).AddComponent<AudioSource>();
  }
  // Frames of `frame` seconds until `seconds` have passed.
  void RunFrames(double seconds, double frame = 0.01) {
    const int n = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < n; ++i) engine.Frame(frame);
  }
  // Runs frames until the source falls silent; returns the seconds that took (or -1 past limit).
  double SecondsUntilSilent(const AudioSource& source, double frame = 0.01, double limit = 30.0) {
    const double start = engine.time().unscaledTime;
    while (source.isPlaying()) {
      if (engine.time().unscaledTime - start > limit) return -1.0;
      engine.Frame(frame);
    }
    return engine.time().unscaledTime - start;
  }

  Engine engine;
  AudioSystem* system = nullptr;
};

}  // namespace qm::test
