/*
 * Restarts an effect made of direct children and keeps no state of its own; deeper descendants are
 * not searched.
 */
#include "game/world/PlayParticle.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Modules.h"

namespace qm {

void PlayParticle::Play(bool isCoins) {
  Modules::PlayAudioClipFree(audioPlay, isCoins);
  for (Transform* child : transform().children())
    if (auto* particles = child->gameObject().GetComponent<ParticleSystem>()) {
      particles->Stop();
      particles->Play();
    }
}

bool PlayParticle::IsPlay() const {
  const auto& children = transform().children();
  if (children.empty()) return false;
  // The first child stands for the whole effect: without a particle system there, the effect
  // counts as finished.
  const auto* particles = children.front()->gameObject().GetComponent<ParticleSystem>();
  return particles && particles->isPlaying();
}

}  // namespace qm
