#pragma once
// On a character: a board carried on the back (meshShowSkis) is shown while the player owns
// boards and none is under the feet (nothing hangs from boneControllSkis), checked every physics
// step.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qm {

class CheckUseSkis : public ComponentOf<CheckUseSkis> {
 public:
  Ref<GameObject> boneControllSkis;  // the bone a ridden board hangs from
  Ref<GameObject> meshShowSkis;      // the carried board

  void FixedUpdate() override;
  void RemapRefs(RefRemapper& remap) override {
    remap(boneControllSkis);
    remap(meshShowSkis);
  }
};

}  // namespace qm
