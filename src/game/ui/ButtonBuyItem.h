#pragma once
// The buy button of a single-use row: charges the price the row shows and adds one to the counter
// (saved at once), refusing for a second when the coins do not cover it or the counter is at its
// cap. The mystery box is charged and opened on the box page at once, which returns to the shop.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/text/LangText.h"
#include "game/ui/RemapAll.h"
#include "game/ui/ShopItems.h"

namespace qm {

class ButtonBuyItem : public ComponentOf<ButtonBuyItem> {
 public:
  int codeItem = 0;
  Ref<ui::Text> textCost;
  Ref<ui::Text> textNote;  // the row's owned-count text
  Ref<ui::Text> textCoin;  // the page's coin balance
  Color colorNotCoin{1.0f, 0.0f, 0.0f, 1.0f};
  Color originColorNote{1.0f, 1.0f, 1.0f, 1.0f};
  // The look of the button for the coin balance (optional).
  Ref<ui::Image> buttonImage;
  shop::PriceLook look;

  ButtonBuyItem();
  void Start() override;
  void RemapRefs(RefRemapper& remap) override { RemapAll(remap, textCost, textNote, textCoin, buttonImage); }

  void ButtonClick();
  void ReturnValueTotal();
  QM_DELAYED_CALL(ButtonBuyItem, ReturnValueTotal);
  void MarkAffordable();

 private:
  void Refuse(const LangText& message);
  int Price() const;
};

}  // namespace qm
