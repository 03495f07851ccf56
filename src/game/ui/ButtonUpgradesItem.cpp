/*
 * Buys one upgrade level per press, or shows why not. ButtonClick tests coins and level before it
 * changes either, and ShowError swaps the level bar for a message that ReturnValueTotal takes away
 * a second later. The row's cost text is the source of the price, so the row has to be reloaded
 * after each purchase.
 */
#include "game/ui/ButtonUpgradesItem.h"

#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/ShopItems.h"
#include "game/ui/UpgradesController.h"

namespace qm {

ButtonUpgradesItem::ButtonUpgradesItem() { RegisterMessage("ButtonClick", &ButtonUpgradesItem::ButtonClick); }

void ButtonUpgradesItem::Start() {
  // Kept so that ReturnValueTotal can undo the error colour.
  if (ui::Text* note = textNote.get()) originColorNote = note->color;
}

void ButtonUpgradesItem::ButtonClick() {
  const int language = Modules::indexLanguage;
  if (ui::Text* note = textNote.get()) note->font = BodyFontOf(language);
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const shop::UpgradeItem* item = shop::UpgradeOf(codeItem);
  if (!item) return;
  // The price charged is always the price shown.
  const int price = textCost ? Modules::IntParseFast(textCost->text()) : 0;
  if (Modules::totalCoin < price) {
    shop::LogRefusal(item->name, price, "notEnoughCoins");
    ShowError(std::string(AllLanguages::shopNotEnough[language]));
    return;
  }
  if (*item->level >= Modules::maxLevelItem) {
    shop::LogRefusal(item->name, price, "maxLevel");
    ShowError(std::string(AllLanguages::shopMaxLevel[language]));
    return;
  }
  *item->level += 1;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  if (ui::Text* coin = textCoin.get()) coin->SetText(std::to_string(Modules::totalCoin));
  item->save();
  shop::LogPurchase(item->name, price);
  // Refreshes the row for the new level; the next press reads its price from the text the row
  // writes.
  if (auto* row = gameObject().GetComponentInParent<UpgradesController>()) row->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
  if (GameObject* bar = progressBox.get()) bar->SetActive(false);
  if (ui::Text* note = textNote.get()) {
    note->gameObject().SetActive(true);
    note->SetText(errorData);
    note->color = colorError;
  }
  // A second refusal gets its own full second instead of being cut off by the first one's timer.
  CancelInvoke(kReturnValueTotal);
  Invoke(kReturnValueTotal, 1.0f);
}

void ButtonUpgradesItem::ReturnValueTotal() {
  if (GameObject* bar = progressBox.get()) bar->SetActive(true);
  if (ui::Text* note = textNote.get()) {
    note->SetText("");
    note->color = originColorNote;
    note->gameObject().SetActive(false);
  }
}

}  // namespace qm
