#pragma once
// The shop's, the boards' and the mystery box's tuning, one table each: what every single-use item
// and every hoverboard costs and which picture each row and prize shows, and the amounts each box
// prize pays. What the codes mean
// (counters, caps, the upgrade price rule, the prize odds) is the game's (game/ui/ShopItems,
// MysteryBoxPrizes); these are the scene's values.
#include <span>
#include <string_view>

#include "engine/core/Math.h"

namespace qm::content {

struct SingleUseEntry {
  int codeItem;  // game/ui/ShopItems.h
  int price;     // coins
  std::string_view icon;
};

struct UpgradeEntry {
  int codeItem;
  std::string_view icon;
};

struct BoxPrizeEntry {
  int indexInfo;   // otherNameItemBonus / otherInfoItemBonus entry
  Vec2 valueItem;  // lowest and highest amount
  std::string_view icon;
};

struct BoardPriceEntry {
  std::string_view idSkis;  // the board's code in the board table
  int price;                // coins; the first board is every player's from the start
};

std::span<const SingleUseEntry> SingleUseCatalog();
// What each hoverboard costs on the character page.
std::span<const BoardPriceEntry> BoardPriceCatalog();
std::span<const UpgradeEntry> UpgradeCatalog();
// In the order of the prize kinds (coins, keys, hoverboards, head starts, score boosters).
std::span<const BoxPrizeEntry> BoxPrizeCatalog();

}  // namespace qm::content
