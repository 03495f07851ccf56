#pragma once
// The shared effects object's pickup pools: the air trail's coins and power-ups and the sparkle
// effects of revealed and collected pickups (HighItemsController on Modules::poolOthers).
#include "engine/core/Engine.h"

namespace qm::content {

inline constexpr int kAirCoins = 16;        // farMaxItems / distance visible at once, and a margin
inline constexpr int kSparklesPerPool = 8;  // pickups collected within a sparkle's life

void AddPickupPools(Engine& engine, GameObject& poolOthers);

}  // namespace qm::content
