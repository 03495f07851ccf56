#pragma once
// The sparks at a board's edges while it rides along a wall: the edge against the wall throws them.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace qm {

class PlaySparksSkis : public ComponentOf<PlaySparksSkis> {
 public:
  Ref<ParticleSystem> parLeft, parRight;

  void RemapRefs(RefRemapper& remap) override {
    remap(parLeft);
    remap(parRight);
  }
  // Restarts the sparks of the left edge (leftSide) or the right one from their beginning.
  void PlayParticle(bool leftSide);
};

}  // namespace qm
