#pragma once
// Icons of the power-ups on their HUD timers, drawn from vector data of ours at start-up: a round
// badge with the power-up's picture, in the order of Modules::listIconItem.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/VectorArt.h"

namespace qm::content {

inline constexpr int kPowerUpIconSize = 96;

// The power-ups of Modules::listIconItem, in its order.
enum class PowerUpIcon { hoverboard, sneakers, magnet, jetpack, multiplier, headStart, count };

VectorArt PowerUpIconArt(PowerUpIcon icon);
// "Icon" + the power-up's name ("IconMagnet").
std::string PowerUpIconName(PowerUpIcon icon);
// Draws every icon into the engine's icon library; returns their names in listIconItem order.
std::vector<std::string> RegisterPowerUpIcons(Engine& engine);

}  // namespace qm::content
