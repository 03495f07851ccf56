/*
 * Moves a content rectangle inside a viewport by dragging, inertia and spring-back. OnBeginDrag
 * records where pointer and content were, and OnDrag places the content relative to that record.
 * LateUpdate moves the content while no drag is active; during a drag with inertia it measures the
 * speed that continues after release. Both ask OffsetFor how far a move would overshoot, and it
 * compares the two boxes ComputeBounds expresses in viewport space. Position changes go through
 * SetContentPosition, which holds locked axes still and notifies listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"

namespace qm::ui {

// The slope starts at 0.55 and flattens towards viewSize: 100 units past the end of a 100-unit
// view show as about 35. The sign of overStretch is kept.
float RubberBand(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0.0f;
  const float a = std::fabs(overStretch) * 0.55f / viewSize;
  return (1.0f - 1.0f / (a + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::ComputeBounds(Bounds& view, Bounds& cb) {
  RectTransform* v = View();
  RectTransform* c = content.get();
  if (!v || !c) return false;
  const RectF& vr = v->rect();
  view = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
  // Goes from content space through world space to viewport space, so differing scales or
  // rotations are accounted for.
  const Mat4 toView = glm::inverse(v->transform().localToWorldMatrix()) * c->transform().localToWorldMatrix();
  const RectF& r = c->rect();
  cb.min = Vec2(std::numeric_limits<float>::max());
  cb.max = Vec2(std::numeric_limits<float>::lowest());
  for (Vec2 corner :
       {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height}}) {
    const Vec2 p = Vec2(toView * Vec4(corner, 0.0f, 1.0f));
    cb.min = glm::min(cb.min, p);
    cb.max = glm::max(cb.max, p);
  }
  // Content smaller than the view is treated as view-sized around its pivot, so a short list
  // rests at its pivot's end (the top for a top pivot).
  const Vec2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    // With a 100-unit view, 60-unit content and pivot 1, extra is 40: min drops by 40 and max
    // stays, so the content rests against the max end.
    const float extra = (view.max[a] - view.min[a]) - (cb.max[a] - cb.min[a]);
    if (extra > 0) {
      cb.min[a] -= extra * pivot[a];
      cb.max[a] += extra * (1 - pivot[a]);
    }
  }
  return true;
}

Vec2 ScrollRect::OffsetFor(Vec2 delta) {
  Bounds view, cb;
  if (!ComputeBounds(view, cb) || movementType == MovementType::Unrestricted) return {0, 0};
  Vec2 offset{0, 0};
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    // With a view of 0..100 and content at -50..150, a delta of 60 puts lo at 10, so the offset is
    // -10. The 1e-3 tolerance keeps rounding noise from counting as overshoot.
    const float lo = cb.min[a] + delta[a], hi = cb.max[a] + delta[a];
    if (lo > view.min[a] + 1e-3f)
      offset[a] = view.min[a] - lo;
    else if (hi < view.max[a] - 1e-3f)
      offset[a] = view.max[a] - hi;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vec2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  // Stops here so that listeners hear only real moves.
  if (position == current) return;
  c->SetAnchoredPosition(position);
  if (onValueChanged.listenerCount() > 0) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  RectTransform* v = View();
  // Until the first UI pass the rectangles are not in place, and their bounds mean nothing.
  if (!c || !v || !c->laidOut() || !v->laidOut()) return;
  const float dt = engine().time().unscaledDeltaTime;
  if (dt <= 0) return;
  const Vec2 offset = OffsetFor({0, 0});
  if (!dragging_ && (offset != Vec2{0, 0} || velocity_ != Vec2{0, 0})) {
    Vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity,
                                 std::numeric_limits<float>::infinity(), dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the decay independent of frame rate: two half-second steps
        // at 0.135 leave about 0.37 each, together 0.135.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The content has not moved yet, so the planned step is passed as the delta and the
      // correction is added before anything is written.
      const Vec2 fix = OffsetFor(position - c->anchoredPosition());
      position += fix;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && hasPrevious_) {
    // Blends towards the measured speed to smooth out pointer jitter: a 0.02 s frame closes 20 %
    // of the gap, and from 0.1 s on the measurement replaces the old speed.
    const Vec2 measured = (c->anchoredPosition() - previousPosition_) / dt;
    velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10.0f);
  }
  previousPosition_ = c->anchoredPosition();
  hasPrevious_ = true;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEvent& e) {
  RectTransform* v = View();
  if (!v || !content) return;
  if (!v->ScreenPointToLocal(e.position, pointerStart_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEvent& e) {
  RectTransform* v = View();
  if (!dragging_ || !v || !content) return;
  Vec2 local;
  if (!v->ScreenPointToLocal(e.position, local)) return;
  // Computed from the drag's start instead of adding up steps, so resistance applied in one event
  // does not build up in the next.
  Vec2 position = contentStart_ + (local - pointerStart_);
  const Vec2 offset = OffsetFor(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const RectF& vr = v->rect();
    // The offset has already pulled the content back to its end; this lets part of the overshoot
    // return. An offset of -100 in a 100-unit view gives -35, and subtracting it leaves the
    // content 35 units past the end.
    if (offset.x != 0) position.x -= RubberBand(offset.x, vr.width);
    if (offset.y != 0) position.y -= RubberBand(offset.y, vr.height);
  }
  SetContentPosition(position);
}

Vec2 ScrollRect::normalizedPosition() {
  Bounds view, cb;
  if (!ComputeBounds(view, cb)) return {0, 0};
  Vec2 n{0, 0};
  for (int a = 0; a < 2; ++a) {
    const float room = (cb.max[a] - cb.min[a]) - (view.max[a] - view.min[a]);
    // Content of 300 units in a view of 100 has 200 units of room; with its min 50 below the
    // view's, the result is 0.25. Without room the axis reports 0.
    n[a] = room > 0 ? (view.min[a] - cb.min[a]) / room : 0.0f;
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  Bounds view, cb;
  RectTransform* c = content.get();
  if (!c || !ComputeBounds(view, cb)) return;
  Vec2 position = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    const float room = (cb.max[a] - cb.min[a]) - (view.max[a] - view.min[a]);
    if (room <= 0) continue;
    const float wantedMin = view.min[a] - Clamp01(n[a]) * room;
    position[a] += wantedMin - cb.min[a];
  }
  SetContentPosition(position);
  // Leftover speed would otherwise carry the content away from the requested position.
  velocity_ = {0, 0};
}

void ScrollRect::RemapRefs(RefRemapper& remap) {
  remap(content);
  remap(viewport);
  onValueChanged.RemapRefs(remap);
}

}  // namespace qm::ui
