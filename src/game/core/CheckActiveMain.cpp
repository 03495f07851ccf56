/*
 * Mirrors its object's active state onto the shared track pool, and does nothing while no pool is
 * registered.
 */
#include "game/core/CheckActiveMain.h"

#include "game/core/Modules.h"

namespace qm {

void CheckActiveMain::OnEnable() {
  if (GameObject* pool = Modules::poolTerrains.get()) pool->SetActive(true);
}

void CheckActiveMain::OnDisable() {
  if (GameObject* pool = Modules::poolTerrains.get()) pool->SetActive(false);
}

}  // namespace qm
