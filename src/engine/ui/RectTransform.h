#pragma once
// The rectangle of a UI element, placed in its parent's rectangle by anchors, pivot, anchored
// position and size delta (all in canvas units, y up):
//   anchorMin / anchorMax   corners of the anchor box, as fractions of the parent rectangle
//   pivot                   the point of this rectangle (fractions of its size) that is placed
//   anchoredPosition        pivot offset from the anchor reference point
//   sizeDelta               size beyond the anchor box (the size itself for point anchors)
// The GameObject's Transform keeps the element's local position (the pivot, relative to the
// parent's pivot), rotation and scale, so code that moves a UI element through its Transform (a
// template placed "at (x, y)", a tween) and code that sets the anchored position see one value:
// a local position written from outside is turned back into an anchored position at the next
// layout pass.
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace qm::ui {

class RectTransform : public ComponentOf<RectTransform> {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
  void SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }
  void SetPivot(Vec2 p);
  void SetAnchoredPosition(Vec2 p);
  void SetSizeDelta(Vec2 s);

  // Shorthands. Point anchors at `anchor`, pivot there too, the given size and offset.
  void Place(Vec2 anchor, Vec2 size, Vec2 position = {0, 0});
  // Stretches over the parent with insets from its edges (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Sets the size along one axis (0 x, 1 y) whatever the anchors are (with the last parent size).
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Puts the element `inset` units from the parent's left (axis 0) or top (axis 1) edge with the
  // given size along that axis (what layout groups do).
  void SetInsetAndSize(int axis, float inset, float size);

  // Result of the last layout pass: the rectangle relative to the pivot, in canvas units.
  const RectF& rect() const { return rect_; }
  Vec2 size() const { return {rect_.width, rect_.height}; }
  // Local rectangle -> screen pixels, as of the last pass.
  const Affine2& toScreen() const { return toScreen_; }
  // Axis-aligned bounds on screen, in pixels.
  RectF screenRect() const;
  bool ScreenPointToLocal(Vec2 screen, Vec2& local) const { return toScreen_.Unapply(screen, local); }
  bool ContainsScreenPoint(Vec2 screen) const;

  // Layout pass (UiSystem): places this rectangle in the parent rectangle (relative to the
  // parent's pivot) and writes the Transform's local position. Returns the new rectangle.
  void Resolve(const RectF& parentRect);
  // The root of a canvas: its rectangle is the whole canvas, centred on its own position.
  void ResolveAsCanvas(Vec2 canvasSize);
  void SetScreenMap(const Affine2& m) {
    toScreen_ = m;
    laidOut_ = true;
  }
  // Whether a UI pass has placed this rectangle yet (before that, rect() is not in its parent).
  bool laidOut() const { return laidOut_; }

  // Layout results cached for one pass (LayoutGroup).
  struct AxisSizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  AxisSizes layoutSizes[2];
  unsigned layoutStamp[2] = {0, 0};

 private:
  Vec2 AnchorReference(const RectF& parentRect) const;
  void PullExternalMove();
  void WriteLocalPosition();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
  RectF rect_{-50, -50, 100, 100};
  RectF parentRect_{};
  Vec2 anchorRef_{0, 0};
  Vec2 writtenLocal_{0, 0};  // the local x/y this component last wrote
  Affine2 toScreen_{};
  bool laidOut_ = false;
};

}  // namespace qm::ui
