#pragma once
// The screen that covers the change of world on the way onto and off the bonus road
// (Modules::panelBGEffectBonus, driven as game/world/BonusCover.h says): a golden fade in and out.
#include "engine/core/Engine.h"

namespace qm::content {

inline constexpr float kBonusPanelFadeSeconds = 0.4f;

GameObject& AddBonusRoadPanel(Engine& engine, GameObject& canvas);

}  // namespace qm::content
