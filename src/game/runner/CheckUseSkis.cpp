/*
 * Recomputes the carried board's visibility from scratch on each physics step and calls SetActive
 * only when the result differs.
 */
#include "game/runner/CheckUseSkis.h"

#include "game/core/Modules.h"

namespace qm {

void CheckUseSkis::FixedUpdate() {
  GameObject* carried = meshShowSkis.get();
  const GameObject* bone = boneControllSkis.get();
  if (!carried || !bone) return;
  const bool show = bone->transform().children().empty() && Modules::totalSkis > 0;
  if (carried->activeSelf() != show) carried->SetActive(show);
}

}  // namespace qm
