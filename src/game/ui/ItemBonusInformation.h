#pragma once
// On each mystery-box prize template: which name and description it shows and the range of the
// amount it pays (x lowest, y highest, both possible).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

class ItemBonusInformation : public ComponentOf<ItemBonusInformation> {
 public:
  int codeItem = 0;
  int indexInfo = 0;  // entry of otherNameItemBonus and otherInfoItemBonus
  Vec2 valueItem{0.0f, 0.0f};
};

}  // namespace qm
