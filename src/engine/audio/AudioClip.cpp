/*
 * Checks and stores PCM samples for shared, immutable clips. Both factories end in the same
 * constructor, so float input is converted first and then checked like integer input.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace qm {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
  // Built from name_, since name has already been moved from.
  const std::string who = "audio clip '" + name_ + "': ";
  // Must pass before the frame check below, which divides by the channel count.
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument(who + std::to_string(channels_) + " channels (only 1 or 2 are played)");
  if (sampleRate_ < kMinSampleRate || sampleRate_ > kMaxSampleRate)
    throw std::invalid_argument(who + "sample rate " + std::to_string(sampleRate_) + " Hz is outside " +
                                std::to_string(kMinSampleRate) + ".." + std::to_string(kMaxSampleRate));
  if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument(who + std::to_string(samples_.size()) + " samples do not make whole stereo frames");
}

AudioClipRef AudioClip::FromInt16(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples) {
  return std::make_shared<const AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

AudioClipRef AudioClip::FromFloat(std::string name, int channels, int sampleRate, std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // NaN fails both range comparisons and v == v, and so becomes 0.
    const float v = samples[i];
    // Comparisons rather than library calls: this runs over every sample made at start-up.
    const float clamped = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : (v == v ? v : 0.0f));
    const float scaled = clamped * 32767.0f;
    // The cast cuts toward zero, so half a step is added away from zero first: 0.5 scales to
    // 16383.5 and becomes 16384, and -0.5 becomes -16384.
    pcm[i] = static_cast<std::int16_t>(scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f);
  }
  return FromInt16(std::move(name), channels, sampleRate, std::move(pcm));
}

}  // namespace qm
