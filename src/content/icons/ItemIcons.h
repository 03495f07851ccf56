#pragma once
// Icons of everything the runner can pick up, drawn from vector data of ours at start-up: one per
// pickup kind ("ItemMagnet", ...) and one per mission item ("MissionItem0", ...). The power-up
// timers, the consumable buttons, the mission panel and the shop show them.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/VectorArt.h"
#include "game/core/TypeItems.h"

namespace qm::content {

inline constexpr int kItemIconSize = 96;

// Square art of the kind (std::out_of_range for a value outside TypeItems).
VectorArt ItemIconArt(TypeItems kind);
// index 0..models::kMissionItemCount - 1 (std::out_of_range otherwise).
VectorArt MissionItemIconArt(int index);

// "Item" + the kind's name with a capital first letter ("ItemCoin", "ItemStartTunner").
std::string ItemIconName(TypeItems kind);
std::string MissionItemIconName(int index);

// Draws every pickup kind's and mission item's icon into the engine's icon library.
void RegisterItemIcons(Engine& engine);

}  // namespace qm::content
