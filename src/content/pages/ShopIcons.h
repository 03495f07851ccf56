#pragma once
// The pictures of the shop, the character page and the mystery box: currencies, the single-use
// items, the six upgrades and the box itself, drawn from vector art into the icon library the
// first time a page needs them.
#include <string_view>

#include "engine/core/Engine.h"

namespace qm::content {

namespace icon {
inline constexpr std::string_view kCoin = "ShopCoin";
inline constexpr std::string_view kKey = "ShopKey";
inline constexpr std::string_view kTrophy = "ShopTrophy";
inline constexpr std::string_view kHoverboard = "ShopHoverboard";
inline constexpr std::string_view kMysteryBox = "ShopMysteryBox";
inline constexpr std::string_view kHeadStart = "ShopHeadStart";
inline constexpr std::string_view kScoreBooster = "ShopScoreBooster";
inline constexpr std::string_view kJetpack = "ShopJetpack";
inline constexpr std::string_view kSneaker = "ShopSneaker";
inline constexpr std::string_view kMagnet = "ShopMagnet";
inline constexpr std::string_view kMultiplier = "ShopMultiplier";
inline constexpr std::string_view kHoverbike = "ShopHoverbike";
inline constexpr std::string_view kHome = "ShopHome";
inline constexpr std::string_view kRays = "ShopRays";
inline constexpr std::string_view kCheck = "ShopCheck";
inline constexpr std::string_view kSale = "ShopSale";
}  // namespace icon

void RegisterShopIcons(Engine& engine);

}  // namespace qm::content
