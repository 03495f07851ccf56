/*
 * Counts frames into groups, judges each full group once and resets the per-group counters, while
 * the run of calm groups carries over.
 */
#include "engine/render/AutoRenderScale.h"

#include <algorithm>
#include <cmath>

namespace qm {

AutoRenderScale::AutoRenderScale(float minScale, float maxScale, double budgetSeconds)
    : min_(std::min(minScale, maxScale)), max_(maxScale), budget_(budgetSeconds), scale_(maxScale) {}

// Rounding to twentieths stops float error adding up over steps; clamping last lets limits win
// that are not multiples of 0.05.
float AutoRenderScale::Snap(float s) const {
  const float snapped = std::round(s * 20.0f) / 20.0f;
  return std::clamp(snapped, min_, max_);
}

float AutoRenderScale::Update(double workSeconds) {
  if (!std::isfinite(workSeconds) || workSeconds < 0) return scale_;
  if (workSeconds > budget_) ++slowFrames_;
  // With a 10 ms budget, a single 8 ms frame spoils the group and restarts the count of calm
  // groups.
  if (workSeconds >= budget_ * kRaiseBelow) groupCalm_ = false;
  if (++framesInGroup_ < kGroupFrames) return scale_;

  if (slowFrames_ > kSlowFramesAllowed) {
    scale_ = Snap(scale_ - kStepDown);
    calmGroups_ = 0;
  } else if (groupCalm_ && ++calmGroups_ >= kCalmGroupsToRaise) {
    scale_ = Snap(scale_ + kStepUp);
    calmGroups_ = 0;
  } else if (!groupCalm_) {
    calmGroups_ = 0;
  }
  framesInGroup_ = 0;
  slowFrames_ = 0;
  groupCalm_ = true;
  return scale_;
}

}  // namespace qm
