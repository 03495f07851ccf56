#pragma once
// Image: a sprite (or plain colour) stretched over the element's rectangle, whole (Simple) or
// partly (Filled: a bar filled from one edge, or a clock-hand sweep, by fillAmount 0..1).
// RawImage: a texture with a free texture rectangle (avatar pictures, model previews).
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace qm::ui {

class Image : public CloneAs<Image, Graphic> {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };

  Sprite sprite;  // invalid sprite: plain colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);

  void PopulateMesh(MeshContext& ctx, std::vector<Quad2D>& out) override;
  Vec2 PreferredSize(UiSystem&, float) override { return sprite.size; }

 private:
  RectF DrawRect(const RectF& rect) const;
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
