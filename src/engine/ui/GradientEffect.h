#pragma once
// A two-colour gradient over the graphic on the same object. Vertical: the lowest vertices get
// endColor, the highest startColor, blended linearly by height in between; `offset` shifts the
// blend (t = height fraction - offset, limited to 0..1). Horizontal: the same from left (end) to
// right (start). Over a text, the gradient spans all its glyphs and replaces their colours.
#include "engine/ui/Graphic.h"

namespace qm::ui {

class GradientEffect : public CloneAs<GradientEffect, MeshEffect> {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1 };
  Direction direction = Direction::Vertical;
  float offset = 0.0f;
  Color startColor{1, 1, 1, 1};
  Color endColor{0, 0, 0, 1};

  void ModifyMesh(std::vector<Quad2D>& quads, size_t first) override;
};

}  // namespace qm::ui
