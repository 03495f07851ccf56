#pragma once
// The full-screen transition panel shared by both scenes: black, faded by its animator
// ("TriOpen": from black to clear; "TriClose": from clear to black).
#include "engine/core/Engine.h"

namespace qm::content {

inline constexpr float kPanelFadeSeconds = 0.8f;

// `covered`: the panel starts black (a scene that opens with it) or clear (a scene that closes
// with it).
GameObject& MakeTransitionPanel(Engine& engine, GameObject& canvas, bool startOpen);

}  // namespace qm::content
