/*
 * Each enabling drops a pending hide and schedules a new one secondsShown later.
 */
#include "game/missions/RewardPanelTimer.h"

#include "engine/core/GameObject.h"

namespace qm {

void RewardPanelTimer::OnEnable() {
  CancelInvoke(kHidePanel);
  Invoke(kHidePanel, secondsShown);
}

void RewardPanelTimer::HidePanel() { gameObject().SetActive(false); }

}  // namespace qm
