// The small board components: shop data, edge sparks.
#include "engine/core/GameObject.h"
#include "game/core/Modules.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/runner/SkisController.h"

namespace qm {

GameObject* FindSkisTemplate(std::string_view idSkis) {
  for (const Ref<GameObject>& board : Modules::listSkisUse) {
    GameObject* o = board.get();
    // An empty reference or a board without a SkisController counts as no match, and the scan goes
    // on to the next entry.
    const SkisController* skis = o ? o->GetComponent<SkisController>() : nullptr;
    if (skis && skis->idSkis == idSkis) return o;
  }
  return nullptr;
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
  // The side is picked before the null test, so a missing left system does not keep the right one
  // from playing.
  ParticleSystem* sparks = (leftSide ? parLeft : parRight).get();
  if (!sparks) return;
  sparks->Stop();
  sparks->Play();
}

}  // namespace qm
