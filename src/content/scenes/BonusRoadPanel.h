#pragma once
// The screen that covers the change of world on the way onto and off the bonus road
// (Modules::panelBGEffectBonus): hidden until the runner shows it with "TriOpen", it fades in to
// its covered state "BGEffectBonusRoadShow" and holds there; "TriClose" fades it out, and the end
// of that fade hides it (DisableMe), which lets the track move again.
#include "engine/core/Engine.h"

namespace qm::content {

inline constexpr float kBonusPanelFadeSeconds = 0.4f;

GameObject& AddBonusRoadPanel(Engine& engine, GameObject& canvas);

}  // namespace qm::content
