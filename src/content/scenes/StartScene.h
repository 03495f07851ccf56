#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace qm::content {

// The progress bar runs from a warm orange to green as the track pool fills.
inline constexpr Color kProgressStartColour{1.0f, 0.55f, 0.12f, 1.0f};
inline constexpr Color kProgressEndColour{0.30f, 0.82f, 0.36f, 1.0f};

// The start scene: reads the profile, registers the shared resources, fills the track pool while
// the progress bar runs, then fades out and loads the main scene.
void BuildStartScene(Engine& engine);

}  // namespace qm::content
