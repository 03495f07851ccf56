/*
 * Fires animator triggers by name; with startOpen off the panel neither opens nor schedules its
 * own removal, and closing only animates.
 */
#include "game/core/RunEffectPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace qm {

void RunEffectPanel::Start() {
  if (!startOpen) return;
  Trigger("TriOpen");
  engine().Destroy(gameObject(), timeRun);
}

void RunEffectPanel::CallClose() { Trigger("TriClose"); }

void RunEffectPanel::Trigger(const char* name) {
  if (auto* animator = gameObject().GetComponent<anim::Animator>()) animator->SetTrigger(name);
}

}  // namespace qm
