#pragma once
// The buy button of an upgrade row: charges the price the row shows, raises the level by one and
// saves both at once. Refusals (not enough coins, top level) show for a second in place of the
// level bar and charge nothing; the coin test comes first.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/ui/RemapAll.h"

namespace qm {

class ButtonUpgradesItem : public ComponentOf<ButtonUpgradesItem> {
 public:
  int codeItem = 0;
  Ref<GameObject> progressBox;  // the level bar's object
  Ref<ui::Text> textCost;       // the row's cost text, written by its UpgradesController
  Ref<ui::Text> textNote;       // the message text
  Ref<ui::Text> textCoin;       // the page's coin balance
  Color colorError{1.0f, 0.0f, 0.0f, 1.0f};
  Color originColorNote{1.0f, 1.0f, 1.0f, 1.0f};

  ButtonUpgradesItem();
  void Start() override;
  void RemapRefs(RefRemapper& remap) override { RemapAll(remap, progressBox, textCost, textNote, textCoin); }

  void ButtonClick();
  void ShowError(const std::string& errorData);
  void ReturnValueTotal();
  QM_DELAYED_CALL(ButtonUpgradesItem, ReturnValueTotal);
};

}  // namespace qm
