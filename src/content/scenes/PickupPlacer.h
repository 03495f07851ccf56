#pragma once
// Script command `pickup KIND LANE METRES` (headless only): puts a pickup of that kind in the
// runner's path, in lane -1, 0 or 1, that many metres ahead at the runner's height, riding with
// the track like the pickups of the segments. Scenarios use it to meet a power-up at a known time
// without depending on where the seeded track happens to lay one.
namespace qm::content {

void RegisterPickupPlacer();

}  // namespace qm::content
