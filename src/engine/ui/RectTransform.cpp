/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle around the pivot and a
 * local position on the Transform. Setters that affect the size or reference point go through
 * Resolve with the last parent rectangle, so rect() is current before the next pass. writtenLocal_
 * links the two sides: a Transform that differs from it was moved from outside.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace qm::ui {

Vec2 RectTransform::anchoredPosition() const {
  // A move through the Transform since the last pass shows at once.
  const Vec3& local = transform().localPosition();
  if (Vec2(local) != writtenLocal_) return Vec2(local) - anchorRef_;
  return anchoredPosition_;
}

void RectTransform::PullExternalMove() {
  const Vec3& local = transform().localPosition();
  if (Vec2(local) != writtenLocal_) anchoredPosition_ = Vec2(local) - anchorRef_;
}

void RectTransform::WriteLocalPosition() {
  const Vec2 p = anchorRef_ + anchoredPosition_;
  const Vec3& local = transform().localPosition();
  // Only x and y belong to the layout; z keeps whatever the Transform holds.
  if (Vec2(local) != p) transform().SetLocalPosition({p.x, p.y, local.z});
  writtenLocal_ = p;
}

Vec2 RectTransform::AnchorReference(const RectF& pr) const {
  const Vec2 lo{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
  const Vec2 hi{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
  // In a parent from -100 to 100, anchors 0.25 and 0.75 give -50 and 50, and pivot 0.5 puts the
  // reference at 0. With point anchors both ends coincide and the pivot has no influence.
  return lo + (hi - lo) * pivot_;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  PullExternalMove();
  anchorMin_ = min;
  anchorMax_ = max;
  Resolve(parentRect_);
}

void RectTransform::SetPivot(Vec2 p) {
  PullExternalMove();
  pivot_ = p;
  Resolve(parentRect_);
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  // The new value replaces an outside move, so none is pulled in; the rectangle does not depend on
  // it, so Resolve is not needed.
  anchoredPosition_ = p;
  WriteLocalPosition();
}

void RectTransform::SetSizeDelta(Vec2 s) {
  PullExternalMove();
  sizeDelta_ = s;
  Resolve(parentRect_);
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position) {
  anchorMin_ = anchorMax_ = pivot_ = anchor;
  sizeDelta_ = size;
  anchoredPosition_ = position;
  Resolve(parentRect_);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  // Insets 10 left and 30 right give a size delta of -40 and a centre shift of -10: in a parent
  // 200 wide, that is 160 wide from -90 to 70.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  anchoredPosition_ = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  Resolve(parentRect_);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  PullExternalMove();
  const float parentSize = axis == 0 ? parentRect_.width : parentRect_.height;
  const float span = axis == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
  // Subtracts what the anchors already contribute: size 150 in a parent of 200 stretched over 0..1
  // needs -50.
  sizeDelta_[axis] = size - parentSize * span;
  Resolve(parentRect_);
}

void RectTransform::SetInsetAndSize(int axis, float inset, float size) {
  PullExternalMove();
  if (axis == 0) {
    anchorMin_.x = anchorMax_.x = 0;
    sizeDelta_.x = size;
    anchoredPosition_.x = inset + pivot_.x * size;
  } else {
    anchorMin_.y = anchorMax_.y = 1;
    sizeDelta_.y = size;
    // Offsets from the top edge are negative as y points up: inset 10, size 40 and pivot 0.5 give
    // -30.
    anchoredPosition_.y = -inset - (1 - pivot_.y) * size;
  }
  Resolve(parentRect_);
}

void RectTransform::Resolve(const RectF& pr) {
  // Must come before anchorRef_ changes, since an outside move is measured from the old reference
  // point.
  PullExternalMove();
  parentRect_ = pr;
  const Vec2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                  pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  anchorRef_ = AnchorReference(pr);
  WriteLocalPosition();
}

void RectTransform::ResolveAsCanvas(Vec2 canvasSize) {
  anchorMin_ = anchorMax_ = pivot_ = {0.5f, 0.5f};
  sizeDelta_ = canvasSize;
  anchoredPosition_ = {0, 0};
  rect_ = {-canvasSize.x * 0.5f, -canvasSize.y * 0.5f, canvasSize.x, canvasSize.y};
  // The canvas object's own position is left alone: the canvas is laid over the screen whatever
  // its Transform says.
  writtenLocal_ = Vec2(transform().localPosition());
  // Using the current position as the reference makes the canvas's anchored position read as zero.
  anchorRef_ = writtenLocal_;
}

RectF RectTransform::screenRect() const {
  // All four corners are mapped because under rotation any of them can be the outermost.
  const Vec2 c[4] = {toScreen_.Apply({rect_.x, rect_.y}), toScreen_.Apply({rect_.x + rect_.width, rect_.y}),
                     toScreen_.Apply({rect_.x + rect_.width, rect_.y + rect_.height}),
                     toScreen_.Apply({rect_.x, rect_.y + rect_.height})};
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  // Testing in local space keeps the answer exact for a rotated element, where screenRect would be
  // too large. Points on the edge count as inside.
  if (!toScreen_.Unapply(screen, local)) return false;
  return local.x >= rect_.x && local.y >= rect_.y && local.x <= rect_.x + rect_.width &&
         local.y <= rect_.y + rect_.height;
}

}  // namespace qm::ui
