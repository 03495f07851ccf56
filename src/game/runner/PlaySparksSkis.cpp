/*
 * Stops and then plays one edge's particle system; an empty reference is skipped.
 */
#include "game/runner/PlaySparksSkis.h"

namespace qm {

void PlaySparksSkis::PlayParticle(bool leftSide) {
  ParticleSystem* sparks = (leftSide ? parLeft : parRight).get();
  if (!sparks) return;
  sparks->Stop();
  sparks->Play();
}

}  // namespace qm
