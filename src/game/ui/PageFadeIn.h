#pragma once
// Eases a page in each time it is shown: its CanvasGroup's alpha rises from 0 to 1 over
// `seconds`, slow at both ends (smoothstep), on real time so it works in a paused game too. The
// page takes presses from its first frame; only the look fades.
#include "engine/core/Component.h"

namespace qm {

class PageFadeIn : public ComponentOf<PageFadeIn> {
 public:
  float seconds = 0.22f;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // The eased share 0..1 of a transition `t` of the way through (0..1).
  static float Ease(float t);

 private:
  void SetAlpha(float alpha);
  float shownFor_ = 0.0f;
  bool fading_ = false;
};

}  // namespace qm
