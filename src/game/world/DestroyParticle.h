#pragma once
// A one-shot effect: when it starts it plays its sound (one of listSound at random when the list
// is not empty) and, unless timeMore is negative, destroys its object once its particle system
// has run its course plus timeMore seconds.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/ResourceRefs.h"

namespace qm {

class DestroyParticle : public ComponentOf<DestroyParticle> {
 public:
  AudioClipRef sound;
  std::vector<AudioClipRef> listSound;
  float timeMore = 0.0f;  // negative: the object stays

  void Start() override;
  // Seconds from the start until the object goes (the particle system's cycle and longest life
  // plus timeMore); negative when it stays.
  float LifeSeconds() const;
};

}  // namespace qm
