#pragma once
// What each shop row code stands for: the upgrade codes raise one power-up's level, the single-use
// codes add to one counter up to its cap (the mystery box opens at once instead). One row per code,
// read by the shop's rows and by the mystery box, so a code means the same everywhere.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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

// How a row shows whether it can be bought now: its price in white or red, its buy button lit or
// grey (the button still answers, with the refusal).
struct PriceLook {
  Color colorAfford{0.98f, 0.69f, 0.13f, 1.0f};
  Color colorTooDear{0.45f, 0.47f, 0.52f, 1.0f};
  Color colorCostAfford{1.0f, 1.0f, 1.0f, 1.0f};
  Color colorCostTooDear{1.0f, 0.42f, 0.38f, 1.0f};

  void Apply(bool open, ui::Text* cost, ui::Image* button) const {
    if (cost) cost->color = open ? colorCostAfford : colorCostTooDear;
    if (button) button->color = open ? colorAfford : colorTooDear;
  }
};

// Writes the purchase event: what was bought, for how much and the coins left.
void LogPurchase(std::string_view item, int price);
// Writes a refused purchase: what and why ("notEnoughCoins", "maxLevel", "maxNumber").
void LogRefusal(std::string_view item, int price, std::string_view reason);

}  // namespace qm::shop
