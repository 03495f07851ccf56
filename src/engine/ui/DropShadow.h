#pragma once
// A soft shadow under the graphic on the same object: copies of its quads drawn before it, moved
// by `offset` (canvas units, y up: a negative y drops it below the shape) and grown outward in
// `layers` steps up to `softness` units past the shape, each faint enough that where all of them
// overlap the shadow is `color`; towards the rim fewer overlap, so the edge fades. Each copy keeps
// its quad's texture and alpha (a rounded panel casts a rounded shadow, a faded one a faint one).
// `lift` (0..1) scales the offset: a pressed button lowers it to meet the page.
#include "engine/ui/Graphic.h"

namespace qm::ui {

class DropShadow : public CloneAs<DropShadow, MeshEffect> {
 public:
  Color color{0.0f, 0.0f, 0.0f, 0.35f};
  Vec2 offset{0.0f, -4.0f};
  float softness = 4.0f;
  int layers = 3;
  float lift = 1.0f;

  void ModifyMesh(std::vector<Quad2D>& quads, size_t first) override;
};

}  // namespace qm::ui
