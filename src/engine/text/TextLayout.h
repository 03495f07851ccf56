#pragma once
// Text layout: UTF-8 (optionally with rich-text tags, see RichText.h) + style + box ->
// positioned glyph quads ready to draw from a GlyphAtlas.
//
//   FontLibrary fonts;  GlyphAtlas atlas;  TextLayouter layouter(fonts, atlas);
//   TextStyle style;  style.font = fonts.Find("Noto Sans", FontWeight::Bold);  style.pixelSize = 32;
//   TextLayout out;                       // keep it: its buffers are reused by the next call
//   layouter.Layout("<color=yellow>+300</color> coins", style, {480, 80}, out);
//   for (const GlyphQuad& q : out.quads) draw(q.screen, q.uv, q.page, q.color);
//
// What it does, in order: rich-text tags are split off; the text is cut into paragraphs at "\n";
// each paragraph's bidi levels are resolved (FriBidi); each character gets a face (the style's
// font, its bold/italic variant for <b>/<i>, or an installed font that has the character when the
// style's font has not); runs of one face, script and direction are shaped (HarfBuzz: Arabic
// joining, kerning, mark placement); lines are broken greedily at spaces (Korean included), or
// between any two Chinese or Japanese characters (never before "。", "、" and the like, see
// LineBreak.h), or inside a word that alone is wider than the box; each line's runs are put in
// visual order (right-to-left runs reversed) and aligned in the box. <size=N> is an absolute size
// and is not shrunk by LayoutBestFit.
//
// Coordinates are pixels with the origin at the box's top-left corner, y down. The layouter keeps
// scratch buffers between calls, so a steady UI lays out without allocating.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextTypes.h"

namespace qm::text {

struct TextStyle {
  FontId font;
  int pixelSize = 24;        // 1..1024
  TextColor color = kWhite;  // colour outside any <color> tag
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;          // break lines that are wider than the box
  float lineSpacing = 1.0f;  // multiple of the font's line height between baselines
  bool richText = true;      // false: tags are plain text
  TextDirection direction = TextDirection::Auto;
  // BCP 47 tag ("vi", "ja", "ar") so shaping can pick the language's letter forms; empty = none.
  // The view must stay valid during the Layout call.
  std::string_view language;
};

struct GlyphQuad {
  RectF screen;            // pixels, relative to the box's top-left corner
  RectF uv;                // in the atlas page, 0..1
  std::uint16_t page = 0;  // atlas page
  TextColor color;
  FontId font;                     // the face actually used (may be a fallback face)
  std::uint32_t glyph = 0;         // glyph index in that face; 0 is the face's "missing glyph" box
  std::uint32_t sourceOffset = 0;  // byte offset of the glyph's first character in the source string
};

struct TextLine {
  std::uint32_t firstQuad = 0;
  std::uint32_t quadCount = 0;
  float left = 0;      // x of the line's first pen position
  float baseline = 0;  // y of the baseline
  float width = 0;     // advance width, trailing spaces at a wrap not counted
};

struct TextLayout {
  std::vector<GlyphQuad> quads;  // visual order, line by line, left to right
  std::vector<TextLine> lines;
  float width = 0;                  // widest line
  float height = 0;                 // first line's ascent to last line's descent
  int pixelSize = 0;                // size used (LayoutBestFit may shrink it)
  int missingGlyphs = 0;            // characters drawn as the missing-glyph box
  bool fits = true;                 // width and height within the box (limits <= 0 ignored)
  std::uint32_t atlasRevision = 0;  // GlyphAtlas::Revision() the UVs belong to
};

class TextLayouter {
 public:
  TextLayouter(FontLibrary& fonts, GlyphAtlas& atlas);
  ~TextLayouter();
  TextLayouter(const TextLayouter&) = delete;
  TextLayouter& operator=(const TextLayouter&) = delete;

  // Lays `text` out in `box`, rasterizing glyphs into the atlas as needed. `out` is overwritten.
  void Layout(std::string_view text, const TextStyle& style, BoxSize box, TextLayout& out);

  // The same layout without producing quads or touching the atlas: size, lines, fits, missing.
  void Measure(std::string_view text, const TextStyle& style, BoxSize box, TextLayout& out);

  // Lays out at the largest pixel size from style.pixelSize down to minPixelSize at which the
  // text fits the box (wrapping as the style says). If even minPixelSize does not fit, the text is
  // laid out at minPixelSize with out.fits false. Returns the size used.
  int LayoutBestFit(std::string_view text, const TextStyle& style, BoxSize box, int minPixelSize, TextLayout& out);

  struct Work;  // scratch buffers, defined in TextLayout.cpp

 private:
  void Run(std::string_view text, const TextStyle& style, BoxSize box, bool emitQuads, TextLayout& out);

  FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  std::unique_ptr<Work> work_;
};

}  // namespace qm::text
