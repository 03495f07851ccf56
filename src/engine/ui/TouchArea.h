#pragma once
// A press area that reports the raw gesture: press, every move while pressed, release (pixel
// positions). Put it with a graphic that takes presses (an EmptyGraphic stretched over the screen)
// under the HUD: buttons drawn above it take their own presses, everything else comes here.
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventSystem.h"

namespace qm::ui {

class TouchArea : public ComponentOf<TouchArea>, public PointerHandler, public DragHandler {
 public:
  UiEvent<Vec2> onPress;
  UiEvent<Vec2> onMove;
  UiEvent<Vec2> onRelease;

  bool pressed() const { return pressed_; }

  void OnPointerDown(PointerEvent& e) override {
    pressed_ = true;
    onPress.Invoke(e.position);
  }
  void OnPointerUp(PointerEvent& e) override {
    if (!pressed_) return;
    pressed_ = false;
    onRelease.Invoke(e.position);
  }
  bool usesDragThreshold() const override { return false; }
  void OnDrag(PointerEvent& e) override {
    if (pressed_) onMove.Invoke(e.position);
  }
  void OnDisable() override { pressed_ = false; }
  void RemapRefs(RefRemapper& remap) override {
    onPress.RemapRefs(remap);
    onMove.RemapRefs(remap);
    onRelease.RemapRefs(remap);
  }

 private:
  bool pressed_ = false;
};

}  // namespace qm::ui
