/*
 * Sells one single-use shop item per press. The item is looked up by codeItem, and the price is
 * read from the cost label. A press passes the refusal checks first, then changes the counter and
 * coins, saves and logs. Counted items stay on this page with refreshed labels, while an item
 * without a counter leads to the box page.
 */
#include "game/ui/ButtonBuyItem.h"

#include <string>

#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/BuyItemController.h"
#include "game/ui/PageNavigation.h"
#include "game/ui/ShopItems.h"

namespace qm {

ButtonBuyItem::ButtonBuyItem() { RegisterMessage("ButtonClick", &ButtonBuyItem::ButtonClick); }

void ButtonBuyItem::Start() {
  // Kept because Refuse recolours the note and ReturnValueTotal needs the original colour back.
  if (ui::Text* note = textNote.get()) originColorNote = note->color;
  MarkAffordable();
}

// The label is the source of the price, so the amount shown is the amount charged; without a label
// it is 0.
int ButtonBuyItem::Price() const { return textCost ? Modules::IntParseFast(textCost->text()) : 0; }

void ButtonBuyItem::MarkAffordable() {
  const shop::SingleUseItem* item = shop::SingleUseOf(codeItem);
  // An item without a counter has no cap and never counts as full.
  const bool full = item && item->counter && *item->counter >= item->cap;
  const bool open = !full && Modules::totalCoin >= Price();
  look.Apply(open, textCost.get(), buttonImage.get());
}

void ButtonBuyItem::Refuse(const LangText& message) {
  if (ui::Text* note = textNote.get()) {
    note->SetText(std::string(message[Modules::indexLanguage]));
    note->color = colorNotCoin;
  }
  // A pending reset from an earlier refusal is dropped first, otherwise it would wipe the new
  // message before its second is up.
  CancelInvoke(kReturnValueTotal);
  Invoke(kReturnValueTotal, 1.0f);
}

void ButtonBuyItem::ButtonClick() {
  if (ui::Text* note = textNote.get()) note->font = BodyFontOf(Modules::indexLanguage);
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const shop::SingleUseItem* item = shop::SingleUseOf(codeItem);
  if (!item) return;
  const int price = Price();
  if (Modules::totalCoin < price) {
    shop::LogRefusal(item->name, price, "notEnoughCoins");
    Refuse(AllLanguages::shopNotEnough);
    return;
  }
  if (!item->counter && !Modules::containOpenBox) {
    // Nowhere to open it: charging would lose the coins.
    shop::LogRefusal(item->name, price, "noBoxPage");
    return;
  }
  // At the cap the purchase stops before any coins are taken: with a cap of 5, a count of 4 can
  // still buy and 5 cannot.
  if (item->counter && *item->counter >= item->cap) {
    shop::LogRefusal(item->name, price, "maxNumber");
    Refuse(AllLanguages::shopMaxNumber);
    return;
  }
  if (item->counter) *item->counter += 1;
  Modules::totalCoin -= price;
  Modules::SaveCoin();
  if (ui::Text* coin = textCoin.get()) coin->SetText(std::to_string(Modules::totalCoin));
  if (item->save) item->save();
  shop::LogPurchase(item->name, price);
  if (item->counter) {
    // Shows the new total at once, then greys or keeps the button according to the reduced coins
    // and raised count.
    ReturnValueTotal();
    MarkAffordable();
    return;
  }
  // A bought box is opened at once; the box page comes back here afterwards.
  Modules::nextPageOpenBox = "ShopItems";
  pages::OpenPage(Modules::containOpenBox.get(), Modules::containShopItem.get(), "openBox");
}

void ButtonBuyItem::ReturnValueTotal() {
  ui::Text* note = textNote.get();
  if (!note) return;
  note->SetText(SingleUseTotalText(codeItem, Modules::indexLanguage));
  note->color = originColorNote;
}

}  // namespace qm
