#pragma once
// CPU-side glyph atlas: rasterized glyphs packed into single-channel (alpha) pages that a
// renderer uploads as textures.
//
// Glyphs are keyed by (font face, glyph index, pixel size) and packed on shelves (rows of
// similar height). A full page is never resized -- that would move every UV already handed
// out -- a new page is started instead. Each page keeps the rectangle changed since the
// renderer last took it:
//
//   for (std::size_t p = 0; p < atlas.PageCount(); ++p)
//     if (auto dirty = atlas.Page(p).dirty; !dirty.Empty()) { upload(p, dirty); atlas.ClearDirty(p); }
//
// A new page shows up with its whole area dirty. Clear() drops every glyph (for example after a
// language switch); it bumps Revision() so holders of laid-out text know their UVs are stale.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextTypes.h"

namespace qm::text {

struct GlyphKey {
  FontId font;
  std::uint32_t glyph = 0;
  std::uint16_t pixelSize = 0;

  std::uint64_t Packed() const {
    return (static_cast<std::uint64_t>(font.value) << 48) | (static_cast<std::uint64_t>(pixelSize) << 32) | glyph;
  }
};

// Pixel rectangle in a page; empty when width or height is 0.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// Where a glyph lives and how to place it. An empty `rect` is a glyph with no ink (a space).
struct AtlasGlyph {
  std::uint16_t page = 0;
  PixelRect rect;
  int bearingX = 0;  // pen position to the bitmap's left edge
  int bearingY = 0;  // baseline up to the bitmap's top edge
};

struct AtlasPage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height alpha bytes, row 0 at the top
  PixelRect dirty;                   // changed since the last ClearDirty

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class GlyphAtlas {
 public:
  // `padding` empty pixels are kept around every glyph so bilinear sampling never bleeds.
  explicit GlyphAtlas(int pageWidth = 1024, int pageHeight = 1024, int padding = 1);

  // The entry for `key`, or nullptr if it is not in the atlas yet.
  const AtlasGlyph* Find(const GlyphKey& key) const;

  // Copies `bitmap` into the atlas under `key` and returns its entry. A key already present is
  // returned unchanged. A bitmap larger than a page is logged and stored as an empty glyph.
  const AtlasGlyph& Add(const GlyphKey& key, const GlyphBitmap& bitmap);

  // Find, or rasterize with `fonts` and Add. Rasterizing failures give an empty glyph.
  const AtlasGlyph& GetOrRasterize(const GlyphKey& key, FontLibrary& fonts);

  std::size_t PageCount() const { return pages_.size(); }
  const AtlasPage& Page(std::size_t index) const { return pages_[index]; }
  void ClearDirty(std::size_t page) { pages_[page].dirty = {}; }

  std::size_t GlyphCount() const { return glyphs_.size(); }
  int PageWidth() const { return pageWidth_; }
  int PageHeight() const { return pageHeight_; }

  // Texture coordinates (0..1, v down) of a glyph's rectangle in its page.
  RectF Uv(const AtlasGlyph& glyph) const;

  void Clear();
  std::uint32_t Revision() const { return revision_; }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int used = 0;  // width taken so far
  };
  struct PageShelves {
    std::vector<Shelf> shelves;
    int nextY = 0;  // top of the space not yet given to a shelf
  };

  bool Place(int width, int height, std::uint16_t& page, int& x, int& y);
  bool PlaceInPage(std::size_t page, int width, int height, int& x, int& y);
  void AddPage();

  int pageWidth_;
  int pageHeight_;
  int padding_;
  std::vector<AtlasPage> pages_;
  std::vector<PageShelves> shelves_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  std::uint32_t revision_ = 0;
};

}  // namespace qm::text
