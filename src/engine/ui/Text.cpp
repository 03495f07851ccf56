#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/UiSystem.h"

namespace qm::ui {

namespace {
text::HorizontalAlign HorizontalOf(TextAnchor a) {
  const float x = AnchorX(a);
  return x < 0.25f   ? text::HorizontalAlign::Left
         : x < 0.75f ? text::HorizontalAlign::Center
                     : text::HorizontalAlign::Right;
}
text::VerticalAlign VerticalOf(TextAnchor a) {
  const float y = AnchorY(a);
  return y < 0.25f ? text::VerticalAlign::Top : y < 0.75f ? text::VerticalAlign::Middle : text::VerticalAlign::Bottom;
}
}  // namespace

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  ++textVersion_;
}

text::TextStyle Text::StyleFor(UiSystem& ui, int pixelSize) const {
  text::TextStyle style;
  style.font = ui.ResolveFont(font);
  style.pixelSize = pixelSize;
  style.color = ToTextColor(color);
  style.horizontal = HorizontalOf(alignment);
  style.vertical = VerticalOf(alignment);
  style.wrap = wrap;
  style.lineSpacing = lineSpacing;
  style.richText = richText;
  style.language = font.language;
  return style;
}

void Text::PopulateMesh(MeshContext& ctx, std::vector<Quad2D>& out) {
  if (text_.empty()) return;
  const float scale = ctx.pixelScale > 0 ? ctx.pixelScale : 1.0f;
  Key key{std::max(1, static_cast<int>(std::lround(fontSize * scale))),
          Vec2(ctx.rect.width, ctx.rect.height) * scale,
          alignment,
          wrap,
          lineSpacing,
          richText,
          bestFit,
          minSize,
          ToTextColor(color),
          textVersion_,
          ctx.ui.atlas().Revision()};
  if (!hasLayout_ || !(key == key_) || !(font == keyFont_)) {
    const text::TextStyle style = StyleFor(ctx.ui, key.pixelSize);
    const text::BoxSize box{key.box.x, key.box.y};
    if (bestFit) {
      const int minPixels = std::max(1, static_cast<int>(std::lround(minSize * scale)));
      ctx.ui.layouter().LayoutBestFit(text_, style, box, minPixels, layout_);
    } else {
      ctx.ui.layouter().Layout(text_, style, box, layout_);
    }
    key.atlasRevision = ctx.ui.atlas().Revision();
    key_ = key;
    keyFont_ = font;
    hasLayout_ = true;
    layoutScale_ = scale;
    ctx.ui.SyncGlyphAtlas();
  }
  // Glyph boxes are in pixels from the rectangle's top-left corner, y down.
  const RectF& r = ctx.rect;
  const float inv = 1.0f / layoutScale_;
  const float top = r.y + r.height;
  for (const text::GlyphQuad& g : layout_.quads) {
    if (g.screen.width <= 0 || g.screen.height <= 0) continue;
    const float x0 = r.x + g.screen.x * inv, x1 = r.x + (g.screen.x + g.screen.width) * inv;
    const float y1 = top - g.screen.y * inv, y0 = top - (g.screen.y + g.screen.height) * inv;
    Quad2D q;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    // Atlas coordinates run down from the page's top row; canvas texture coordinates run up
    // from its bottom row.
    q.uvMin = {g.uv.x, 1.0f - (g.uv.y + g.uv.height)};
    q.uvMax = {g.uv.x + g.uv.width, 1.0f - g.uv.y};
    const Color c = FromTextColor(g.color);
    for (Color& corner : q.colors) corner = c;
    q.texture = ctx.ui.AtlasTexture(g.page);
    q.alphaTexture = true;
    out.push_back(q);
  }
}

Vec2 Text::PreferredSize(UiSystem& ui, float widthLimit) {
  if (text_.empty()) return {0, 0};
  // Measured at the reference scale: the size in canvas units does not depend on the window.
  Key key{std::max(1, fontSize), {0, 0},       alignment, wrap, lineSpacing, richText, false, 0,
          ToTextColor(color),    textVersion_, 0};
  const float limit = wrap ? widthLimit : -1.0f;
  if (hasPreferred_ && key == prefKey_ && font == prefFont_ && limit == prefWidthLimit_) return preferred_;
  text::TextLayout& scratch = ui.scratchLayout();
  ui.layouter().Measure(text_, StyleFor(ui, key.pixelSize), {limit > 0 ? limit : 0.0f, 0.0f}, scratch);
  preferred_ = {std::ceil(scratch.width), std::ceil(scratch.height)};
  prefKey_ = key;
  prefFont_ = font;
  prefWidthLimit_ = limit;
  hasPreferred_ = true;
  return preferred_;
}

}  // namespace qm::ui
