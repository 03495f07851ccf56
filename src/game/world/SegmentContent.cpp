#include "game/world/SegmentContent.h"

#include "game/world/BarrierController.h"

namespace qm {

namespace {
// Pickups decide their own visibility once ItemInformation exists; until then a pickup entry
// simply stays shown at its laid-out place.
void StartPickup(GameObject&) {}
bool IsPickup(const GameObject&) { return false; }
}  // namespace

bool IsContentEntry(const GameObject& object) {
  return object.GetComponent<BarrierController>() != nullptr || IsPickup(object);
}

void StartContent(GameObject& content) {
  if (BarrierController* barrier = content.GetComponent<BarrierController>()) {
    barrier->CallStart();
    return;
  }
  StartPickup(content);
}

void ShowAlternative(GameObject& alternative) {
  alternative.SetActive(true);
  if (IsContentEntry(alternative)) {
    StartContent(alternative);
    return;
  }
  for (Transform* child : alternative.transform().children()) {
    child->gameObject().SetActive(true);
    StartPickup(child->gameObject());
  }
}

}  // namespace qm
