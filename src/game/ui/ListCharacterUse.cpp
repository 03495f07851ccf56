/*
 * Keeps a parentless object across scene loads and publishes its template lists in Start, skipping
 * a list that is empty.
 */
#include "game/ui/ListCharacterUse.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"

namespace qm {

void ListCharacterUse::Awake() {
  if (!gameObject().parentObject()) engine().DontDestroyOnLoad(gameObject());
}

void ListCharacterUse::Start() {
  if (!listHeroUse.empty()) Modules::listHeroUse = listHeroUse;
  if (!listSkisUse.empty()) Modules::listSkisUse = listSkisUse;
}

}  // namespace qm
