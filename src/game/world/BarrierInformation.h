#pragma once
// How a contact with an obstacle counts for the runner; read by the runner's collision handling.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/world/TypeBarrier.h"
#include "game/world/TypeFalling.h"

namespace qm {

class BarrierInformation : public ComponentOf<BarrierInformation> {
 public:
  bool supportSkis = false;  // a side contact on the hoverboard rides along it instead
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;  // the crash a head-on contact causes
  bool isWallLeft = false;                      // head-on and from-below contacts count as on the runner's left
  bool isWallRight = false;                     // likewise on its right; isWallLeft wins when both are set
  bool neverDestroy = false;                    // never cleared from around the runner
  Ref<GameObject> parentBarrier;                // reset and hidden when the obstacle is cleared; own object if unset

  void Awake() override;
  void Start() override;
  void RemapRefs(RefRemapper& remap) override { remap(parentBarrier); }
};

}  // namespace qm
