#pragma once
// What each shop row code stands for: the upgrade codes raise one power-up's level, the single-use
// codes add to one counter up to its cap (the mystery box opens at once instead). One row per code,
// read by the shop's rows and by the mystery box, so a code means the same everywhere.
#include <string_view>

#include "game/text/LangText.h"

namespace qm::shop {

struct UpgradeItem {
  int codeItem;
  std::string_view name;  // in events: "upgradeJetpack", ...
  int* level;
  void (*save)();
  const LangText* label;
};

struct SingleUseItem {
  int codeItem;
  std::string_view name;  // in events: "hoverboard", "mysteryBox", ...
  int* counter;           // null for the mystery box
  int cap;
  void (*save)();
  const LangText* label;
  const LangText* note;
};

inline constexpr int kMysteryBoxCode = 3;

// The row of a code, or null for a code that does nothing (upgrades above 5, single use other than
// 2 to 5).
const UpgradeItem* UpgradeOf(int codeItem);
const SingleUseItem* SingleUseOf(int codeItem);

// 250 x 2^(level + 1), at most maxCost: 500, 1000, ... 128000, then maxCost.
int UpgradeCost(int level, float maxCost);

// Writes the purchase event: what was bought, for how much and the coins left.
void LogPurchase(std::string_view item, int price);
// Writes a refused purchase: what and why ("notEnoughCoins", "maxLevel", "maxNumber").
void LogRefusal(std::string_view item, int price, std::string_view reason);

}  // namespace qm::shop
