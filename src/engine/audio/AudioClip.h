#pragma once
// A sound: immutable 16-bit PCM, mono or stereo, with a name and a length. Clips are shared
// (AudioClipRef) between every source that plays them and the device buffer made from them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qm {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int kMinSampleRate = 8000;
  static constexpr int kMaxSampleRate = 192000;

  // Interleaved samples (left, right, left, ... for stereo). Throws std::invalid_argument naming
  // what is wrong: channels other than 1 or 2, a rate outside 8000..192000 Hz, or a sample count
  // that is not a whole number of frames.
  static AudioClipRef FromInt16(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
  // Floats in -1..1; values beyond are clamped and NaN reads as silence.
  static AudioClipRef FromFloat(std::string name, int channels, int sampleRate, std::span<const float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }

  std::span<const std::int16_t> samples() const { return samples_; }
  // One sample as a float in -1..1.
  float SampleAt(std::size_t frame, int channel = 0) const {
    return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)] / 32768.0f;
  }

  AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
};

}  // namespace qm
