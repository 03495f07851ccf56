// Shared presentation helpers of a run: the one-shot sound player with the climbing coin pitch.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourcePool.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/core/Modules.h"

namespace qm {

namespace {

constexpr float kCoinThrottle = 0.1f;  // seconds: at most ten coin sounds a second
constexpr float kCoinStreak = 0.5f;    // seconds: a coin within this of the last keeps climbing

float Now() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? static_cast<float>(engine->time().time) : 0.0f;
}

}  // namespace

void Modules::PlayAudioClipFree(const AudioClipRef& audio, bool typeCoin) {
  if (!audio || volumeAction < 1) return;
  const float now = Now();
  if (typeCoin) {
    if (now - oldTimePlayCoin < kCoinThrottle && oldTimePlayCoin > 0.0f) return;
    if (oldTime == 0.0f || now - oldTime >= kCoinStreak)
      pitchCoin = minPitchCoin;
    else
      pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
    oldTime = now;
  }
  AudioSource* source = FirstFreeSource(audioSource);
  if (!source) return;
  source->SetClip(audio);
  source->SetLoop(false);
  if (typeCoin) {
    source->SetPitch(pitchCoin);
    oldTimePlayCoin = now;
    if (EventLog::enabled()) EventLog::Emit("coin_sound", {{"pitch", pitchCoin}});
  } else {
    source->SetPitch(1.0f);
  }
  source->Play();
}

void Modules::SetAllowHoverbike(bool valueSet) {
  if (allowUseHoverbike == valueSet) return;
  // The head-start button reads the flag when pressed; its lock icon follows it once the in-run
  // consumable buttons exist.
  allowUseHoverbike = valueSet;
  if (EventLog::enabled()) EventLog::Emit("allow_hoverbike", {{"allowed", valueSet}});
}

}  // namespace qm
