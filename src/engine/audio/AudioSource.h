#pragma once
// A component that plays one clip at a time: volume, pitch (which is the playback rate: pitch 2
// plays an octave up in half the time), looping, Play, Stop, isPlaying and the position in the
// clip. A sound started at pitch p of a clip of length L plays for L / |p| seconds of real time.
//
// Without an audio device the source keeps its playing state on its own clock (the engine's
// unscaled time), so which sources are busy is the same as a player would hear it. With a device
// the device says when a sound has ended. Switching the object off stops the sound.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace qm {

class AudioSystem;

class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr float kMaxPitch = 3.0f;

  AudioSource() = default;
  // Copies the settings; the copy is silent until it is played.
  AudioSource(const AudioSource& other);

  const AudioClipRef& clip() const { return clip_; }
  // A different clip stops the one playing.
  void SetClip(AudioClipRef clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // -3..3; the sign is ignored (no reverse playback)
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // Plays the clip whenever the object becomes active.
  bool playOnAwake = false;

  // Starts the clip from its beginning (again, if it was playing). Nothing happens without a
  // clip; a source that is switched off refuses with a warning.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip; 0 when stopped.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* System() const;
  VoiceSettings Settings() const;
  double Now() const;
  double Rate() const;
  // Brings the own clock up to now: ends a finished sound, wraps a looping one.
  void AdvanceClock() const;

  AudioClipRef clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;

  mutable bool playing_ = false;
  mutable double position_ = 0.0;   // seconds into the clip at clockTime_
  mutable double clockTime_ = 0.0;  // unscaled engine time of the last advance
  mutable AudioSystem* system_ = nullptr;
  VoiceId voice_ = kNoVoice;
};

}  // namespace qm
