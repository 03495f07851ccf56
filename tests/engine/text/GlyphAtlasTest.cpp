/*
 * Checks the atlas that packs glyph bitmaps into pages and remembers them by face, glyph and pixel
 * size. Add copies the pixels into a page, grows that page's dirty rectangle and returns an entry
 * with the page and place; Find looks an entry up, and ClearDirty marks a page as uploaded.
 * Synthetic bitmaps with known pixels stand in for a font, except in the last test, where a
 * TextLayouter fills the atlas from a real one.
 */
#include "engine/text/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "TextTestSupport.h"

namespace qm::text {
namespace {

// A synthetic glyph whose every pixel tells where it came from.
struct TestBitmap {
  std::vector<std::uint8_t> pixels;
  // Points into pixels. Moving a TestBitmap hands the buffer over and keeps this valid, but a
  // copy's view would still point at the original's bytes.
  GlyphBitmap view;

  TestBitmap(int width, int height, std::uint8_t seed) : pixels(static_cast<std::size_t>(width) * height) {
    // Seven is odd, so the values, which wrap at 256, repeat only after 256 pixels; a shifted or
    // swapped row shows up as a mismatch.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(seed + i * 7);
    // The pitch equals the width, so rows have no padding. The bearings, 1 and the height, are
    // read back by the first test.
    view = {width, height, width, pixels.data(), 1, height};
  }
};

GlyphKey Key(std::uint32_t glyph, std::uint16_t size = 20) { return {FontId{0}, glyph, size}; }

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void ExpectPixelsCopied(const GlyphAtlas& atlas, const AtlasGlyph& entry, const TestBitmap& bitmap) {
  const AtlasPage& page = atlas.Page(entry.page);
  for (int y = 0; y < bitmap.view.height; ++y) {
    for (int x = 0; x < bitmap.view.width; ++x) {
      ASSERT_EQ(page.At(entry.rect.x + x, entry.rect.y + y), bitmap.pixels[y * bitmap.view.width + x]);
    }
  }
}

TEST(GlyphAtlas, StoresGlyphPixelsAndReturnsTheSameEntryForTheSameKey) {
  GlyphAtlas atlas(128, 128);
  const TestBitmap bitmap(9, 12, 3);
  const AtlasGlyph first = atlas.Add(Key(5), bitmap.view);
  ExpectPixelsCopied(atlas, first, bitmap);
  EXPECT_EQ(first.bearingX, 1);
  EXPECT_EQ(first.bearingY, 12);

  const TestBitmap other(9, 12, 99);
  // The key decides, not the pixels: the second bitmap is ignored and the stored entry comes back.
  const AtlasGlyph& again = atlas.Add(Key(5), other.view);
  EXPECT_EQ(atlas.GlyphCount(), 1u);
  EXPECT_EQ(again.rect.x, first.rect.x);
  EXPECT_EQ(again.rect.y, first.rect.y);
  ExpectPixelsCopied(atlas, again, bitmap);  // not overwritten by the second bitmap

  ASSERT_NE(atlas.Find(Key(5)), nullptr);
  EXPECT_EQ(atlas.Find(Key(5, 21)), nullptr) << "another pixel size is another glyph";
  EXPECT_EQ(atlas.Find(GlyphKey{FontId{1}, 5, 20}), nullptr) << "another face is another glyph";
}

TEST(GlyphAtlas, DirtyRectangleCoversWhatChangedSinceTheLastUpload) {
  GlyphAtlas atlas(128, 128);
  const TestBitmap a(10, 10, 1), b(6, 8, 2);
  atlas.Add(Key(1), a.view);
  EXPECT_EQ(atlas.Page(0).dirty.width, 128) << "a new page is uploaded whole";
  atlas.ClearDirty(0);
  EXPECT_TRUE(atlas.Page(0).dirty.Empty());

  // With the page marked clean, the dirty rectangle must shrink to exactly this glyph, 6 by 8,
  // without any margin.
  const AtlasGlyph entry = atlas.Add(Key(2), b.view);
  const PixelRect dirty = atlas.Page(0).dirty;
  EXPECT_EQ(dirty.x, entry.rect.x);
  EXPECT_EQ(dirty.y, entry.rect.y);
  EXPECT_EQ(dirty.width, 6);
  EXPECT_EQ(dirty.height, 8);

  atlas.ClearDirty(0);
  atlas.Add(Key(2), b.view);
  EXPECT_TRUE(atlas.Page(0).dirty.Empty()) << "a glyph already present changes nothing";
}

TEST(GlyphAtlas, PacksWithoutOverlapAndStartsANewPageWhenFull) {
  // With 1 as the last argument, glyphs must keep one free pixel from the page's border and from
  // each other.
  GlyphAtlas atlas(64, 64, 1);
  std::vector<TestBitmap> bitmaps;
  std::vector<AtlasGlyph> entries;
  for (std::uint32_t g = 0; g < 40; ++g) {
    // Widths run from 10 to 12 and heights from 9 to 12. The first 36 glyphs alone cover 4158
    // pixels, more than the 4096 of a page.
    bitmaps.emplace_back(10 + static_cast<int>(g % 3), 9 + static_cast<int>(g % 4), static_cast<std::uint8_t>(g));
    entries.push_back(atlas.Add(Key(g), bitmaps.back().view));
  }
  ASSERT_GE(atlas.PageCount(), 2u) << "40 glyphs of about 11x10 do not fit one 64x64 page";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PixelRect& r = entries[i].rect;
    ASSERT_FALSE(r.Empty());
    EXPECT_GE(r.x, 1);
    EXPECT_GE(r.y, 1);
    EXPECT_LE(r.x + r.width, 63);
    EXPECT_LE(r.y + r.height, 63);
    for (std::size_t j = 0; j < i; ++j) {
      if (entries[j].page != entries[i].page) continue;
      // Grown by one pixel on each side, so a missing gap counts as an overlap: a glyph at x 1, 10
      // wide, grows to cover 0 to 11, and its right neighbour may start at 12.
      const PixelRect padded{entries[j].rect.x - 1, entries[j].rect.y - 1, entries[j].rect.width + 2,
                             entries[j].rect.height + 2};
      EXPECT_FALSE(Overlap(r, padded)) << "glyph " << i << " touches glyph " << j;
    }
  }
  // Earlier glyphs keep their pixels when later ones land on new pages.
  for (std::size_t i = 0; i < entries.size(); ++i) ExpectPixelsCopied(atlas, entries[i], bitmaps[i]);
  // The first page is used well before the second is started.
  int firstPageGlyphs = 0;
  for (const AtlasGlyph& e : entries) firstPageGlyphs += e.page == 0 ? 1 : 0;
  // Even a plain grid manages this: four cells of 12 pixels plus a gap take 52 of the 62 usable
  // pixels, in both directions.
  EXPECT_GE(firstPageGlyphs, 16);
}

TEST(GlyphAtlas, GlyphLargerThanAPageIsStoredEmptyWithAWarning) {
  testing::LogCatcher log;
  GlyphAtlas atlas(32, 32);
  const TestBitmap huge(40, 10, 0);
  const AtlasGlyph& entry = atlas.Add(Key(1), huge.view);
  EXPECT_TRUE(entry.rect.Empty());
  EXPECT_TRUE(log.Contains("does not fit"));
  // The size is refused before any page is opened, yet the caller still gets an entry, with an
  // empty rectangle.
  EXPECT_EQ(atlas.PageCount(), 0u);
}

TEST(GlyphAtlas, EmptyGlyphTakesNoSpace) {
  GlyphAtlas atlas(32, 32);
  const AtlasGlyph& space = atlas.Add(Key(3), GlyphBitmap{0, 0, 0, nullptr, 0, 0});
  EXPECT_TRUE(space.rect.Empty());
  EXPECT_EQ(atlas.PageCount(), 0u);
  EXPECT_NE(atlas.Find(Key(3)), nullptr) << "remembered, so it is not rasterized again";
}

TEST(GlyphAtlas, ClearDropsGlyphsAndBumpsTheRevision) {
  GlyphAtlas atlas(64, 64);
  const TestBitmap a(5, 5, 1);
  atlas.Add(Key(1), a.view);
  const std::uint32_t revision = atlas.Revision();
  atlas.Clear();
  EXPECT_EQ(atlas.GlyphCount(), 0u);
  EXPECT_EQ(atlas.PageCount(), 0u);
  // Entries and UVs taken before Clear no longer hold; the changed revision lets their holder
  // notice.
  EXPECT_NE(atlas.Revision(), revision);
  EXPECT_EQ(atlas.Find(Key(1)), nullptr);
}

TEST(GlyphAtlas, UvMatchesThePixelRectangle) {
  // The page is not square, so dividing by the wrong side would show.
  GlyphAtlas atlas(256, 128);
  const TestBitmap a(16, 8, 1);
  const AtlasGlyph entry = atlas.Add(Key(1), a.view);
  const RectF uv = atlas.Uv(entry);
  EXPECT_FLOAT_EQ(uv.x * 256, static_cast<float>(entry.rect.x));
  EXPECT_FLOAT_EQ(uv.y * 128, static_cast<float>(entry.rect.y));
  EXPECT_FLOAT_EQ(uv.width * 256, 16);
  EXPECT_FLOAT_EQ(uv.height * 128, 8);
}

TEST(GlyphAtlas, LayingOutTheSameTextAgainRasterizesNothingNew) {
  FontLibrary& fonts = testing::SharedFonts();
  GlyphAtlas atlas;
  TextLayouter layouter(fonts, atlas);
  TextStyle style;
  style.font = fonts.Find("Noto Sans");
  TextLayout layout;
  layouter.Layout("banana", style, {400, 100}, layout);
  const std::size_t glyphs = atlas.GlyphCount();
  EXPECT_EQ(glyphs, 3u) << "b, a, n";
  ASSERT_EQ(layout.quads.size(), 6u);
  // Every 'a' is drawn from the same place in the atlas.
  EXPECT_EQ(layout.quads[1].uv.x, layout.quads[3].uv.x);
  EXPECT_EQ(layout.quads[1].uv.y, layout.quads[5].uv.y);

  // Marked clean first, so any dirt found after the second layout must come from it.
  atlas.ClearDirty(0);
  layouter.Layout("banana", style, {400, 100}, layout);
  EXPECT_EQ(atlas.GlyphCount(), glyphs);
  EXPECT_TRUE(atlas.Page(0).dirty.Empty());

  style.pixelSize = 40;
  layouter.Layout("banana", style, {400, 100}, layout);
  // The three glyphs of the old size stay beside the three new ones.
  EXPECT_EQ(atlas.GlyphCount(), 2 * glyphs) << "a new size is rasterized anew";
}

}  // namespace
}  // namespace qm::text
