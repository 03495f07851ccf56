#pragma once
// Greys a button out and back: Disable makes the button on the same object non-interactive and
// colours its background, text and icon with the disabled colours; Enable undoes it. The text and
// the icon may be absent.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm {

class ButtonStatus : public ComponentOf<ButtonStatus> {
 public:
  Ref<ui::Image> myBackground;
  Ref<ui::Text> myText;
  Ref<ui::Image> myIcon;
  Color enableColorBackground{1, 1, 1, 1};
  Color disableColorBackground{0.55f, 0.55f, 0.55f, 1};
  Color enableColorText{1, 1, 1, 1};
  Color disableColorText{0.75f, 0.75f, 0.75f, 1};

  void Disable();
  void Enable();
  void RemapRefs(RefRemapper& remap) override;

 private:
  void Apply(bool enabled);
};

}  // namespace qm
