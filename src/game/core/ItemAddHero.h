#pragma once
// Carried by every model that attaches to a character (boards, power-up models): one placement
// record per character body.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/SetupItemBody.h"

namespace qm {

class ItemAddHero : public ComponentOf<ItemAddHero> {
 public:
  std::vector<SetupItemBody> setupItem;

  // The record for a body code, or null when the model has none for it.
  const SetupItemBody* FindSetup(std::string_view codeBody) const;
};

}  // namespace qm
