#pragma once
// A scroll view: drags move the content rectangle inside the viewport, vertically, horizontally
// or both. Movement past the content's ends is limited by the movement type:
//   Elastic    the content can be dragged past an end with growing resistance (the further out,
//              the less it follows) and springs back in about `elasticity` seconds on release;
//   Clamped    it stops at the ends;
//   Unrestricted no limits.
// With inertia the content keeps the drag's speed after release and slows down by the factor
// decelerationRate per second (0.135: about 13 % of the speed is left after a second); it stops
// below one unit per second. Runs on unscaled time, so lists scroll in a paused game too.
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventSystem.h"

namespace qm::ui {

class ScrollRect : public CloneAs<ScrollRect, Component>, public DragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // the object's own rectangle when not set
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  UiEvent<Vec2> onValueChanged;  // the normalized position

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  // 0..1 per axis: 0 left / bottom end of the content in view, 1 right / top end.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 n);

  void LateUpdate() override;
  void OnDisable() override;
  void OnInitializePotentialDrag(PointerEvent&) override { velocity_ = {0, 0}; }
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent&) override { dragging_ = false; }
  void RemapRefs(RefRemapper& remap) override;

 private:
  struct Bounds {
    Vec2 min{0, 0}, max{0, 0};
  };
  RectTransform* View();
  // Viewport and content bounds in the viewport's local units.
  bool ComputeBounds(Bounds& view, Bounds& contentBounds);
  // How far the content must move to be back in bounds after moving it by delta.
  Vec2 OffsetFor(Vec2 delta);
  void SetContentPosition(Vec2 position);

  Vec2 velocity_{0, 0};
  bool dragging_ = false;
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  Vec2 previousPosition_{0, 0};
  bool hasPrevious_ = false;
};

// The displacement shown for a drag `overStretch` units past an end of a view `viewSize` long:
// follows the pointer at first and never reaches a whole view length.
float RubberBand(float overStretch, float viewSize);

}  // namespace qm::ui
