#pragma once
// Definition of one mission item kind: its icon and the model shown for its pickup.
#include "game/core/ResourceRefs.h"

namespace qm {

struct ListMissionsClass {
  SpriteRef icon;
  TemplateRef model;
};

}  // namespace qm
