#include "content/pages/HeroVoices.h"

#include <string>

#include "content/audio/Synth.h"
#include "content/characters/Characters.h"

namespace qm::content {
namespace {

using namespace synth;

struct Voice {
  double pitch;    // Hz of the first note
  double second;   // the second note as a factor of the first
  double vowel;    // low-pass cutoff, the vowel's brightness
  double vibrato;  // depth
  Wave wave;
};

// Max, Stella, Tadita, Akio, Runubis, Rock Star, Kiki: children higher, the tall ones lower.
constexpr Voice kVoices[] = {
    {330, 1.26, 2400, 0.012, Wave::Saw},      {392, 1.33, 3000, 0.015, Wave::Triangle},
    {349, 1.19, 2600, 0.02, Wave::Saw},       {294, 1.5, 2000, 0.008, Wave::Square},
    {165, 0.75, 1300, 0.01, Wave::Saw},       {220, 1.33, 1900, 0.03, Wave::Square},
    {440, 1.26, 3400, 0.018, Wave::Triangle},
};

std::vector<float> Call(const Voice& v) {
  Mix m(0.55);
  Tone first;
  first.start = 0.0;
  first.length = 0.2;
  first.freq = v.pitch * 0.94;
  first.freqEnd = v.pitch;
  first.gain = 0.5;
  first.attack = 0.015;
  first.release = 0.05;
  first.wave = v.wave;
  first.vibratoHz = 6.0;
  first.vibratoDepth = v.vibrato;
  first.lowpass = v.vowel;
  Add(m, first);
  Tone second = first;
  second.start = 0.18;
  second.length = 0.34;
  second.freq = v.pitch * v.second;
  second.freqEnd = v.pitch * v.second * 0.92;
  second.lowpass = v.vowel * 0.8;
  second.gainEnd = 0.2;
  Add(m, second);
  return Finish(m, 0.6f, 0.004, 0.05);
}

}  // namespace

const std::vector<AudioClipRef>& HeroVoices() {
  static const std::vector<AudioClipRef> voices = [] {
    std::vector<AudioClipRef> clips;
    const auto profiles = CharacterProfiles();
    for (size_t i = 0; i < profiles.size(); ++i) {
      const std::vector<float> samples = Call(kVoices[i % std::size(kVoices)]);
      clips.push_back(AudioClip::FromFloat("Voice" + std::string(profiles[i].idHero), 1, kSampleRate, samples));
    }
    return clips;
  }();
  return voices;
}

}  // namespace qm::content
