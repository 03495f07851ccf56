#include "engine/ui/Text.h"

#include <cmath>
#include <string_view>
#include <vector>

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
          ellipsis,
          ToTextColor(color),
          textVersion_,
          ctx.ui.atlas().Revision()};
  if (!hasLayout_ || !(key == key_) || !(font == keyFont_)) {
    const text::TextStyle style = StyleFor(ctx.ui, key.pixelSize);
    const text::BoxSize box{key.box.x, key.box.y};
    LayoutText(ctx.ui, style, box, std::max(1, static_cast<int>(std::lround(minSize * scale))));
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

void Text::LayoutText(UiSystem& ui, const text::TextStyle& style, text::BoxSize box, int minPixels) {
  text::TextLayouter& layouter = ui.layouter();
  if (bestFit) {
    // A text that fitted at its full size most likely fits again (a counter that changes every
    // frame): laid out at that size straight away, it is shaped once instead of measured first.
    bool laidOut = false;
    if (hasLayout_ && layout_.fits && layout_.pixelSize == style.pixelSize) {
      layouter.Layout(text_, style, box, layout_);
      laidOut = layout_.fits;
    }
    if (!laidOut) layouter.LayoutBestFit(text_, style, box, minPixels, layout_);
  } else {
    layouter.Layout(text_, style, box, layout_);
  }
  if (!ellipsis || wrap || richText || box.width <= 0 || layout_.width <= box.width) return;
  text::TextStyle used = style;
  used.pixelSize = layout_.pixelSize > 0 ? layout_.pixelSize : style.pixelSize;
  layouter.Layout(Ellipsized(ui, used, box.width), used, box, layout_);
}

std::string Text::Ellipsized(UiSystem& ui, const text::TextStyle& style, float width) {
  static constexpr std::string_view kEllipsis = "\u2026";
  // Cuts only between characters: the start of every UTF-8 sequence after the first.
  std::vector<size_t> cuts;
  for (size_t i = 1; i < text_.size(); ++i)
    if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) cuts.push_back(i);
  text::TextLayout& scratch = ui.scratchLayout();
  auto fits = [&](size_t cut) {
    ui.layouter().Measure(text_.substr(0, cut) + std::string(kEllipsis), style, {0.0f, 0.0f}, scratch);
    return scratch.width <= width;
  };
  // The widest cut that fits; widths grow with the cut, so a binary search finds it.
  size_t low = 0, high = cuts.size();
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    if (fits(cuts[mid - 1])) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return low == 0 ? std::string(kEllipsis) : text_.substr(0, cuts[low - 1]) + std::string(kEllipsis);
}

Vec2 Text::PreferredSize(UiSystem& ui, float widthLimit) {
  if (text_.empty()) return {0, 0};
  // Measured at the reference scale: the size in canvas units does not depend on the window.
  Key key{std::max(1, fontSize), {0, 0},       alignment, wrap, lineSpacing, richText, false, 0, false,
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
