/*
 * Enabling resets the clock and hides the page, each Update turns elapsed time into an eased
 * alpha, and disabling leaves the page opaque.
 */
#include "game/ui/PageFadeIn.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace qm {

float PageFadeIn::Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

void PageFadeIn::SetAlpha(float alpha) {
  auto* group = gameObject().GetComponent<ui::CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<ui::CanvasGroup>();
  group->alpha = alpha;
}

void PageFadeIn::OnEnable() {
  shownFor_ = 0.0f;
  // A `seconds` of zero or less shows the page at once and keeps Update from dividing by zero.
  fading_ = seconds > 0.0f;
  SetAlpha(fading_ ? 0.0f : 1.0f);
}

void PageFadeIn::Update() {
  if (!fading_) return;
  shownFor_ += engine().time().unscaledDeltaTime;
  const float t = shownFor_ / seconds;
  // The finishing frame still writes alpha: an overshoot such as t = 1.1 is clamped to exactly 1.
  fading_ = t < 1.0f;
  SetAlpha(Ease(t));
}

void PageFadeIn::OnDisable() {
  fading_ = false;
  SetAlpha(1.0f);
}

}  // namespace qm
