#pragma once
// Something a canvas draws: an image, a text, or an invisible press target. A graphic builds its
// quads in local canvas units (relative to its pivot); the UI system maps them to pixels, applies
// the tint of a button, the alpha of canvas groups and the mesh effects (MeshEffect components on
// the same object, such as a gradient), and draws them in hierarchy order: later siblings and
// children on top.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace qm::ui {

class UiSystem;

// Gives a class derived from Base a CloneComponent based on Derived's copy constructor.
template <class Derived, class Base>
class CloneAs : public Base {
 public:
  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

struct MeshContext {
  UiSystem& ui;
  RectF rect;        // the element's rectangle, local canvas units
  float pixelScale;  // pixels per canvas unit (the canvas scale factor)
};

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;  // takes presses
  // Multiplies the colour; set by a button's or slider's transition.
  Color tint{1, 1, 1, 1};

  // Appends this element's quads in local units.
  virtual void PopulateMesh(MeshContext& ctx, std::vector<Quad2D>& out) = 0;
  // Natural size for layout groups (text: its laid-out size; image: its sprite size).
  virtual Vec2 PreferredSize(UiSystem&, float /*widthLimit*/) { return {0, 0}; }

  RectTransform* rectTransform() const { return gameObject().GetComponent<RectTransform>(); }
};

// Changes the quads of the graphic on the same object after they are built.
class MeshEffect : public Component {
 public:
  virtual void ModifyMesh(std::vector<Quad2D>& quads, size_t first) = 0;
};

// A press target with nothing to draw (a touch area, a blocker behind a dialog).
class EmptyGraphic : public CloneAs<EmptyGraphic, Graphic> {
 public:
  void PopulateMesh(MeshContext&, std::vector<Quad2D>&) override {}
};

// Adds one axis-aligned quad of `r` (local units) with the sprite's texture rectangle.
void AddRectQuad(std::vector<Quad2D>& out, const RectF& r, Vec2 uvMin, Vec2 uvMax, TextureId texture,
                 const Color& color);

}  // namespace qm::ui
