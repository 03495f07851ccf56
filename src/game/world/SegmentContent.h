#pragma once
// What every content entry of a segment is: an obstacle (BarrierController) or a pickup
// (ItemInformation). Segment restores and obstacles with alternatives start entries through here,
// so the two kinds are told apart in one place.
#include "engine/core/GameObject.h"

namespace qm {

// Whether the object carries an obstacle or a pickup component of its own.
bool IsContentEntry(const GameObject& object);
// Starts an entry for a new placement: its obstacle's CallStart, or else its pickup's.
void StartContent(GameObject& content);
// Shows an alternative and starts it: the alternative itself when it is an entry, otherwise each
// of its direct children, which are pickups.
void ShowAlternative(GameObject& alternative);

}  // namespace qm
