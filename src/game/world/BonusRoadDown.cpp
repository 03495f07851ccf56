/*
 * Update drives the piece through timed phases, with one flag set at a time: down, back up, a
 * random pause left to Invoke, then the drop. A runner's contact starts the chain, and statusRun
 * shuts out further contacts until OnEnable clears the whole state.
 */
#include "game/world/BonusRoadDown.h"

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collision.h"

namespace qm {

void BonusRoadDown::OnEnable() {
  statusRun = false;
  // A StartTrap still pending from an earlier run would otherwise drop the freshly placed piece
  // untouched.
  CancelInvoke(kStartTrap);
  runStart = runEnd = runTrap = 0.0f;
  startRunStart = startRunEnd = startRunTrap = false;
}

void BonusRoadDown::OnCollisionEnter(const Collision& collision) {
  if (statusRun) return;
  // Every contact uses up a draw, whoever made it: the chance is per touch, not per runner touch.
  if (engine().random().Range(0, 100) >= percentPlay) return;
  if (!collision.gameObject || collision.gameObject->layer() != Layers::kHero) return;
  runStart = 0.0f;
  statusRun = true;
  startRunStart = true;
}

void BonusRoadDown::Update() {
  const float dt = engine().time().deltaTime;
  if (startRunStart) {
    if (runStart < timeDownStart) {
      Lift(-speedDownStart * dt);
      runStart += dt;
    } else {
      runEnd = 0.0f;
      startRunStart = false;
      startRunEnd = true;
    }
  } else if (startRunEnd) {
    // The default bounce cancels the dip: 0.2 s at 16 units per second is 3.2 down, 0.4 s at 8 is
    // 3.2 up, give or take a frame's step.
    if (runEnd < timeDownEnd) {
      Lift(speedDownEnd * dt);
      runEnd += dt;
    } else {
      startRunEnd = false;
      Invoke(kStartTrap, engine().random().Range(timeFall.x, timeFall.y));
    }
  } else if (startRunTrap) {
    if (runTrap < timeDownTrap) {
      Lift(-speedDownTrap * dt);
      runTrap += dt;
    } else {
      // GetStatusTrap turns false again here, while statusRun stays set, so the dropped piece does
      // not start over.
      startRunTrap = false;
    }
  }
}

void BonusRoadDown::StartTrap() {
  startRunTrap = true;
  runTrap = 0.0f;
  const GameObject* piece = parentTran.get();
  const Vec3 p = piece ? piece->transform().position() : transform().position();
  if (!effectTrap.empty() && engine().HasTemplate(effectTrap))
    engine().Instantiate(effectTrap).transform().SetPosition(p + Vec3(0.0f, 0.5f, 0.0f));
  if (EventLog::enabled()) {
    EventLog::Emit("floor_drop",
                   {{"piece", piece ? piece->name() : gameObject().name()}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
  }
}

void BonusRoadDown::Lift(float dy) {
  if (GameObject* piece = parentTran.get()) piece->transform().Translate({0.0f, dy, 0.0f});
}

}  // namespace qm
