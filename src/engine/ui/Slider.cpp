/*
 * Turns pointer positions into a value and the value into anchors for the fill and handle. A press
 * or drag goes through FollowPointer to a 0..1 fraction, then through SetValue, which limits it,
 * redraws and notifies. Update also redraws each time it runs, so direct changes to the public
 * range or direction fields show up without a setter.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace qm::ui {

float Slider::Clean(float v) const {
  // The limits are sorted because std::clamp needs lo <= hi, while minValue may be the larger one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  const float cleaned = Clean(v);
  if (cleaned == value_) return;
  value_ = cleaned;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // Also holds for a descending range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::Update() {
  Selectable::Update();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    if (reversed)
      lo[axis] = 1 - n;
    else
      hi[axis] = n;
    // This runs on every Update, so the anchors are written only when they differ.
    if (fill->anchorMin() != lo || fill->anchorMax() != hi) fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // Both anchors meet at one point on the sliding axis, so the handle keeps its own size there.
    lo[axis] = hi[axis] = reversed ? 1 - n : n;
    if (handle->anchorMin() != lo || handle->anchorMax() != hi) handle->SetAnchors(lo, hi);
  }
}

void Slider::FollowPointer(const PointerEvent& e) {
  // The area the handle moves in: the handle's parent, else the fill's parent, else the slider.
  RectTransform* area = nullptr;
  // The handle is tried first; the fill counts only when the handle yields no parent rectangle.
  for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
    if (part && part->gameObject().parentObject()) {
      area = part->gameObject().parentObject()->GetComponent<RectTransform>();
      if (area) break;
    }
  }
  if (!area) area = gameObject().GetComponent<RectTransform>();
  Vec2 local;
  if (!area || !area->ScreenPointToLocal(e.position, local)) return;
  const RectF& r = area->rect();
  const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float span = horizontal ? r.width : r.height;
  if (span <= 0) return;
  float n = horizontal ? (local.x - r.x) / span : (local.y - r.y) / span;
  n = Clamp01(n);
  // Mirrors what UpdateVisuals does: a press at 0.2 of a right-to-left slider means 0.8, which
  // draws the handle back at 0.2.
  if (reversed) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEvent& e) {
  if (!IsInteractable()) return;
  SetPressed(true);
  FollowPointer(e);
}

void Slider::OnDrag(PointerEvent& e) {
  if (IsInteractable()) FollowPointer(e);
}

void Slider::RemapRefs(RefRemapper& remap) {
  Selectable::RemapRefs(remap);
  remap(fillRect);
  remap(handleRect);
  onValueChanged.RemapRefs(remap);
}

}  // namespace qm::ui
