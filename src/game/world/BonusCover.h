#pragma once
// The screen that covers the change of world on the way onto and off the bonus road
// (Modules::panelBGEffectBonus) is driven by this state machine: "TriOpen" plays the cover clip
// and then holds kStateCovered, which the runner waits for; "TriClose" plays the uncover clip,
// whose end hides the panel (DisableMe), which lets the track move again.
#include <string_view>

#include "engine/anim/Animator.h"

namespace qm {

inline constexpr std::string_view kStateCovered = "BGEffectBonusRoadShow";

inline anim::ControllerPtr BonusCoverController(anim::ClipPtr cover, anim::ClipPtr uncover) {
  auto ctl = std::make_shared<anim::AnimatorController>();
  ctl->AddState("BGEffectBonusRoadHidden").duration = 0.0f;
  ctl->AddState("BGEffectBonusRoadOpen", std::move(cover));
  ctl->AddState(std::string(kStateCovered)).duration = 0.0f;
  ctl->AddState("BGEffectBonusRoadClose", std::move(uncover)).AddEvent(1.0f, "DisableObjects");
  ctl->AddExitTransition("BGEffectBonusRoadOpen", std::string(kStateCovered));
  ctl->AddAnyStateTransition("BGEffectBonusRoadOpen", "TriOpen");
  ctl->AddAnyStateTransition("BGEffectBonusRoadClose", "TriClose");
  return ctl;
}

}  // namespace qm
