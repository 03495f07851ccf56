#pragma once
// A replayable effect: a sound and the particle systems of its direct children, started together.
// The pickup sparkle pools are made of these.
#include "engine/core/Component.h"
#include "game/core/ResourceRefs.h"

namespace qm {

class PlayParticle : public ComponentOf<PlayParticle> {
 public:
  AudioClipRef audioPlay;

  // Plays the sound (a coin sound climbs in pitch) and restarts every child's particle system.
  void Play(bool isCoins);
  // Whether the first child's particle system is still playing.
  bool IsPlay() const;
};

}  // namespace qm
