#pragma once
// A fixed lit scene for the model kit's tests and the render benchmark (not part of the game): a
// camera behind a runner figure on a three-lane track of four segments (60 boxes each), a tram, a
// turning sky, fog, the world bend and a particle fountain.
#include "engine/core/Engine.h"

namespace qm::demo {

struct DemoSceneParts {
  GameObject* root = nullptr;
  GameObject* camera = nullptr;
  GameObject* figure = nullptr;
};

// Builds the demo into the current scene.
DemoSceneParts AddDemoScene(Engine& engine);

}  // namespace qm::demo
