/*
 * Start begins a chain in which PlayAnimation books its own next call, with a newly drawn delay
 * each time.
 */
#include "game/runner/CallAniRandom.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"

namespace qm {

void CallAniRandom::Start() { ScheduleNext(); }

void CallAniRandom::ScheduleNext() {
  const float delay = engine().random().Range(timeRandom.x, timeRandom.y);
  Invoke(kPlayAnimation, delay);
}

void CallAniRandom::PlayAnimation() {
  const GameObject* parent = gameObject().parentObject();
  const GameObject* page = Modules::containMainGame.get();
  // No parent counts as shown, but no page counts as hidden.
  const bool shown = gameObject().activeSelf() && (!parent || parent->activeSelf()) && page && page->activeSelf();
  if (shown)
    if (anim::Animator* animator = myAnimator.get()) animator->SetTrigger(nameTrigger);
  // Booked even when nothing fired, or the chain would end while hidden.
  ScheduleNext();
}

}  // namespace qm
