#pragma once
// The menu's "tap to play" line: the current language's text in its title font, redrawn when
// the language changes, gently pulsing so the eye finds it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace qm::content {

class TapToPlayCaption : public ComponentOf<TapToPlayCaption> {
 public:
  Ref<ui::Text> caption;
  Ref<ui::CanvasGroup> fade;  // the pulse fades the group, so the text keeps its layout
  float pulsePeriod = 1.6f;   // seconds of one fade out and in

  void Start() override { Relabel(); }
  void Update() override;
  void RemapRefs(RefRemapper& remap) override {
    remap(caption);
    remap(fade);
  }

 private:
  void Relabel();
  int shownLanguage_ = -1;
  float phase_ = 0.0f;
};

// Builds the caption low on the page and returns its object (hidden during a run by the caller).
GameObject& AddTapToPlayCaption(Engine& engine, GameObject& page);

}  // namespace qm::content
