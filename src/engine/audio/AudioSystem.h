#pragma once
// The engine's audio output. Sources (AudioSource) find it through the engine; the listener
// (AudioListener) sets its master volume. Sound runs on real time: a pause that sets the time
// scale to 0 does not hold sounds that are already playing.
#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace qm {

enum class AudioOutput {
  None,    // the null backend: no sound, the same playing state (headless runs, tests)
  Device,  // the default audio device, or the null backend when none opens
};

class AudioSystem final : public EngineSystem {
 public:
  // With Device and no device to be had, says so in one log line and runs on the null backend.
  explicit AudioSystem(AudioOutput output);
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }
  std::string_view backendName() const { return backend_->name(); }
  bool hasDevice() const { return hasDevice_; }

  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);

 private:
  std::unique_ptr<AudioBackend> backend_;
  bool hasDevice_ = false;
  float masterVolume_ = 1.0f;
};

}  // namespace qm
