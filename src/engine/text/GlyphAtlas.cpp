/*
 * Packs rasterized glyphs into shared alpha pages and remembers where they went. On a miss
 * GetOrRasterize has the font library render the glyph, then Add finds room through Place, copies
 * the rows and widens the page's dirty rectangle. A page is filled in shelves, rows of fixed
 * height that take glyphs from left to right. pages_ and shelves_ run in parallel and must grow
 * and be cleared together. Space is not given back glyph by glyph; Clear drops everything and
 * raises the revision.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/text/TextLog.h"

namespace qm::text {
namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  // An empty rectangle must not take part, or its position would stretch the result towards it.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// A shelf taller than this many times the glyph wastes too much space for it, as long as a
// better place can still be opened.
constexpr float kShelfWasteLimit = 1.4f;

}  // namespace

GlyphAtlas::GlyphAtlas(int pageWidth, int pageHeight, int padding)
    : pageWidth_(std::max(8, pageWidth)), pageHeight_(std::max(8, pageHeight)), padding_(std::max(0, padding)) {}

const AtlasGlyph* GlyphAtlas::Find(const GlyphKey& key) const {
  const auto it = glyphs_.find(key.Packed());
  return it == glyphs_.end() ? nullptr : &it->second;
}

const AtlasGlyph& GlyphAtlas::Add(const GlyphKey& key, const GlyphBitmap& bitmap) {
  if (const AtlasGlyph* existing = Find(key)) return *existing;
  AtlasGlyph entry;
  entry.bearingX = bitmap.bearingX;
  entry.bearingY = bitmap.bearingY;
  if (bitmap.width > 0 && bitmap.height > 0 && bitmap.pixels != nullptr) {
    int x = 0, y = 0;
    if (Place(bitmap.width, bitmap.height, entry.page, x, y)) {
      AtlasPage& page = pages_[entry.page];
      for (int row = 0; row < bitmap.height; ++row) {
        // The offset is signed because a bottom-up bitmap has a negative pitch.
        const std::uint8_t* source = bitmap.pixels + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(&page.pixels[static_cast<std::size_t>(y + row) * page.width + x], source,
                    static_cast<std::size_t>(bitmap.width));
      }
      entry.rect = {x, y, bitmap.width, bitmap.height};
      page.dirty = Union(page.dirty, entry.rect);
    } else {
      LogTextWarning("glyph of " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) +
                     " pixels does not fit an atlas page of " + std::to_string(pageWidth_) + "x" +
                     std::to_string(pageHeight_) + "; drawn empty");
    }
  }
  // Blank glyphs and those too large for a page are stored too, so they are not rasterized or
  // warned about again until Clear.
  return glyphs_.emplace(key.Packed(), entry).first->second;
}

const AtlasGlyph& GlyphAtlas::GetOrRasterize(const GlyphKey& key, FontLibrary& fonts) {
  if (const AtlasGlyph* existing = Find(key)) return *existing;
  GlyphBitmap bitmap;
  // The result can be ignored: a failure leaves the bitmap empty, and Add records a blank glyph.
  fonts.Rasterize(key.font, key.glyph, key.pixelSize, bitmap);
  return Add(key, bitmap);
}

RectF GlyphAtlas::Uv(const AtlasGlyph& glyph) const {
  const float w = static_cast<float>(pageWidth_), h = static_cast<float>(pageHeight_);
  return {static_cast<float>(glyph.rect.x) / w, static_cast<float>(glyph.rect.y) / h,
          static_cast<float>(glyph.rect.width) / w, static_cast<float>(glyph.rect.height) / h};
}

void GlyphAtlas::Clear() {
  pages_.clear();
  shelves_.clear();
  glyphs_.clear();
  ++revision_;
}

bool GlyphAtlas::Place(int width, int height, std::uint16_t& page, int& x, int& y) {
  // Padding is needed on both sides, so a 512 pixel page with padding 1 takes glyphs up to 510.
  if (width + 2 * padding_ > pageWidth_ || height + 2 * padding_ > pageHeight_) return false;
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    if (PlaceInPage(p, width, height, x, y)) {
      page = static_cast<std::uint16_t>(p);
      return true;
    }
  }
  if (pages_.size() >= 0xFFFF) return false;
  AddPage();
  page = static_cast<std::uint16_t>(pages_.size() - 1);
  // Cannot fail for lack of room, since the size test above guarantees that the glyph fits an
  // empty page.
  return PlaceInPage(page, width, height, x, y);
}

bool GlyphAtlas::PlaceInPage(std::size_t page, int width, int height, int& x, int& y) {
  PageShelves& layout = shelves_[page];
  // A slot includes padding on the right and below; the left and top edges are covered by starting
  // at padding_.
  const int slotWidth = width + padding_;
  const int slotHeight = height + padding_;

  // Best fit: the lowest shelf that takes the glyph without wasting much height.
  Shelf* best = nullptr;
  Shelf* anyFit = nullptr;
  for (Shelf& shelf : layout.shelves) {
    if (shelf.height < slotHeight || shelf.used + slotWidth > pageWidth_) continue;
    if (anyFit == nullptr || shelf.height < anyFit->height) anyFit = &shelf;
    // A slot 20 high accepts shelves up to 20 * 1.4 + 2 = 30. A taller one is used only when no
    // new shelf can be opened.
    if (static_cast<float>(shelf.height) <= static_cast<float>(slotHeight) * kShelfWasteLimit + 2.0f &&
        (best == nullptr || shelf.height < best->height)) {
      best = &shelf;
    }
  }
  if (best == nullptr && layout.nextY + slotHeight <= pageHeight_) {
    // Growing the list may invalidate anyFit, which is harmless because best is set here and
    // anyFit is not read again.
    layout.shelves.push_back({layout.nextY, slotHeight, padding_});
    layout.nextY += slotHeight;
    best = &layout.shelves.back();
  }
  if (best == nullptr) best = anyFit;
  if (best == nullptr) return false;
  x = best->used;
  y = best->y;
  best->used += slotWidth;
  return true;
}

void GlyphAtlas::AddPage() {
  AtlasPage page;
  page.width = pageWidth_;
  page.height = pageHeight_;
  page.pixels.assign(static_cast<std::size_t>(pageWidth_) * pageHeight_, 0);
  // The whole page starts out dirty, so its zeroed pixels count as changed too.
  page.dirty = {0, 0, pageWidth_, pageHeight_};
  pages_.push_back(std::move(page));
  shelves_.push_back({{}, padding_});
}

}  // namespace qm::text
