#include "game/world/BarrierInformation.h"

namespace qm {

// Set as early as possible: a clearing may look at an obstacle that has never been drawn yet.
void BarrierInformation::Awake() {
  if (!parentBarrier) parentBarrier = &gameObject();
}

void BarrierInformation::Start() {
  if (!parentBarrier) parentBarrier = &gameObject();
}

}  // namespace qm
