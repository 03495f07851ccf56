#pragma once
// A text element: UTF-8 text in a font, size and colour, aligned in its rectangle, wrapped at its
// width or not, with "\n" line breaks and rich-text tags ("<color=green>...</color>",
// "<color=#RRGGBB>", <b>, <i>, <size=N>). Shaping, bidi, fallback fonts and the glyph atlas are the
// text engine's (engine/text); this element keeps the last layout and redoes it only when
// something that changes it changed.
//
// Sizes are in canvas units: a 24-unit text on a canvas scaled by 2.25 is laid out at 54 pixels,
// so text stays sharp at every window size.
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace qm::ui {

class Text : public CloneAs<Text, Graphic> {
 public:
  UiFont font;
  int fontSize = 24;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at the rectangle's width
  float lineSpacing = 1.0f;
  bool richText = true;
  bool bestFit = false;  // shrink down to minSize when the text does not fit
  int minSize = 10;
  // A one-line plain text (wrap and richText off) still too wide for its box, after best fit, is
  // cut at the last character that fits and ends in "…" (player names in tables). The cut is
  // made in reading order, so a right-to-left text loses its end on the left.
  bool ellipsis = false;

  const std::string& text() const { return text_; }
  void SetText(std::string value);

  void PopulateMesh(MeshContext& ctx, std::vector<Quad2D>& out) override;
  Vec2 PreferredSize(UiSystem& ui, float widthLimit) override;

  // Of the last layout drawn: characters shown as the missing-glyph box, lines, pixel size used.
  int missingGlyphs() const { return layout_.missingGlyphs; }
  const text::TextLayout& lastLayout() const { return layout_; }

 private:
  // What a layout depends on besides the font (compared separately: it holds strings, and a
  // steady text must not copy them every frame).
  struct Key {
    int pixelSize = 0;
    Vec2 box{0, 0};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool richText = true;
    bool bestFit = false;
    int minSize = 0;
    bool ellipsis = false;
    text::TextColor color;
    unsigned textVersion = 0;
    std::uint32_t atlasRevision = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  text::TextStyle StyleFor(UiSystem& ui, int pixelSize) const;
  void LayoutText(UiSystem& ui, const text::TextStyle& style, text::BoxSize box, int minPixels);
  // The longest start of the text that fits `width` with "…" after it.
  std::string Ellipsized(UiSystem& ui, const text::TextStyle& style, float width);

  std::string text_;
  unsigned textVersion_ = 1;
  Key key_;
  UiFont keyFont_;
  bool hasLayout_ = false;
  float layoutScale_ = 1.0f;
  text::TextLayout layout_;
  // Preferred size cache.
  Key prefKey_;
  UiFont prefFont_;
  float prefWidthLimit_ = -1;
  Vec2 preferred_{0, 0};
  bool hasPreferred_ = false;
};

}  // namespace qm::ui
