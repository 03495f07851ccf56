#pragma once
// The character and hoverboard templates of the game, on an object that lives for the whole
// process: once started it publishes them as Modules::listHeroUse and Modules::listSkisUse, where
// the pages and the runner find them by code. An empty list leaves what is published alone (the
// boards may be provided elsewhere).
#include <vector>

#include "engine/core/Component.h"
#include "game/ui/RemapAll.h"

namespace qm {

class ListCharacterUse : public ComponentOf<ListCharacterUse> {
 public:
  std::vector<Ref<GameObject>> listHeroUse;
  std::vector<Ref<GameObject>> listSkisUse;

  void Awake() override;
  void Start() override;
  void RemapRefs(RefRemapper& remap) override { RemapAll(remap, listHeroUse, listSkisUse); }
};

}  // namespace qm
