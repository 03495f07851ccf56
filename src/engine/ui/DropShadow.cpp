#include "engine/ui/DropShadow.h"

#include <algorithm>
#include <cmath>

namespace qm::ui {

namespace {

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

}  // namespace

void DropShadow::ModifyMesh(std::vector<Quad2D>& quads, size_t first) {
  const size_t count = quads.size() - std::min(first, quads.size());
  const int steps = std::max(layers, 1);
  if (count == 0 || color.a <= 0.0f) return;
  // The shape's middle: every corner moves away from it, so slices of one panel grow as a whole.
  Vec2 low = quads[first].corners[0], high = low;
  for (size_t i = first; i < quads.size(); ++i)
    for (const Vec2& c : quads[i].corners) {
      low = glm::min(low, c);
      high = glm::max(high, c);
    }
  const Vec2 middle = (low + high) * 0.5f;
  // n layers of alpha a cover the core with 1 - (1 - a)^n: the shadow's alpha times the shape's.
  const float perLayer = 1.0f / static_cast<float>(steps);
  auto layerAlpha = [&](float shapeAlpha) {
    return 1.0f - std::pow(1.0f - std::clamp(color.a * shapeAlpha, 0.0f, 0.999f), perLayer);
  };
  const Vec2 shift = offset * std::clamp(lift, 0.0f, 1.0f);

  std::vector<Quad2D> shadow;
  shadow.reserve(count * static_cast<size_t>(steps));
  for (int layer = 0; layer < steps; ++layer) {
    const float grow = steps > 1 ? softness * static_cast<float>(layer) / static_cast<float>(steps - 1) : 0.0f;
    for (size_t i = first; i < quads.size(); ++i) {
      Quad2D q = quads[i];
      for (int k = 0; k < 4; ++k) {
        const Vec2 away{Sign(q.corners[k].x - middle.x), Sign(q.corners[k].y - middle.y)};
        q.corners[k] += shift + away * grow;
        q.colors[k] = Color(color.r, color.g, color.b, layerAlpha(quads[i].colors[k].a));
      }
      shadow.push_back(q);
    }
  }
  quads.insert(quads.begin() + static_cast<std::ptrdiff_t>(first), shadow.begin(), shadow.end());
}

}  // namespace qm::ui
