/*
 * Keeps two flat lists of the objects laid out on a segment, contents to show and alternatives to
 * hide, and puts them back on demand. GetStart fills both lists and then records each entry's
 * local position in a parallel vector, so index i means the same object in list and vector.
 * Restart either resets everything at once or arms a job that Update works off in small steps.
 * Both ways handle the alternatives first and the contents second.
 */
#include "game/world/TerrainInformation.h"

#include "game/core/Modules.h"
#include "game/world/SegmentContent.h"

namespace qm {

void TerrainInformation::CollectChildren(const Ref<GameObject>& container, std::vector<Ref<GameObject>>& into) {
  if (!container) return;
  for (Transform* child : container->transform().children()) into.emplace_back(&child->gameObject());
}

void TerrainInformation::CollectGrandChildren(const Ref<GameObject>& container, std::vector<Ref<GameObject>>& into) {
  if (!container) return;
  for (Transform* group : container->transform().children())
    for (Transform* child : group->children()) into.emplace_back(&child->gameObject());
}

// The lists are appended to and not cleared here, so a second call would enter the same objects
// again.
void TerrainInformation::GetStart() {
  // The order matters: the recorded positions follow the lists.
  CollectChildren(containDisplays, listDisplays);
  CollectChildren(containInsteads, listInsteads);
  CollectGrandChildren(coinDisplays, listDisplays);
  CollectGrandChildren(coinInsteads, listInsteads);
  for (const Ref<GameObject>& object : listObjectChilds) {
    if (!object) continue;
    // An entry that is a content itself is listed whole; anything else counts as a container whose
    // direct children are listed.
    if (IsContentEntry(*object))
      listDisplays.push_back(object);
    else
      CollectChildren(object, listDisplays);
  }
  // Local positions stay right when the segment itself is moved.
  for (const Ref<GameObject>& o : listDisplays) listOriginPointDisplays.push_back(o->transform().localPosition());
  for (const Ref<GameObject>& o : listInsteads) listOriginPointInsteads.push_back(o->transform().localPosition());
}

void TerrainInformation::ResetInstead(size_t index) {
  GameObject* o = listInsteads[index].get();
  if (!o) return;
  o->SetActive(false);
  o->transform().SetLocalPosition(listOriginPointInsteads[index]);
}

void TerrainInformation::ResetDisplay(size_t index) {
  GameObject* o = listDisplays[index].get();
  if (!o) return;
  o->transform().SetLocalPosition(listOriginPointDisplays[index]);
  o->SetActive(true);
  // Comes last, so that SetActive(true) cannot undo what the content decides about showing itself.
  StartContent(*o);
}

void TerrainInformation::Restart(bool handleSafe) {
  if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != 2);
  if (!handleSafe) {
    for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
    for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
    return;
  }
  // Rewinding the cursor makes a restart during a running job begin again at the first
  // alternative.
  runReset = 0;
  typeReset = 0;
  startReset = true;
}

void TerrainInformation::Update() {
  if (!startReset) return;
  // Changing phase and finishing each use up a step. With 10 steps per call, 12 alternatives and 5
  // contents, the first call resets alternatives 0-9; the second resets 10 and 11, changes phase,
  // resets all 5 contents and ends the job.
  for (int step = 0; step < handelPerTime; ++step) {
    if (typeReset == 0) {
      if (runReset < static_cast<int>(listInsteads.size())) {
        ResetInstead(static_cast<size_t>(runReset));
        ++runReset;
      } else {
        runReset = 0;
        typeReset = 1;
      }
    } else {
      if (runReset >= static_cast<int>(listDisplays.size())) {
        runReset = 0;
        typeReset = 0;
        startReset = false;
        return;
      }
      ResetDisplay(static_cast<size_t>(runReset));
      ++runReset;
    }
  }
}

// Covers each Ref the component holds, the collected lists included; a Ref field added to the
// class needs a line here.
void TerrainInformation::RemapRefs(RefRemapper& remap) {
  remap(objectTwoSide);
  remap(containDisplays);
  remap(containInsteads);
  remap(coinDisplays);
  remap(coinInsteads);
  for (auto& r : listObjectChilds) remap(r);
  for (auto& r : listDisplays) remap(r);
  for (auto& r : listInsteads) remap(r);
}

}  // namespace qm
