#pragma once
// The owned-count line of a single-use row ("Total: N", or the mystery box's "use right away" note).
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ui/RemapAll.h"

namespace qm {

class BuyItemController : public ComponentOf<BuyItemController> {
 public:
  int codeItem = 0;
  Ref<ui::Text> textTotal;

  void Start() override { LoadDataNow(); }
  void RemapRefs(RefRemapper& remap) override { RemapAll(remap, textTotal); }

  void LoadDataNow();
};

// The text a single-use row shows when nothing else is on it.
std::string SingleUseTotalText(int codeItem, int language);

}  // namespace qm
