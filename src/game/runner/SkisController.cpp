/*
 * Finds board templates by walking Modules::listSkisUse in order, so the first of two boards with
 * the same code wins.
 */
#include "game/runner/SkisController.h"

#include "engine/core/GameObject.h"
#include "game/core/Modules.h"

namespace qm {

GameObject* FindSkisTemplate(std::string_view idSkis) {
  for (const Ref<GameObject>& board : Modules::listSkisUse) {
    GameObject* o = board.get();
    const SkisController* skis = o ? o->GetComponent<SkisController>() : nullptr;
    if (skis && skis->idSkis == idSkis) return o;
  }
  return nullptr;
}

GameObject* SelectedSkisTemplate() {
  if (GameObject* chosen = FindSkisTemplate(Modules::codeSkisUse)) return chosen;
  // The fallback takes the front entry as it is, without asking for a SkisController.
  return Modules::listSkisUse.empty() ? nullptr : Modules::listSkisUse.front().get();
}

}  // namespace qm
