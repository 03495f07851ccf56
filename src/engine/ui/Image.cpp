/*
 * Builds the quads of images and raw textures in the element's local units. Image::PopulateMesh
 * fits the rectangle to the sprite's aspect if asked, resolves the texture and hands over to one
 * builder: a single quad, a grid of up to nine, a cut quad, or a fan of triangles. The builders
 * append to the caller's vector and leave its earlier quads alone. They write only the graphic's
 * own colour; the tint is not applied here.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace qm::ui {

void AddRectQuad(std::vector<Quad2D>& out, const RectF& r, Vec2 uvMin, Vec2 uvMax, TextureId texture,
                 const Color& color) {
  Quad2D q;
  // Corners run counter-clockwise from the bottom left, as y points up.
  q.corners[0] = {r.x, r.y};
  q.corners[1] = {r.x + r.width, r.y};
  q.corners[2] = {r.x + r.width, r.y + r.height};
  q.corners[3] = {r.x, r.y + r.height};
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  for (Color& c : q.colors) c = color;
  q.texture = texture;
  out.push_back(q);
}

void Image::SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

RectF Image::DrawRect(const RectF& rect) const {
  // The size tests also keep the aspect divisions below away from a zero height.
  if (!preserveAspect || !sprite.valid() || rect.width <= 0 || rect.height <= 0) return rect;
  const float spriteAspect = sprite.size.x / sprite.size.y;
  const float rectAspect = rect.width / rect.height;
  RectF r = rect;
  // The axis that would overflow keeps the full length and the other shrinks, centred. A 72 x 48
  // sprite (aspect 1.5) in a 100 x 100 rectangle becomes 100 x 66.7, moved up by 16.7.
  if (spriteAspect > rectAspect) {
    r.height = rect.width / spriteAspect;
    r.y += (rect.height - r.height) * 0.5f;
  } else {
    r.width = rect.height * spriteAspect;
    r.x += (rect.width - r.width) * 0.5f;
  }
  return r;
}

void Image::PopulateMesh(MeshContext& ctx, std::vector<Quad2D>& out) {
  const RectF r = DrawRect(ctx.rect);
  const TextureId texture = ctx.ui.ResolveTexture(sprite.texture);
  const Vec2 uv0 = sprite.uvMin, uv1 = sprite.uvMax;
  // Sliced is handled before the fill amount is looked at, so the amount has no effect on it.
  if (type == Type::Sliced) {
    AddSliced(out, r, texture);
    return;
  }
  // A completely filled image needs no cutting and takes the plain path; an empty one, below, adds
  // no quad.
  if (type == Type::Simple || fillAmount_ >= 1.0f) {
    AddRectQuad(out, r, uv0, uv1, texture, color);
    return;
  }
  if (fillAmount_ <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      AddLinearFill(out, r, texture, 0, fillOrigin == kOriginRight);
      break;
    case FillMethod::Vertical:
      AddLinearFill(out, r, texture, 1, fillOrigin == kOriginTop);
      break;
    case FillMethod::Radial360:
      AddRadial(out, r, texture);
      break;
  }
}

void Image::AddSliced(std::vector<Quad2D>& out, const RectF& r, TextureId texture) const {
  constexpr float kNoSize = 1e-3f;  // canvas units: rounding left over where two corners meet
  const Vec4 b = sliceBorder;
  if (!sprite.valid() || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) {
    AddRectQuad(out, r, sprite.uvMin, sprite.uvMax, texture, color);
    return;
  }
  const float perUnit = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
  Vec4 units = b / perUnit;  // left, bottom, right, top
  // One factor serves both axes, taken from the tighter one. Borders of 8 + 8 units in a width of
  // 10 give 0.625, so each becomes 5 wide and the top and bottom borders shrink by 0.625 too. The
  // max with 0 stops a negative rectangle size from turning the borders around.
  float fit = 1.0f;
  if (units.x + units.z > r.width) fit = std::min(fit, r.width / (units.x + units.z));
  if (units.y + units.w > r.height) fit = std::min(fit, r.height / (units.y + units.w));
  units *= std::max(fit, 0.0f);
  const float xs[4] = {r.x, r.x + units.x, r.x + r.width - units.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + units.y, r.y + r.height - units.w, r.y + r.height};
  const Vec2 uv0 = sprite.uvMin, span = sprite.uvMax - sprite.uvMin;
  // The texture cuts use the border in picture pixels, not the shrunk units, so a smaller corner
  // still shows its whole piece of the picture. With 16-pixel borders on a 64-pixel sprite
  // spanning 0..1, the cuts are at 0.25 and 0.75.
  const float us[4] = {uv0.x, uv0.x + span.x * b.x / sprite.size.x, uv0.x + span.x * (1 - b.z / sprite.size.x),
                       uv0.x + span.x};
  const float vs[4] = {uv0.y, uv0.y + span.y * b.y / sprite.size.y, uv0.y + span.y * (1 - b.w / sprite.size.y),
                       uv0.y + span.y};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
      if (w <= kNoSize || h <= kNoSize) continue;  // corners that meet leave no edge between them
      AddRectQuad(out, {xs[col], ys[row], w, h}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, texture, color);
    }
}

// The filled part of a bar along one axis (0: x, 1: y), from its low end or its high end; the
// sprite is cut with it, so the part shows the same piece of the picture as the full bar would.
void Image::AddLinearFill(std::vector<Quad2D>& out, const RectF& r, TextureId texture, int axis,
                          bool fromHighEnd) const {
  const float f = fillAmount_;
  const Vec2 uv0 = sprite.uvMin, uv1 = sprite.uvMax;
  Vec2 origin{r.x, r.y}, size{r.width, r.height};
  Vec2 a = uv0, b = uv1;
  // The full length is saved first because the high-end case needs it after the size is cut. A
  // 0.25 fill from the right of a bar 100 wide starts at 75, is 25 wide and shows u from 0.75 to
  // 1.
  const float full = size[axis];
  size[axis] = full * f;
  if (fromHighEnd) {
    origin[axis] = origin[axis] + full - size[axis];
    a[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * (1 - f);
  } else {
    b[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
  }
  AddRectQuad(out, {origin.x, origin.y, size.x, size.y}, a, b, texture, color);
}

// The sweep is cut at every 45 degrees of the unit square (the rectangle's corners and edge
// middles), so each piece is a triangle from the centre to two points of one edge.
void Image::AddRadial(std::vector<Quad2D>& out, const RectF& r, TextureId texture) const {
  // Start angles in degrees, counter-clockwise from the right, indexed by fillOrigin: bottom,
  // right, top, left. The clamp keeps an out-of-range origin inside the table.
  static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
  const float start = kStart[std::clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float total = 360.0f * fillAmount_;
  const Vec2 half{r.width * 0.5f, r.height * 0.5f};
  const Vec2 centre{r.x + half.x, r.y + half.y};
  auto boundary = [&](float degrees) {
    const float rad = glm::radians(start + dir * degrees);
    const Vec2 d{std::cos(rad), std::sin(rad)};
    // Stretches the direction until its larger part is 1, which puts it on the edge of the unit
    // square; `half` then scales it to the rectangle. At 45 degrees (0.707, 0.707) becomes (1, 1),
    // so that angle meets a corner whatever the aspect.
    const float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return centre + d * t * half;
  };
  auto uvAt = [&](Vec2 p) {
    const Vec2 f{r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0};
    return sprite.uvMin + (sprite.uvMax - sprite.uvMin) * f;
  };
  for (float a = 0; a < total - 1e-4f;) {
    // Goes to the next multiple of 45 or to the end of the sweep: 0.3 of a turn is 108 degrees,
    // cut at 45, 90 and 108. The small term guards against an angle just under a multiple, which
    // would otherwise step to the same cut again.
    const float next = std::min(total, std::floor(a / 45.0f + 1e-4f) * 45.0f + 45.0f);
    const Vec2 p0 = boundary(a), p1 = boundary(next);
    Quad2D q;
    q.corners[0] = centre;
    q.corners[1] = p0;
    q.corners[2] = p1;
    // The last corner is repeated, which folds the quad into a triangle.
    q.corners[3] = p1;
    q.uvMin = uvAt(centre);
    q.uvMax = uvAt(p1);
    for (Color& c : q.colors) c = color;
    q.texture = texture;
    out.push_back(q);
    a = next;
  }
}

void RawImage::PopulateMesh(MeshContext& ctx, std::vector<Quad2D>& out) {
  TextureId id = ctx.ui.ResolveTexture(texture);
  if (renderTexture) {
    Renderer* renderer = Renderer::Find(ctx.ui.engine());
    // Without a renderer nothing is drawn; `texture` does not step in for the render texture.
    if (!renderer) return;
    id = renderer->TextureOf(*renderTexture);
  }
  AddRectQuad(out, ctx.rect, {uvRect.x, uvRect.y}, {uvRect.x + uvRect.width, uvRect.y + uvRect.height}, id, color);
}

}  // namespace qm::ui
