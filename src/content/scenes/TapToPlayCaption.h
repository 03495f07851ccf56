#pragma once
// The menu's "tap to play" line (the main page relabels it with the language), gently pulsing so
// the eye finds it. The pulse fades a CanvasGroup, so the text keeps its layout, and lets presses
// through to the menu's tap-to-play button below it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace qm::content {

class TapToPlayCaption : public ComponentOf<TapToPlayCaption> {
 public:
  Ref<ui::CanvasGroup> fade;
  float pulsePeriod = 1.6f;  // seconds of one fade out and in

  void Update() override;
  void RemapRefs(RefRemapper& remap) override { remap(fade); }

 private:
  float phase_ = 0.0f;
};

// Builds the caption low on the page and returns its object (with its Text).
GameObject& AddTapToPlayCaption(Engine& engine, GameObject& page);

}  // namespace qm::content
