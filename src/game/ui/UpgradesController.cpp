/*
 * Refreshes an upgrade row from the level its code points to: LoadDataNow writes price and bar,
 * then calls MarkAffordable, which can also run alone when only the coins have changed.
 */
#include "game/ui/UpgradesController.h"

#include <string>

#include "game/core/Modules.h"
#include "game/ui/ShopItems.h"

namespace qm {

void UpgradesController::Start() {
  if (ui::Text* note = textNote.get()) note->gameObject().SetActive(false);
  LoadDataNow();
}

int UpgradesController::Level() const {
  const shop::UpgradeItem* item = shop::UpgradeOf(codeItem);
  return item ? *item->level : 0;
}

int UpgradesController::Cost() const { return shop::UpgradeCost(Level(), maxCost); }

void UpgradesController::LoadDataNow() {
  if (!shop::UpgradeOf(codeItem)) return;
  if (ui::Text* cost = textCost.get()) cost->SetText(std::to_string(Cost()));
  // Both are cast first, as integer division would show an empty bar until the top level.
  if (ui::Image* bar = progressBox.get())
    bar->SetFillAmount(static_cast<float>(Level()) / static_cast<float>(Modules::maxLevelItem));
  MarkAffordable();
}

void UpgradesController::MarkAffordable() {
  const bool open = Level() < Modules::maxLevelItem && Modules::totalCoin >= Cost();
  look.Apply(open, textCost.get(), buttonImage.get());
}

}  // namespace qm
