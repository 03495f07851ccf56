/*
 * Intersects rectangles and stores each drawn quad with the clip in force at that moment, so later
 * pushes and pops do not affect it.
 */
#include "engine/render/Canvas2D.h"

#include <algorithm>

namespace qm {

RectF RectF::Intersect(const RectF& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  // Rectangles that do not meet give a width or height of 0, not a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void RecordingCanvas2D::PushClip(const RectF& rect) {
  clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect));
}

void RecordingCanvas2D::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void RecordingCanvas2D::Draw(const Quad2D& quad) {
  drawn_.push_back({quad, clips_.empty() ? RectF{} : clips_.back(), !clips_.empty()});
}

}  // namespace qm
