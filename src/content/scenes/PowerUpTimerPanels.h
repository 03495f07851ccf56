#pragma once
// The HUD stack of power-up timers: the container (Modules::containMesItems) and the two timer
// templates, left and right column (Modules::panelShowEatItemsLeft / Right).
#include "engine/core/Engine.h"

namespace qm::content {

// Builds the container and the templates under the page and registers them in Modules.
GameObject& AddPowerUpTimers(Engine& engine, GameObject& page);

}  // namespace qm::content
