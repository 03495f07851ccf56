#pragma once
// Base of the controls a player operates (buttons, sliders): an interactable flag and a colour
// tint on a target graphic for the normal, pressed and disabled looks. A control is disabled when
// its own flag is off or a CanvasGroup above it is not interactable.
#include "engine/ui/Graphic.h"

namespace qm::ui {

class Selectable : public Component {
 public:
  struct Colors {
    Color normal{1, 1, 1, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };
  Colors colors;
  // The graphic that shows the state; the graphic on the same object when not set.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Own flag and every CanvasGroup above.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }

  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void Update() override { ApplyTint(); }
  void RemapRefs(RefRemapper& remap) override { remap(targetGraphic); }

 protected:
  void SetPressed(bool on);
  void ApplyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace qm::ui
