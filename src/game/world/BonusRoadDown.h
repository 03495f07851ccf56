#pragma once
// A floor piece of the bonus road that gives way under the runner: the first touch (by chance
// percentPlay) makes it dip and bounce back, and a moment later it drops away as a trap, through
// which the runner falls off the road. Only the height of parentTran changes. Shown again (its
// segment placed anew) it is ready for the next touch; putting it back in place is the segment's
// restore of its recorded contents.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/ResourceRefs.h"
#include "game/runner/GroundTrap.h"

namespace qm {

class BonusRoadDown : public ComponentOf<BonusRoadDown>, public GroundTrap {
 public:
  Ref<GameObject> parentTran;  // the object that sinks, rises and drops
  Vec2 timeFall{0.1f, 0.5f};   // bounds of the pause between the bounce and the trap, seconds
  float timeDownStart = 0.2f;
  float timeDownEnd = 0.4f;
  float timeDownTrap = 2.0f;
  float speedDownStart = 16.0f;
  float speedDownEnd = 8.0f;
  float speedDownTrap = 70.0f;
  bool statusRun = false;
  float runStart = 0.0f, runEnd = 0.0f, runTrap = 0.0f;
  bool startRunStart = false, startRunEnd = false, startRunTrap = false;
  int percentPlay = 100;
  TemplateRef effectTrap;  // a one-shot effect made where the piece gives way; none when empty

  bool GetStatusTrap() const override { return startRunTrap; }
  void StartTrap();
  QM_DELAYED_CALL(BonusRoadDown, StartTrap);

  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Update() override;
  void RemapRefs(RefRemapper& remap) override { remap(parentTran); }

 private:
  // Moves parentTran up (positive) or down by that many units.
  void Lift(float dy);
};

}  // namespace qm
