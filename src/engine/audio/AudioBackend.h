#pragma once
// What an audio output does for the sources: a voice per source that plays one clip at a gain,
// a rate and with or without looping. The null backend has no voices; sources then keep their
// playing state on their own clock (AudioSource), so the game behaves the same with or without
// a device.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace qm {

using VoiceId = std::uint32_t;  // 0: no voice
inline constexpr VoiceId kNoVoice = 0;

struct VoiceSettings {
  float gain = 1.0f;
  float rate = 1.0f;  // playback speed; 2 plays an octave up in half the time
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  // kNoVoice when the backend has none to give.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  // Starts the clip from its beginning, replacing whatever the voice played.
  virtual void Start(VoiceId voice, const AudioClipRef& clip, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Change(VoiceId voice, const VoiceSettings& settings) = 0;
  // What the output says: still playing, and where in the clip (seconds).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual double Position(VoiceId voice) const = 0;

  virtual void SetMasterGain(float gain) = 0;
};

// No output at all.
class NullAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "null"; }
  VoiceId CreateVoice() override { return kNoVoice; }
  void DestroyVoice(VoiceId) override {}
  void Start(VoiceId, const AudioClipRef&, const VoiceSettings&) override {}
  void Stop(VoiceId) override {}
  void Change(VoiceId, const VoiceSettings&) override {}
  bool IsPlaying(VoiceId) const override { return false; }
  double Position(VoiceId) const override { return 0.0; }
  void SetMasterGain(float) override {}
};

}  // namespace qm
