#pragma once
// The runner's shadow: a soft dark spot on the ground that the game moves under the runner.
#include "engine/core/Engine.h"

namespace qm::content {

// A flat soft dark spot lying on the ground, radius in world units.
GameObject& BuildBlobShadow(Engine& engine, float radius, GameObject* parent = nullptr);

}  // namespace qm::content
