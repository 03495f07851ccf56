#pragma once
// Clips the children of its object to the object's rectangle (its screen bounds): nothing of them
// is drawn outside it, and presses outside it do not reach them.
#include "engine/core/Component.h"

namespace qm::ui {

class Mask : public ComponentOf<Mask> {
 public:
  bool showMaskGraphic = true;  // false: the object's own graphic only defines the area
};

}  // namespace qm::ui
