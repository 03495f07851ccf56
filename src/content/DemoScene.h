#pragma once
// A small lit scene that shows the renderer and the model kit until the game's own scenes arrive:
// a camera behind a runner figure on a three-lane track of four segments (60 boxes each), a tram,
// a turning sky, fog, the world bend and a particle fountain. The render benchmark draws it too.
#include "engine/core/Engine.h"

namespace qm::content {

struct DemoSceneParts {
  GameObject* root = nullptr;
  GameObject* camera = nullptr;
  GameObject* figure = nullptr;
};

inline constexpr const char* kRenderDemoScene = "RenderDemo";

// Builds the demo into the current scene.
DemoSceneParts AddDemoScene(Engine& engine);
// Registers the scene "RenderDemo" and the script command `renderdemo`, which loads it in place
// of the current scene (at the end of that frame).
void RegisterDemoScene(Engine& engine);

}  // namespace qm::content
