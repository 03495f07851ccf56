#pragma once
#include "engine/core/Engine.h"

namespace qm::content {

// The main scene "MainGame": for now the main page's container (which keeps the track pool shown
// while it is) and the transition panel that fades the scene in.
void BuildMainScene(Engine& engine);

}  // namespace qm::content
