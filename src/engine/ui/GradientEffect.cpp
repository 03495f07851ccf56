/*
 * Recolours the quads from `first` on by each corner's position within their joint bounds, so
 * several quads share one continuous gradient.
 */
#include "engine/ui/GradientEffect.h"

#include <algorithm>
#include <limits>

namespace qm::ui {

void GradientEffect::ModifyMesh(std::vector<Quad2D>& quads, size_t first) {
  if (first >= quads.size()) return;
  const int axis = direction == Direction::Vertical ? 1 : 0;
  float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
  for (size_t i = first; i < quads.size(); ++i)
    for (const Vec2& p : quads[i].corners) {
      lo = std::min(lo, p[axis]);
      hi = std::max(hi, p[axis]);
    }
  const float span = hi - lo;
  for (size_t i = first; i < quads.size(); ++i) {
    Quad2D& q = quads[i];
    for (int c = 0; c < 4; ++c) {
      // With lo 10 and hi 30, a corner at 25 gets 0.75 before the offset, nearer startColor; a
      // zero span skips the division.
      const float t = (span > 0 ? (q.corners[c][axis] - lo) / span : 0.0f) - offset;
      q.colors[c] = Color::Lerp(endColor, startColor, t);
    }
  }
}

}  // namespace qm::ui
