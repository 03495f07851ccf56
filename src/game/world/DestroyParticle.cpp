/*
 * Picks and plays the sound at start, then schedules the object's destruction from its particle
 * system's timing.
 */
#include "game/world/DestroyParticle.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Modules.h"
#include "game/world/LooksRandom.h"

namespace qm {

void DestroyParticle::Start() {
  if (!listSound.empty()) {
    Random looks = LooksRandom(*this);
    sound = listSound[static_cast<size_t>(looks.Range(0, static_cast<int>(listSound.size())))];
  }
  Modules::PlayAudioClipFree(sound, sound && sound->name() == "EatCoin");
  const float life = LifeSeconds();
  if (life >= 0.0f) engine().Destroy(gameObject(), life);
}

float DestroyParticle::LifeSeconds() const {
  if (timeMore < 0.0f) return -1.0f;
  const auto* particles = gameObject().GetComponent<ParticleSystem>();
  // A particle born at the cycle's end still lives out its life: duration 1, longest life 0.5 and
  // timeMore 0.2 give 1.7 seconds.
  return timeMore + (particles ? particles->duration + particles->startLifetime.y : 0.0f);
}

}  // namespace qm
