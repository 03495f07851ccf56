#pragma once
// The icons of the main page's buttons, drawn from vector data of ours the first time a main page
// is built (the coin, key, trophy and board are the shop's, content/pages/ShopIcons.h). Each is a white or coloured
// glyph on transparent ground, square, so a button tints or frames it as it likes.
#include <string_view>

#include "engine/core/Engine.h"

namespace qm::content::icons {

inline constexpr std::string_view kPause = "IconPause";
inline constexpr std::string_view kSettings = "IconSettings";
inline constexpr std::string_view kHero = "IconHero";
inline constexpr std::string_view kShop = "IconShop";
inline constexpr std::string_view kMissions = "IconMissions";
inline constexpr std::string_view kChallenge = "IconChallenge";
inline constexpr std::string_view kOnline = "IconOnline";
inline constexpr std::string_view kArrow = "IconArrow";  // points up
inline constexpr std::string_view kAvatar = "IconAvatar";
inline constexpr std::string_view kPlus = "IconPlus";
inline constexpr std::string_view kShare = "IconShare";

// Draws every icon above into the engine's icon library once.
void RegisterMenuIcons(Engine& engine);

}  // namespace qm::content::icons
