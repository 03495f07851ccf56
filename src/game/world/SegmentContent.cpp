/*
 * Routes a segment entry to the CallStart of the component it carries, looking for an obstacle
 * before a pickup; an object with neither is left alone.
 */
#include "game/world/SegmentContent.h"

#include "game/world/BarrierController.h"
#include "game/world/ItemInformation.h"

namespace qm {

namespace {
void StartPickup(GameObject& pickup) {
  if (ItemInformation* item = pickup.GetComponent<ItemInformation>()) item->CallStart();
}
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
  // Each child is activated before its CallStart; the other order would undo a pickup's decision
  // to stay hidden.
  for (Transform* child : alternative.transform().children()) {
    child->gameObject().SetActive(true);
    StartPickup(child->gameObject());
  }
}

}  // namespace qm
