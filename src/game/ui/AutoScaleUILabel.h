#pragma once
// A label whose background grows with its text: every frame the background is `widthStart` plus
// `widthPerUnit` per character wide, and the text keeps the margin it had beside it at start.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/RemapAll.h"

namespace qm {

class AutoScaleUILabel : public ComponentOf<AutoScaleUILabel> {
 public:
  float widthStart = 100.0f;
  float widthPerUnit = 7.0f;  // per character
  Ref<ui::RectTransform> background;
  Ref<ui::Text> myText;
  float deltaWidth = 0.0f;  // background width minus text width at start

  void Start() override;
  void Update() override;
  void RemapRefs(RefRemapper& remap) override { RemapAll(remap, background, myText); }

  // Characters (not bytes) of a UTF-8 text.
  static int CharacterCount(std::string_view text);
};

}  // namespace qm
