#pragma once
// Keeps the reward panel of a completed mission or challenge on screen for a moment of game time
// and then hides it, so it does not cover the run for the rest of it. A pause (time scale 0)
// holds it.
#include "engine/core/Component.h"

namespace qm {

class RewardPanelTimer : public ComponentOf<RewardPanelTimer> {
 public:
  float secondsShown = 3.0f;

  void OnEnable() override;
  void HidePanel();
  QM_DELAYED_CALL(RewardPanelTimer, HidePanel);
};

}  // namespace qm
