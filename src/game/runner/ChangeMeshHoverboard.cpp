/*
 * The selection is read on enabling, so a board chosen while this stays enabled needs another
 * ApplySelectedBoard call.
 */
#include "game/runner/ChangeMeshHoverboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"

namespace qm {

void ChangeMeshHoverboard::OnEnable() { ApplySelectedBoard(); }

bool ChangeMeshHoverboard::ApplySelectedBoard() {
  Transform* parent = transform().parent();
  // A root object, or a parent with no renderer, gives false before the list is searched.
  MeshRenderer* renderer = parent ? parent->gameObject().GetComponent<MeshRenderer>() : nullptr;
  if (!renderer) return false;
  for (const SetupMeshHoverboard& entry : listHoverboard) {
    if (entry.id != Modules::codeSkisUse) continue;
    renderer->mesh = entry.mesh;
    renderer->material = entry.material;
    return true;
  }
  return false;
}

}  // namespace qm
