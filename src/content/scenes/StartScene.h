#pragma once
#include "engine/core/Engine.h"

namespace qm::content {

// The start scene: reads the profile, registers the shared resources, fills the track pool while
// the progress bar runs, then fades out and loads the main scene.
void BuildStartScene(Engine& engine);

}  // namespace qm::content
