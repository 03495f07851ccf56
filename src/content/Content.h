#pragma once
// Everything a scene editor would hold: scenes, templates, models, clips, sounds, layouts.
#include "engine/core/Engine.h"

namespace qm::content {

inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kMainScene = "MainGame";

// Registers every scene and template with the engine.
void RegisterContent(Engine& engine);

}  // namespace qm::content
