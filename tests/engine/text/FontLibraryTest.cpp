/*
 * Checks how family names, weights, style names and language tags lead to a font, and what that
 * font then gives: glyphs, metrics and bitmaps. Find, LoadFile and FallbackFor return a FontId,
 * which Get turns into the face; an id that is not Valid means there was nothing to give. Failed
 * or replaced lookups are also expected to leave a message, which a LogCatcher made beforehand
 * picks up. The expectations name Noto families, so the tests need those installed on the machine.
 */
#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TextTestSupport.h"
#include "engine/text/LanguageFonts.h"

namespace qm::text {
namespace {

using testing::LanguageSamples;
using testing::SharedFonts;

TEST(FontLibrary, EveryInterfaceLanguageHasItsTwoFontsInstalled) {
  FontLibrary& fonts = SharedFonts();
  for (const auto& sample : LanguageSamples()) {
    const LanguageFonts choice = DefaultFontsForLanguage(sample.tag);
    // Starts true, so the first check fails if Find never writes the flag.
    bool substituted = true;
    const FontId title = fonts.Find(choice.title.family, choice.title.weight, false, &substituted);
    EXPECT_FALSE(substituted) << sample.name << ": " << choice.title.family;
    const FontId body = fonts.Find(choice.body.family, choice.body.weight, false, &substituted);
    EXPECT_FALSE(substituted) << sample.name << ": " << choice.body.family;
    // Get is called with both ids below, so an invalid one ends the test here.
    ASSERT_TRUE(title.Valid() && body.Valid()) << sample.name;
    EXPECT_EQ(fonts.Get(title).Family(), choice.title.family) << sample.name;
    EXPECT_NE(title, body) << sample.name << ": titles and texts use different faces";
    EXPECT_GT(static_cast<int>(fonts.Get(title).Weight()), static_cast<int>(fonts.Get(body).Weight()))
        << sample.name << ": the title face is the heavier one";
  }
}

// Tags match in either case and with a hyphen or an underscore. Chinese depends on what follows
// the language: plain zh and zh-Hans-CN give the SC family, zh-TW the TC one. An unknown language
// such as xx falls back to Noto Sans.
TEST(FontLibrary, LanguageTagsPickTheirScriptsFamily) {
  struct Case {
    std::string_view tag;
    std::string_view family;
  };
  const Case cases[] = {{"en", "Noto Sans"},           {"ru-RU", "Noto Sans"},
                        {"vi", "Noto Sans"},           {"AR", "Noto Sans Arabic"},
                        {"ja_JP", "Noto Sans CJK JP"}, {"ko", "Noto Sans CJK KR"},
                        {"zh", "Noto Sans CJK SC"},    {"zh-Hans-CN", "Noto Sans CJK SC"},
                        {"zh-TW", "Noto Sans CJK TC"}, {"xx", "Noto Sans"}};
  for (const Case& c : cases) {
    const LanguageFonts choice = DefaultFontsForLanguage(c.tag);
    EXPECT_EQ(choice.title.family, c.family) << c.tag;
    EXPECT_EQ(choice.body.family, c.family) << c.tag;
    EXPECT_EQ(choice.title.weight, FontWeight::Bold) << c.tag;
    EXPECT_EQ(choice.body.weight, FontWeight::Regular) << c.tag;
  }
}

// An unknown word makes the parse return false, yet the words it does know still count: "Wobbly
// Bold" is not understood but comes out Bold. Case and hyphens make no difference, and an empty
// style is a valid Regular.
TEST(FontLibrary, StyleNamesReadAsWeightAndSlant) {
  struct Case {
    std::string_view style;
    FontWeight weight;
    bool italic;
    bool understood;
  };
  const Case cases[] = {
      {"Regular", FontWeight::Regular, false, true},      {"Bold", FontWeight::Bold, false, true},
      {"bold italic", FontWeight::Bold, true, true},      {"SemiBold", FontWeight::SemiBold, false, true},
      {"Black", FontWeight::Black, false, true},          {"Italic", FontWeight::Regular, true, true},
      {"Extra-Bold", FontWeight::ExtraBold, false, true}, {"", FontWeight::Regular, false, true},
      {"Wobbly Bold", FontWeight::Bold, false, false},
  };
  for (const Case& c : cases) {
    FontWeight weight{};
    // Starts true, so a parse that leaves the slant untouched fails on the upright styles.
    bool italic = true;
    EXPECT_EQ(ParseFontStyle(c.style, weight, italic), c.understood) << c.style;
    EXPECT_EQ(weight, c.weight) << c.style;
    EXPECT_EQ(italic, c.italic) << c.style;
  }
}

TEST(FontLibrary, FindByStyleNameGivesTheInstalledStyle) {
  FontLibrary& fonts = SharedFonts();
  const FontId bold = fonts.Find("Noto Sans", std::string_view("Bold"));
  EXPECT_EQ(bold, fonts.Find("Noto Sans", FontWeight::Bold));
  EXPECT_EQ(fonts.Get(bold).StyleName(), "Bold");
  const FontId boldItalic = fonts.Find("Noto Sans", std::string_view("Bold Italic"));
  EXPECT_TRUE(fonts.Get(boldItalic).Italic());
  EXPECT_EQ(fonts.Get(boldItalic).Weight(), FontWeight::Bold);
  testing::LogCatcher log;
  // An unknown style gives the same face as a lookup by family alone, with the style named in the
  // log.
  EXPECT_EQ(fonts.Find("Noto Sans", std::string_view("Wobbly")), fonts.Find("Noto Sans"));
  EXPECT_TRUE(log.Contains("'Wobbly'"));
}

TEST(FontLibrary, RepeatedLookupsShareOneFace) {
  FontLibrary& fonts = SharedFonts();
  const FontId a = fonts.Find("Noto Sans", FontWeight::Bold);
  // Family names match without regard to case.
  const FontId b = fonts.Find("noto sans", FontWeight::Bold);
  EXPECT_EQ(a, b);
  // Counted after both lookups, so the LoadFile below must find the face already there instead of
  // adding one. The face index goes along with the path because one font file can hold several
  // faces.
  const std::size_t count = fonts.FontCount();
  EXPECT_EQ(fonts.LoadFile(fonts.Get(a).FilePath(), fonts.Get(a).FaceIndex()), a) << "same file, same face";
  EXPECT_EQ(fonts.FontCount(), count);
}

TEST(FontLibrary, MissingFamilyIsLoggedAndReplaced) {
  testing::LogCatcher log;
  FontLibrary fonts;
  bool substituted = false;
  const FontId id = fonts.Find("Quillmarsh Nonexistent Sans", FontWeight::Bold, false, &substituted);
  ASSERT_TRUE(id.Valid());
  EXPECT_TRUE(substituted);
  EXPECT_NE(fonts.Get(id).Family(), "Quillmarsh Nonexistent Sans");
  EXPECT_TRUE(log.Contains("'Quillmarsh Nonexistent Sans' is not installed"));

  // The replacement draws text like any other font.
  GlyphAtlas atlas;
  TextLayouter layouter(fonts, atlas);
  TextStyle style;
  style.font = id;
  TextLayout layout;
  layouter.Layout("Play again", style, {300, 50}, layout);
  EXPECT_EQ(layout.missingGlyphs, 0);
  // Ten characters but nine quads: the space draws nothing.
  EXPECT_EQ(layout.quads.size(), 9u);
}

// A generic name stands for whatever suits it, so the font found is not flagged as a substitute
// and nothing at all is logged.
TEST(FontLibrary, GenericFamilyNamesAreNotReportedAsMissing) {
  testing::LogCatcher log;
  FontLibrary& fonts = SharedFonts();
  bool substituted = true;
  EXPECT_TRUE(fonts.Find("sans-serif", FontWeight::Regular, false, &substituted).Valid());
  EXPECT_FALSE(substituted);
  EXPECT_TRUE(log.Lines().empty());
}

// Two ways to fail, a path with no file and a file whose bytes are no font; both give an invalid
// id and a message with the path.
TEST(FontLibrary, UnreadableFontFileIsAWarningNotACrash) {
  testing::LogCatcher log;
  FontLibrary& fonts = SharedFonts();
  EXPECT_FALSE(fonts.LoadFile("/nonexistent/font.ttf").Valid());
  EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
  const std::string notAFont = ::testing::TempDir() + "/qm_not_a_font.ttf";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadFile opens the file.
  std::ofstream(notAFont) << "this is not a font";
  EXPECT_FALSE(fonts.LoadFile(notAFont).Valid());
  EXPECT_TRUE(log.Contains("qm_not_a_font.ttf"));
  std::remove(notAFont.c_str());
}

TEST(FontLibrary, CharacterMissingInTheFontComesFromAnotherInstalledFont) {
  FontLibrary& fonts = SharedFonts();
  const FontId latin = fonts.Find("Noto Sans");
  // If the Latin font had this character itself, the fallback below would prove nothing.
  ASSERT_FALSE(fonts.Get(latin).HasGlyph(U'日'));
  const FontId fallback = fonts.FallbackFor(latin, U'日');
  ASSERT_TRUE(fallback.Valid());
  EXPECT_NE(fallback, latin);
  EXPECT_TRUE(fonts.Get(fallback).HasGlyph(U'日'));
  EXPECT_EQ(fonts.FallbackFor(latin, U'日'), fallback) << "cached";
}

TEST(FontLibrary, CharacterNoFontHasGivesNoFallback) {
  testing::LogCatcher log;
  FontLibrary& fonts = SharedFonts();
  const FontId latin = fonts.Find("Noto Sans");
  // A private-use code point, to which Unicode assigns no character, so ordinary fonts lack it.
  EXPECT_FALSE(fonts.FallbackFor(latin, 0x10FFFD).Valid());
  EXPECT_TRUE(log.Contains("U+10FFFD"));
}

TEST(FontLibrary, RasterizesAGlyphAtThePixelSize) {
  FontLibrary& fonts = SharedFonts();
  const FontId id = fonts.Find("Noto Sans");
  const std::uint32_t glyph = fonts.Get(id).GlyphIndex(U'H');
  ASSERT_NE(glyph, 0u);
  GlyphBitmap small, large;
  ASSERT_TRUE(fonts.Rasterize(id, glyph, 20, small));
  const int smallHeight = small.height;
  ASSERT_TRUE(fonts.Rasterize(id, glyph, 40, large));
  // A capital H is about 0.71 em tall in Noto Sans and sits on the baseline.
  EXPECT_NEAR(smallHeight, 14, 2);
  // 0.71 of 40 pixels is 28.4, and of 20 pixels 14.2; the tolerance of 2 leaves room for rounding
  // and soft edges.
  EXPECT_NEAR(large.height, 29, 2);
  // The bearing is the height of the bitmap's top above the baseline, so it equals the bitmap's
  // height for a letter that stands on the line.
  EXPECT_NEAR(large.bearingY, large.height, 1);
  int ink = 0;
  for (int y = 0; y < large.height; ++y) {
    // Rows lie pitch bytes apart, which need not equal the width. Only pixels more than half
    // covered count as ink.
    for (int x = 0; x < large.width; ++x) ink += large.pixels[y * large.pitch + x] > 128 ? 1 : 0;
  }
  EXPECT_GT(ink, 100);
}

TEST(FontLibrary, MetricsScaleWithThePixelSize) {
  FontLibrary& fonts = SharedFonts();
  const Font& font = fonts.Get(fonts.Find("Noto Sans"));
  const FontMetrics at10 = font.Metrics(10), at30 = font.Metrics(30);
  EXPECT_GT(at10.ascent, 0);
  // The descent is a positive distance below the baseline, not a negative coordinate.
  EXPECT_GT(at10.descent, 0);
  // Metrics must stay fractional: a height of 13.6 rounded to 14 would triple to 42, while 40.8
  // rounds to 41.
  EXPECT_NEAR(at30.LineHeight(), 3 * at10.LineHeight(), 0.01);
  EXPECT_GT(at30.LineHeight(), 30) << "a line is taller than the em";
}

}  // namespace
}  // namespace qm::text
