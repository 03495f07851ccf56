/*
 * Drives a backend voice and a clock of its own side by side. Play sets the clock to zero and
 * starts the voice, which it creates on first use. While a voice exists, isPlaying and time ask
 * the backend; without one they advance the clock, so these const queries change mutable fields.
 * The clock adds unscaled time multiplied by the rate, so SetPitch and SetLoop must settle the
 * time already passed before they change anything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qm {

namespace {
// Time comparisons forgive the rounding of summed frame times.
constexpr double kTimeSlack = 1e-9;

// Event values read as written: a pitch of 0.79f is reported as 0.79, not 0.790000021.
double ForEvent(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }
}  // namespace

// Voice and clock keep their defaults: a copied voice id would let one source stop or destroy the
// other's sound.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_) {}

AudioSystem* AudioSource::System() const {
  if (!system_) system_ = engine().GetSystem<AudioSystem>();
  return system_;
}

VoiceSettings AudioSource::Settings() const { return VoiceSettings{volume_, static_cast<float>(Rate()), loop_}; }

double AudioSource::Now() const { return engine().time().unscaledTime; }

double AudioSource::Rate() const { return std::fabs(static_cast<double>(pitch_)); }

void AudioSource::AdvanceClock() const {
  if (!playing_) return;
  const double now = Now();
  // At pitch -1.5, one second of real time moves the position by 1.5 seconds.
  position_ += (now - clockTime_) * Rate();
  clockTime_ = now;
  // A missing clip counts as length 0 and ends at once even when looping, which also keeps 0 out
  // of fmod.
  const double length = clip_ ? clip_->lengthSeconds() : 0.0;
  if (position_ + kTimeSlack < length) return;
  if (loop_ && length > 0.0) {
    // Several rounds may have passed since the last advance: position 5 in a 2 second clip becomes
    // 1. A remainder within the slack of the end counts as a new start.
    position_ = std::fmod(position_, length);
    if (position_ + kTimeSlack >= length) position_ = 0.0;
  } else {
    playing_ = false;
    position_ = 0.0;
  }
}

void AudioSource::SetClip(AudioClipRef clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  if (!std::isfinite(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) System()->backend().Change(voice_, Settings());
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) return;
  AdvanceClock();  // the time so far ran at the old rate
  pitch_ = std::clamp(pitch, -kMaxPitch, kMaxPitch);
  if (voice_) System()->backend().Change(voice_, Settings());
}

void AudioSource::SetLoop(bool loop) {
  // Settled under the old flag, so a one-shot that has already run out ends here instead of
  // wrapping.
  AdvanceClock();
  loop_ = loop;
  if (voice_) System()->backend().Change(voice_, Settings());
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    log::Warning("audio: '" + gameObject().Path() + "' cannot play while it is switched off");
    return;
  }
  if (!clip_) return;
  playing_ = true;
  position_ = 0.0;
  clockTime_ = Now();
  if (AudioSystem* system = System()) {
    // Stop keeps the voice for the next Play; only OnDestroy gives it back. If none can be had,
    // the clock alone carries the state and the next Play asks again.
    if (!voice_) voice_ = system->backend().CreateVoice();
    if (voice_) system->backend().Start(voice_, clip_, Settings());
  }
  if (EventLog::enabled())
    EventLog::Emit(
        "sound",
        {{"clip", clip_->name()}, {"pitch", ForEvent(pitch_)}, {"volume", ForEvent(volume_)}, {"loop", loop_}});
}

void AudioSource::Stop() {
  playing_ = false;
  position_ = 0.0;
  if (voice_) System()->backend().Stop(voice_);
}

bool AudioSource::isPlaying() const {
  // Play sets voice_ only after System() has filled system_, so the pointer can be used directly.
  if (voice_) return system_->backend().IsPlaying(voice_);
  AdvanceClock();
  return playing_;
}

float AudioSource::time() const {
  if (voice_) return static_cast<float>(system_->backend().Position(voice_));
  AdvanceClock();
  return static_cast<float>(position_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (!voice_) return;
  System()->backend().DestroyVoice(voice_);
  voice_ = kNoVoice;
}

}  // namespace qm
