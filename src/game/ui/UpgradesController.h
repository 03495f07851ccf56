#pragma once
// The display of one upgrade row: its price for the next level and the level bar. Also marks the
// row when the player cannot afford the next level (the cost in the warning colour, the buy button
// dimmed; the button still answers with the not-enough message) or has reached the top level.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/RemapAll.h"
#include "game/ui/ShopItems.h"

namespace qm {

class UpgradesController : public ComponentOf<UpgradesController> {
 public:
  int codeItem = 0;
  Ref<ui::Image> progressBox;  // filled by level / Modules::maxLevelItem
  Ref<ui::Text> textCost;
  Ref<ui::Text> textNote;
  float maxCost = 256000.0f;
  // The look of the row's buy button (optional).
  Ref<ui::Image> buttonImage;
  shop::PriceLook look;

  void Start() override;
  void RemapRefs(RefRemapper& remap) override { RemapAll(remap, progressBox, textCost, textNote, buttonImage); }

  void LoadDataNow();
  // The current cost of the next level (what the cost text shows).
  int Cost() const;
  int Level() const;
  // Recolours the row for the current coin balance.
  void MarkAffordable();
};

}  // namespace qm
