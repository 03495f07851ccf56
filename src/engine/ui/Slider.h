#pragma once
// A slider: a value between minValue and maxValue (0 and 1 by default) shown by a fill rectangle
// (its anchors stretched to the value) and a handle (anchored at the value). A press on the
// slider moves the value to the pointer and dragging follows it; onValueChanged fires with the
// new value whenever it changes through the player or SetValue (SetValueWithoutNotify stays quiet).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventSystem.h"

namespace qm::ui {

class Slider : public CloneAs<Slider, Selectable>, public PointerHandler, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

  void OnEnable() override;
  void Update() override;
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent&) override { SetPressed(false); }
  bool usesDragThreshold() const override { return false; }
  void OnDrag(PointerEvent& e) override;
  void RemapRefs(RefRemapper& remap) override;

 private:
  float Clean(float v) const;
  void UpdateVisuals();
  void FollowPointer(const PointerEvent& e);
  float value_ = 0.0f;
};

}  // namespace qm::ui
