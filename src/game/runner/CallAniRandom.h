#pragma once
// Fires an animator trigger on a menu decoration at random intervals, while the decoration and the
// main page are shown, so idle scenery comes alive now and then.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

class CallAniRandom : public ComponentOf<CallAniRandom> {
 public:
  Ref<anim::Animator> myAnimator;
  std::string nameTrigger = "TriPlay";
  Vec2 timeRandom{1.0f, 5.0f};  // delays are drawn uniformly between x and y seconds

  void Start() override;
  void PlayAnimation();
  QM_DELAYED_CALL(CallAniRandom, PlayAnimation);
  void RemapRefs(RefRemapper& remap) override { remap(myAnimator); }

 private:
  void ScheduleNext();
};

}  // namespace qm
