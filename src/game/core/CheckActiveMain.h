#pragma once
// Keeps the track pool visible only while the main page is shown: placed on the main page's
// container, it shows Modules::poolTerrains when the container becomes active and hides it when
// the container is hidden.
#include "engine/core/Component.h"

namespace qm {

class CheckActiveMain : public ComponentOf<CheckActiveMain> {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qm
