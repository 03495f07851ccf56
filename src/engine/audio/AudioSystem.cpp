/*
 * Owns the backend and keeps it non-null: when no device opens, or a null pointer is passed in, a
 * NullAudioBackend takes its place, so callers can use backend() unchecked.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"

namespace qm {

namespace {

std::unique_ptr<AudioBackend> OpenBackend(AudioOutput output, bool& hasDevice) {
  hasDevice = false;
  if (output == AudioOutput::Device) {
    std::string why;
    if (auto device = OpenOpenAlBackend(&why)) {
      hasDevice = true;
      return device;
    }
    log::Info("audio: " + why + "; the game runs without sound");
  }
  return std::make_unique<NullAudioBackend>();
}

}  // namespace

// Assigned in the body because hasDevice_ is declared after backend_: from the initializer list,
// its default of false would overwrite the result.
AudioSystem::AudioSystem(AudioOutput output) { backend_ = OpenBackend(output, hasDevice_); }

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  hasDevice_ = backend_->name() != NullAudioBackend().name();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetMasterVolume(float volume) {
  // NaN or infinity keeps the previous volume; 1.5 becomes 1.
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : masterVolume_;
  backend_->SetMasterGain(masterVolume_);
}

}  // namespace qm
