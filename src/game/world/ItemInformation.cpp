/*
 * Decides at placement whether a pickup appears, and as what. CallStart passes it through the
 * phase, flight, mission and chance checks, swaps in a mission or challenge model where needed,
 * and sets startNow last. From then on FixedUpdate spins the model, hides the pickup once it is
 * behind, and holds back the children of late-revealed pickups until Reveal finds them in range.
 */
#include "game/world/ItemInformation.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"
#include "game/world/HighItemsController.h"
#include "game/world/SegmentContent.h"

namespace qm {

namespace {

// The trampoline is not among these, so ground pickups stay during its flight.
bool GroundPickupsHidden() { return Modules::useRocket || Modules::useCable; }

HighItemsController* AirTrail() {
  GameObject* pool = Modules::poolOthers.get();
  return pool ? pool->GetComponent<HighItemsController>() : nullptr;
}

}  // namespace

bool ItemInformation::PlacedInThisPhase() const {
  const float z = transform().position().z;
  switch (Modules::statusGame) {
    case StatusGame::play:
      return true;
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene:
      // Before the run is under way, pickups nearer than rangeTakeOff are left out.
      return z > Modules::rangeTakeOff;
    case StatusGame::bonusEffect:
      return Modules::useBonus || z > Modules::rangeTakeOff;
    default:
      return false;
  }
}

void ItemInformation::CallStart() {
  if (Modules::gameGuide == "YES" || !PlacedInThisPhase()) {
    Hide();
    return;
  }
  if (GroundPickupsHidden() && !heightItem) {
    Hide();
    return;
  }
  if ((typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
      (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
    Hide();
    return;
  }
  // The draw runs from 0 to 99: a percentShow of 30 shows on 0 to 29, and 100 shows on all. The
  // checks above come first and use up no draw.
  if (engine().random().Range(0, 100) >= percentShow) {
    if (objectOther) ShowAlternative(*objectOther);
    Hide();
    return;
  }
  if (RevealsLater()) {
    // The children are hidden, not the object itself, so that FixedUpdate goes on running and can
    // reveal them.
    SetChildrenShown(false);
    checkShowItems = true;
  }
  if (typeItem == TypeItems::missions) {
    const auto& missions = Modules::listMissions;
    const int i = Modules::indexItemMissions;
    if (i < 0 || i >= static_cast<int>(missions.size()) || !ReplaceModel(missions[static_cast<size_t>(i)].model)) {
      Hide();
      return;
    }
  } else if (typeItem == TypeItems::challenge) {
    // The number of letters collected is the index of the next one needed: with two collected,
    // entry 2 is shown. Once the word is complete there is nothing left to show.
    const size_t k = Modules::listTextColect.size();
    if (k >= Modules::listTextRequire.size()) {
      Hide();
      return;
    }
    valueText = Modules::listTextRequire[k];
    indexText = static_cast<int>(k);
    const ListChallengeClass* entry = nullptr;
    for (const ListChallengeClass& c : Modules::listChallenge)
      if (c.value == valueText) {
        entry = &c;
        break;
      }
    if (!entry || !ReplaceModel(entry->model)) {
      Hide();
      return;
    }
  }
  startNow = true;
}

bool ItemInformation::ReplaceModel(const std::string& templateName) {
  // Checked before the old model is destroyed, so a failed swap leaves meshShow as it was.
  if (templateName.empty() || !engine().HasTemplate(templateName)) return false;
  if (GameObject* old = meshShow.get()) engine().Destroy(*old);
  GameObject& model = engine().Instantiate(templateName, &gameObject());
  model.transform().SetLocalPosition(Vec3(0.0f));
  meshShow = &model;
  return true;
}

void ItemInformation::ResetItem() {
  startNow = false;
  if (GameObject* mesh = meshShow.get()) mesh->transform().SetLocalEulerAngles(Vec3(0.0f));
}

void ItemInformation::FixedUpdate() {
  if (!startNow) return;
  if (GameObject* mesh = meshShow.get(); mesh && mesh->activeInHierarchy()) {
    const float degrees = speedRotate * engine().time().fixedDeltaTime;
    Transform& t = mesh->transform();
    // Multiplying on the left turns the model about its parent's vertical axis, even when the
    // model itself is tilted. A speedRotate of 90 with a step of 0.02 s turns it 1.8 degrees.
    t.SetLocalRotation(glm::angleAxis(glm::radians(degrees), Vec3(0.0f, 1.0f, 0.0f)) * t.localRotation());
  }
  if (Modules::statusGame == StatusGame::play && transform().position().z <= -Modules::rangeHireBack) {
    Hide();
    return;
  }
  if (RevealsLater() && checkShowItems) Reveal();
}

void ItemInformation::Reveal() {
  // The early returns leave checkShowItems set, so a later step tries again, for instance after
  // the flight has ended.
  if (!heightItem && GroundPickupsHidden()) return;
  const float z = transform().position().z;
  const GameObject* runner = Modules::mainCharacter.get();
  const float runnerZ = runner ? runner->transform().position().z : 0.0f;
  // Reveals happen ahead of the runner and up to rangeShowCoin inclusive; a pickup already level
  // or passed stays hidden.
  if (z > Modules::rangeShowCoin || z <= runnerZ) return;
  // The sparkle is optional: without it the children are still shown.
  if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play)
    if (HighItemsController* trail = AirTrail()) trail->PlayEffectCoin(gameObject());
  SetChildrenShown(true);
  checkShowItems = false;
}

void ItemInformation::SetChildrenShown(bool shown) {
  for (Transform* child : transform().children()) child->gameObject().SetActive(shown);
}

}  // namespace qm
