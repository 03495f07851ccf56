/*
 * Passes a listener's volume to the audio system as the master volume, on enabling and on changes
 * while active.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace qm {

void AudioListener::SetVolume(float volume) {
  if (!std::isfinite(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // A disabled listener just stores the value; OnEnable applies it later.
  if (isActiveAndEnabled()) Apply();
}

void AudioListener::OnEnable() { Apply(); }

void AudioListener::Apply() const {
  if (AudioSystem* system = engine().GetSystem<AudioSystem>()) system->SetMasterVolume(volume_);
}

}  // namespace qm
