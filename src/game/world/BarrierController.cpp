/*
 * Decides in CallStart whether an obstacle appears, then moves it, hides it and checks its horn in
 * FixedUpdate. CallStart tests the guide, the phase and a running flight before it draws against
 * percentShow; only a lost draw offers objectOther instead. startNow lets FixedUpdate work, and
 * statusPlay limits the horn to one check per start.
 */
#include "game/world/BarrierController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/core/Modules.h"
#include "game/world/SegmentContent.h"

namespace qm {

float BarrierController::NearEnd() const { return transform().position().z - 0.5f * lengthBarrier; }

// Whether the obstacle may be drawn now. In front of a runner about to start, the first stretch
// stays free of obstacles.
bool BarrierController::StartsInThisPhase() const {
  switch (Modules::statusGame.value()) {
    case StatusGame::play:
      return true;
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene:
      return NearEnd() > Modules::rangeTakeOff;
    case StatusGame::bonusEffect:
      return Modules::useBonus || NearEnd() > Modules::rangeTakeOff;
    default:
      return false;
  }
}

void BarrierController::CallStart() {
  if (Modules::gameGuide == "YES" || !StartsInThisPhase()) {
    Hide();
    return;
  }
  if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= kShortBarrier) {
    Hide();
    return;
  }
  if (engine().random().Range(0, 100) < percentShow) {
    if (listLights) listLights->SetActive(false);
    // Arms the horn check again for an obstacle that is started anew.
    statusPlay = false;
    startNow = true;
    return;
  }
  if (objectOther) ShowAlternative(*objectOther);
  Hide();
}

void BarrierController::FixedUpdate() {
  if (!startNow || Modules::statusGame != StatusGame::play) return;
  const float nearEnd = NearEnd();
  if (nearEnd <= Modules::rangeRunObj && speedMove != 0.0f) {
    Vec3 p = transform().localPosition();
    // The shift is per physics step, not per second, and the sign of speedMove gives its
    // direction.
    p.z += speedMove * Modules::speedGame;
    transform().SetLocalPosition(p);
  }
  // Subtracting the length makes this a test of the far end: with length 20, a near end at -20
  // puts the far end at 0, and the two ranges are added behind that.
  if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
    Hide();
    return;
  }
  const float z = transform().position().z;
  if (!statusPlay && z <= distancePlay) CheckHorn(z);
}

void BarrierController::CheckHorn(float z) {
  // Set before the tests, so a runner too far aside or a lost draw also uses up the check.
  statusPlay = true;
  GameObject* runner = Modules::mainCharacter.get();
  if (!runner) return;
  const Vec3 me = transform().position();
  const Vec3 him = runner->transform().position();
  if (std::abs(him.y - me.y) >= kHornHeight || std::abs(him.x - me.x) >= kHornSide) return;
  if (engine().random().Range(0, 100) >= percentPlay) return;
  if (listLights) listLights->SetActive(true);
  if (!audioHorn) return;  // lights only: an obstacle without a horn sounds none
  ++hornsPlayed;
  Modules::PlayAudioClipFree(audioHorn, false);
  if (EventLog::enabled()) EventLog::Emit("barrier_horn", {{"object", gameObject().name()}, {"z", z}});
}

}  // namespace qm
