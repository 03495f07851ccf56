#pragma once
// Image: a sprite (or plain colour) stretched over the element's rectangle, whole (Simple), cut in
// nine by `sliceBorder` so its corners keep their shape at any size (Sliced: rounded panels
// from one disc picture), or partly (Filled: a bar filled from one edge, or a clock-hand sweep, by
// fillAmount 0..1).
// RawImage: a texture with a free texture rectangle (avatar pictures, model previews).
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace qm::ui {

class Image : public CloneAs<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };

  Sprite sprite;  // invalid sprite: plain colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Sliced: the left, bottom, right and top edges, in pixels of the sprite's picture, that keep
  // their size (corners) or stretch along one axis only (edges); the middle stretches both ways.
  Vec4 sliceBorder{0, 0, 0, 0};
  // Sliced: border pixels per canvas unit (a 32-pixel border at 4 is 8 units wide). Borders wider
  // than the rectangle shrink together, both axes alike, so corners stay round.
  float pixelsPerUnitMultiplier = 1.0f;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);

  void PopulateMesh(MeshContext& ctx, std::vector<Quad2D>& out) override;
  Vec2 PreferredSize(UiSystem&, float) override { return sprite.size; }

 private:
  RectF DrawRect(const RectF& rect) const;
  void AddSliced(std::vector<Quad2D>& out, const RectF& r, TextureId texture) const;
  void AddLinearFill(std::vector<Quad2D>& out, const RectF& r, TextureId texture, int axis, bool fromHighEnd) const;
  void AddRadial(std::vector<Quad2D>& out, const RectF& r, TextureId texture) const;
  float fillAmount_ = 1.0f;
};

class RawImage : public CloneAs<RawImage, Graphic> {
 public:
  UiTextureId texture = 0;
  // A camera's offscreen picture (model previews); shown instead of `texture` when set.
  RenderTexturePtr renderTexture;
  RectF uvRect{0, 0, 1, 1};  // x, y of the bottom-left corner and size, in texture coordinates

  void PopulateMesh(MeshContext& ctx, std::vector<Quad2D>& out) override;
};

}  // namespace qm::ui
