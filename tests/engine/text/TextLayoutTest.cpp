/*
 * Lays out short strings with real Noto fonts and checks the lines and glyph quads that come back.
 * Each test builds a TextStyle, hands it to the layouter with a box size and reads the resulting
 * TextLayout, where every line names a range in one flat list of quads. A quad carries the byte
 * offset of its source text, which lets the tests tell which letter was drawn where, even after
 * right-to-left reordering or between rich text tags. The font library is shared by the whole test
 * binary, while the glyph atlas and layout start fresh in each test.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TextTestSupport.h"
#include "engine/text/LanguageFonts.h"
#include "engine/text/Utf8.h"

namespace qm::text {
namespace {

using testing::LanguageSamples;
using testing::SharedFonts;

// GoogleTest builds a new fixture object for each test, so quads and atlas glyphs cannot leak from
// one test into the next. Only the font library behind the reference outlives a test.
class TextLayoutTest : public ::testing::Test {
 protected:
  // The baseline and height checks compare against Metrics(20), so they depend on the default of
  // 20 pixels here. Changing the default means changing those checks too.
  TextStyle Style(std::string_view family, FontWeight weight = FontWeight::Regular, int pixelSize = 20) {
    TextStyle style;
    style.font = fonts.Find(family, weight);
    style.pixelSize = pixelSize;
    return style;
  }

  float MeasureWidth(std::string_view text, const TextStyle& style) {
    TextLayout measured;
    // Callers take the result as the width of the whole text on one line, so the zero box must not
    // make it wrap. WrapsAtTheLastSpaceThatFits, for one, expects "alpha beta" measured this way
    // to equal a wrapped line holding both words.
    layouter.Measure(text, style, {0, 0}, measured);
    return measured.width;
  }

  // The code point a quad draws (the first of its cluster), read back from the source string.
  static char32_t CharOf(std::string_view source, const GlyphQuad& quad) {
    std::size_t length = 0;
    return DecodeUtf8(source, quad.sourceOffset, length);
  }

  // Quads of one line, in the order they are drawn.
  std::vector<GlyphQuad> QuadsOfLine(std::size_t line) const {
    // The line must exist, as the index is not checked. The quads are copied out, so the result
    // stays valid after the next Layout call changes the layout.
    const TextLine& l = layout.lines[line];
    return {layout.quads.begin() + l.firstQuad, layout.quads.begin() + l.firstQuad + l.quadCount};
  }

  FontLibrary& fonts = SharedFonts();
  GlyphAtlas atlas;
  // Built from the library and the atlas, so it has to stay below them: members are initialised in
  // the order they are declared.
  TextLayouter layouter{fonts, atlas};
  // Several tests pass this to Layout more than once. Their quad counts hold only if each call
  // replaces the earlier result instead of adding to it.
  TextLayout layout;
};

// --- scripts -------------------------------------------------------------------------------------

TEST_F(TextLayoutTest, ArabicLettersTakeTheirJoinedFormsRightToLeft) {
  const TextStyle style = Style("Noto Sans Arabic");
  const char32_t beh = 0x0628;
  // Looked up straight from the code point, without shaping, to have a reference for the unjoined
  // form.
  const std::uint32_t isolated = fonts.Get(style.font).GlyphIndex(beh);

  layouter.Layout("ب", style, {300, 100}, layout);
  ASSERT_EQ(layout.quads.size(), 1u);
  EXPECT_EQ(layout.quads[0].glyph, isolated);

  layouter.Layout("ببب", style, {300, 100}, layout);  // initial, medial, final beh
  ASSERT_EQ(layout.quads.size(), 3u);
  EXPECT_EQ(layout.missingGlyphs, 0);
  // Drawn left to right, so the first letter written (source offset 0) is the rightmost.
  EXPECT_EQ(layout.quads[0].sourceOffset, 4u);
  // U+0628 takes two bytes in UTF-8, so the letters start at bytes 0, 2 and 4, and the offsets run
  // backwards across the drawn quads.
  EXPECT_EQ(layout.quads[1].sourceOffset, 2u);
  EXPECT_EQ(layout.quads[2].sourceOffset, 0u);
  EXPECT_LT(layout.quads[0].screen.x, layout.quads[1].screen.x);
  EXPECT_LT(layout.quads[1].screen.x, layout.quads[2].screen.x);
  // Quads are in visual order, so the initial form is read from the last quad and the final form
  // from the first.
  const std::uint32_t initial = layout.quads[2].glyph, medial = layout.quads[1].glyph, final = layout.quads[0].glyph;
  EXPECT_NE(initial, isolated);
  EXPECT_NE(medial, isolated);
  EXPECT_NE(final, isolated);
  EXPECT_NE(initial, final);
}

// The sentence starts with a Latin letter, so the line as a whole runs left to right and only the
// Arabic part is reversed. The number follows the Arabic words in the text and therefore lands to
// their left, while the closing "!" goes back to the direction of the line.
TEST_F(TextLayoutTest, ArabicInsideALatinSentenceReadsRightToLeftWithItsNumber) {
  const std::string text = "Score: مرحبا بالعالم 300!";
  const TextStyle style = Style("Noto Sans");
  layouter.Layout(text, style, {600, 100}, layout);
  EXPECT_EQ(layout.missingGlyphs, 0);
  // std::string::find returns byte positions, the same unit as sourceOffset, so the two can be
  // compared directly.
  const std::size_t firstWord = text.find("مرحبا"), secondWord = text.find("بالعالم"), number = text.find("300");
  // Each extreme starts far outside the box, so the first matching quad always replaces it.
  float firstWordLeft = 1e9f, secondWordRight = -1e9f, numberRight = -1e9f, scoreRight = -1e9f;
  float exclamationLeft = 0;
  for (const GlyphQuad& q : layout.quads) {
    // "Score:" covers bytes 0 to 5. The space after it, at byte 6, is left out.
    if (q.sourceOffset < 6) scoreRight = std::max(scoreRight, q.screen.x + q.screen.width);
    // The byte before the second word is the space between the words, hence the - 1 that keeps it
    // out of the first word's range.
    if (q.sourceOffset >= firstWord && q.sourceOffset < secondWord - 1)
      firstWordLeft = std::min(firstWordLeft, q.screen.x);
    if (q.sourceOffset >= secondWord && q.sourceOffset < number - 1) {
      secondWordRight = std::max(secondWordRight, q.screen.x + q.screen.width);
    }
    if (q.sourceOffset >= number && q.sourceOffset < number + 3)
      numberRight = std::max(numberRight, q.screen.x + q.screen.width);
    if (CharOf(text, q) == U'!') exclamationLeft = q.screen.x;
  }
  // Visual order: "Score:" | 300 | second word | first word | "!"
  EXPECT_LT(scoreRight, numberRight);
  EXPECT_LT(numberRight, secondWordRight);
  EXPECT_LT(secondWordRight, firstWordLeft + 1);
  EXPECT_GT(exclamationLeft, firstWordLeft);
  // The digits themselves still read left to right.
  std::vector<float> digitX;
  for (const GlyphQuad& q : layout.quads) {
    if (q.sourceOffset >= number && q.sourceOffset < number + 3) digitX.push_back(q.screen.x);
  }
  // Each digit must have a quad of its own before the order of their positions means anything.
  ASSERT_EQ(digitX.size(), 3u);
  EXPECT_TRUE(std::is_sorted(digitX.begin(), digitX.end()));
}

// Each language is laid out twice, in its title font and in its body font, and the trace names the
// language, family and weight of a failing round.
TEST_F(TextLayoutTest, EveryLanguageSampleDrawsWithoutMissingGlyphsInBothFonts) {
  for (const auto& sample : LanguageSamples()) {
    const LanguageFonts choice = DefaultFontsForLanguage(sample.tag);
    for (const FontChoice& font : {choice.title, choice.body}) {
      SCOPED_TRACE(std::string(sample.name) + " in " + std::string(font.family) + " " +
                   std::to_string(static_cast<int>(font.weight)));
      TextStyle style = Style(font.family, font.weight, 24);
      style.language = sample.tag;
      layouter.Layout(sample.sentence, style, {300, 400}, layout);
      // A zero count alone would also pass if another font had filled the gaps, so the loop below
      // compares the font of every quad with the requested one.
      EXPECT_EQ(layout.missingGlyphs, 0);
      EXPECT_GE(layout.quads.size(), 15u);
      // The shortest sample is the Chinese one with 19 characters. At 24 pixels and about one em
      // each it is roughly 456 pixels wide, so even this one needs a second line.
      EXPECT_GE(layout.lines.size(), 2u) << "wider than 300 px, so it wraps";
      for (const GlyphQuad& q : layout.quads) {
        EXPECT_NE(q.glyph, 0u) << "missing glyph for source byte " << q.sourceOffset;
        // The language's own font draws its whole sentence.
        EXPECT_EQ(q.font, style.font) << "fallback used for source byte " << q.sourceOffset << " ("
                                      << fonts.Get(q.font).Family() << ")";
      }
      for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 300.0f);
    }
  }
}

// Text typed with separate combining marks must look exactly like text typed with ready-made
// letters, in glyphs as well as positions.
TEST_F(TextLayoutTest, VietnameseMarksComposeOrStackOnTheirLetter) {
  const TextStyle style = Style("Noto Sans", FontWeight::Regular, 32);
  TextLayout precomposed;
  layouter.Layout("Tiếng Việt", style, {400, 100}, precomposed);
  // Here ế is spelled e, circumflex, acute, and ệ is spelled e, dot below, circumflex.
  layouter.Layout("Tie\u0302\u0301ng Vie\u0323\u0302t", style, {400, 100}, layout);
  EXPECT_EQ(layout.missingGlyphs, 0);
  // Equal counts mean the separate marks take no more quads than the precomposed spelling. The
  // loop below also needs this, since it indexes both lists together.
  ASSERT_EQ(layout.quads.size(), precomposed.quads.size());
  for (std::size_t i = 0; i < layout.quads.size(); ++i) {
    EXPECT_EQ(layout.quads[i].glyph, precomposed.quads[i].glyph) << i;
    EXPECT_EQ(layout.quads[i].screen.x, precomposed.quads[i].screen.x) << i;
  }

  // No precomposed letter exists for q with an acute: the mark is placed above the q.
  layouter.Layout("q\u0301", style, {400, 100}, layout);
  ASSERT_EQ(layout.quads.size(), 2u);
  const RectF base = layout.quads[0].screen, mark = layout.quads[1].screen;
  // Screen y grows downwards, so the bottom of the mark has to be at or near the top of the
  // letter, with two pixels of tolerance. The next two checks together require that mark and
  // letter overlap horizontally.
  EXPECT_LT(mark.y + mark.height, base.y + 2) << "mark sits above the letter";
  EXPECT_GT(mark.x + mark.width, base.x);
  EXPECT_LT(mark.x, base.x + base.width);
}

TEST_F(TextLayoutTest, CharactersMissingInTheStyleFontComeFromFallbackFonts) {
  const std::string text = "Hi 日本 한국 Привет";
  layouter.Layout(text, Style("Noto Sans"), {600, 100}, layout);
  EXPECT_EQ(layout.missingGlyphs, 0);
  for (const GlyphQuad& q : layout.quads) {
    const char32_t cp = CharOf(text, q);
    // The font is recorded per quad, so one line can mix fonts. Whichever font was picked must
    // really contain the character.
    EXPECT_TRUE(fonts.Get(q.font).HasGlyph(cp));
    if (cp == U'日' || cp == U'한') {
      EXPECT_NE(fonts.Get(q.font).Family(), "Noto Sans");
    }
    // The Cyrillic letter shows that fallback goes by missing characters and not by script: Noto
    // Sans has it, so it stays in the style's font although it follows Korean text.
    if (cp == U'H' || cp == U'П') {
      EXPECT_EQ(fonts.Get(q.font).Family(), "Noto Sans");
    }
  }
}

TEST_F(TextLayoutTest, CharacterNoFontHasIsCountedAndDrawnAsTheMissingBox) {
  testing::LogCatcher log;
  // U+10FFFD is a private use code point at the very end of the Unicode range. It still takes a
  // place between its neighbours, which makes three quads, and glyph 0 is the font's box for
  // missing characters.
  layouter.Layout("a\U0010FFFDb", Style("Noto Sans"), {300, 100}, layout);
  EXPECT_EQ(layout.missingGlyphs, 1);
  ASSERT_EQ(layout.quads.size(), 3u);
  EXPECT_EQ(layout.quads[1].glyph, 0u);
}

TEST_F(TextLayoutTest, MalformedUtf8DrawsAReplacementAndKeepsTheRest) {
  // 0xFF never occurs in UTF-8, and 0xC3 starts a two-byte sequence that "z" cannot complete. Each
  // bad byte becomes one replacement, so the quads sit at offsets 0, 1, 2 and 3. The letter after
  // \xC3 must not be a hex digit, or the compiler would read it as part of the escape.
  const std::string text = "a\xFF\xC3z";
  layouter.Layout(text, Style("Noto Sans"), {300, 100}, layout);
  ASSERT_EQ(layout.quads.size(), 4u);
  EXPECT_EQ(layout.quads[0].sourceOffset, 0u);
  EXPECT_EQ(layout.quads[3].sourceOffset, 3u);
  EXPECT_EQ(layout.quads[1].glyph, layout.quads[2].glyph) << "both bad bytes show U+FFFD";
}

// --- lines -----------------------------------------------------------------------------------

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
  const TextStyle style = Style("Noto Sans");
  const float twoWords = MeasureWidth("alpha beta", style);
  const std::string text = "alpha beta gamma delta";
  // Two pixels more than the first two words need: "alpha beta" fits, but there is no room for
  // "gamma".
  layouter.Layout(text, style, {twoWords + 2, 200}, layout);
  ASSERT_GE(layout.lines.size(), 2u);
  const auto first = QuadsOfLine(0), second = QuadsOfLine(1);
  // Spaces produce no quads, so the line has 5 + 4 = 9. The last letter of "beta" is at byte 9,
  // the space at the break is byte 10 and "gamma" starts at byte 11.
  ASSERT_EQ(first.size(), 9u);  // alphabeta
  EXPECT_EQ(first.back().sourceOffset, 9u);
  EXPECT_EQ(second.front().sourceOffset, 11u);
  EXPECT_FLOAT_EQ(layout.lines[0].width, twoWords) << "the space at the break takes no room";
  EXPECT_EQ(layout.lines[1].left, 0) << "the next line starts at the left edge again";
  EXPECT_LT(second.front().screen.x, first.back().screen.x);
  EXPECT_GT(layout.lines[1].baseline, layout.lines[0].baseline);
  EXPECT_TRUE(layout.fits);
}

TEST_F(TextLayoutTest, WordWiderThanTheBoxBreaksInsideTheWord) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz";
  layouter.Layout(text, Style("Noto Sans"), {100, 400}, layout);
  EXPECT_GE(layout.lines.size(), 3u);
  ASSERT_EQ(layout.quads.size(), 26u) << "no letter lost";
  // Every letter is one byte, so offset and index agree as long as no letter is dropped, repeated
  // or moved at a break.
  for (std::size_t i = 0; i < layout.quads.size(); ++i) EXPECT_EQ(layout.quads[i].sourceOffset, i);
  for (const TextLine& line : layout.lines) {
    EXPECT_LE(line.width, 100.0f);
    // An overlong word must not leave an empty line in front of it.
    EXPECT_GT(line.quadCount, 0u);
  }
}

TEST_F(TextLayoutTest, WrappingOffKeepsOneLineThatDoesNotFit) {
  TextStyle style = Style("Noto Sans");
  style.wrap = false;
  // The box is tall enough for one line, so it is the width that makes the text not fit.
  layouter.Layout("alpha beta gamma delta", style, {60, 200}, layout);
  EXPECT_EQ(layout.lines.size(), 1u);
  EXPECT_GT(layout.width, 60.0f);
  EXPECT_FALSE(layout.fits);
}

TEST_F(TextLayoutTest, ExplicitLineBreaksAreKeptWithOrWithoutWrapping) {
  for (const bool wrap : {true, false}) {
    TextStyle style = Style("Noto Sans");
    style.wrap = wrap;
    // "\r\n" counts as a single break and the "\n" after it ends an empty line, giving "one",
    // "two", "" and "three". The break characters draw nothing, which leaves 3 + 3 + 0 + 5 = 11
    // quads.
    layouter.Layout("one\ntwo\r\n\nthree", style, {400, 400}, layout);
    ASSERT_EQ(layout.lines.size(), 4u) << "wrap " << wrap;
    EXPECT_EQ(layout.lines[2].quadCount, 0u) << "empty line";
    const float step = layout.lines[1].baseline - layout.lines[0].baseline;
    EXPECT_NEAR(step, fonts.Get(style.font).Metrics(20).LineHeight(), 0.01);
    // The empty line takes the same height as a line with text.
    EXPECT_NEAR(layout.lines[3].baseline - layout.lines[2].baseline, step, 0.01);
    EXPECT_EQ(layout.quads.size(), 11u);
  }
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
  TextStyle style = Style("Noto Sans");
  layouter.Layout("a\nb", style, {100, 100}, layout);
  // Taken at the style's default spacing, so the factor below is relative to that default.
  const float single = layout.lines[1].baseline - layout.lines[0].baseline;
  style.lineSpacing = 1.5f;
  layouter.Layout("a\nb", style, {100, 100}, layout);
  EXPECT_NEAR(layout.lines[1].baseline - layout.lines[0].baseline, 1.5f * single, 0.01);
}

TEST_F(TextLayoutTest, ChineseAndJapaneseWrapBetweenCharactersButNotBeforeClosingPunctuation) {
  for (const std::string_view family : {"Noto Sans CJK JP", "Noto Sans CJK SC"}) {
    SCOPED_TRACE(family);
    const TextStyle style = Style(family, FontWeight::Regular, 20);
    const std::string text = "あいう。えおかきくけこ、さしすせそ！";
    const float threeChars = MeasureWidth("あいう", style);
    // The extra pixel lets three characters fit despite rounding, while a fourth full-width one is
    // still far too wide.
    layouter.Layout(text, style, {threeChars + 1, 400}, layout);
    // Eighteen characters at three a line need at least six lines. Moving a character down to keep
    // its punctuation company can only add more.
    EXPECT_GE(layout.lines.size(), 6u);
    std::size_t quads = 0;
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
      const auto line = QuadsOfLine(l);
      // Has to stop the test, because front() on an empty vector is undefined.
      ASSERT_FALSE(line.empty());
      quads += line.size();
      const char32_t first = CharOf(text, line.front());
      EXPECT_NE(first, U'。') << "line " << l;
      EXPECT_NE(first, U'、') << "line " << l;
      EXPECT_NE(first, U'！') << "line " << l;
      EXPECT_LE(layout.lines[l].width, threeChars + 1);
    }
    // The characters of all lines add up to the full text, so none was lost at a break.
    EXPECT_EQ(quads, 18u);
    // "う" moves down with "。" instead of leaving the full stop at the start of line 2.
    EXPECT_EQ(CharOf(text, QuadsOfLine(1).front()), U'う');
  }
}

TEST_F(TextLayoutTest, KoreanWrapsAtSpacesBetweenWords) {
  const TextStyle style = Style("Noto Sans CJK KR", FontWeight::Regular, 20);
  const std::string text = "코인을 모으고 기차를 피해서 최고 점수를 경신하세요";
  layouter.Layout(text, style, {130, 400}, layout);
  EXPECT_GE(layout.lines.size(), 3u);
  for (std::size_t l = 1; l < layout.lines.size(); ++l) {
    const GlyphQuad first = QuadsOfLine(l).front();
    EXPECT_EQ(text[first.sourceOffset - 1], ' ') << "line " << l << " starts inside a word";
  }
}

// --- placement -------------------------------------------------------------------------------

TEST_F(TextLayoutTest, HorizontalAndVerticalAlignmentPlaceTheBlockInTheBox) {
  struct Case {
    HorizontalAlign horizontal;
    VerticalAlign vertical;
  };
  // Six of the nine combinations are enough for each horizontal and each vertical value to appear
  // twice, each time with a different partner.
  const Case cases[] = {
      {HorizontalAlign::Left, VerticalAlign::Top},     {HorizontalAlign::Center, VerticalAlign::Middle},
      {HorizontalAlign::Right, VerticalAlign::Bottom}, {HorizontalAlign::Center, VerticalAlign::Top},
      {HorizontalAlign::Right, VerticalAlign::Middle}, {HorizontalAlign::Left, VerticalAlign::Bottom}};
  const BoxSize box{300, 200};
  TextStyle style = Style("Noto Sans");
  const FontMetrics metrics = fonts.Get(style.font).Metrics(20);
  const float wide = MeasureWidth("a longer line", style), narrow = MeasureWidth("Hi", style);
  for (const Case& c : cases) {
    // Shows the case as two digits, the horizontal value first and the vertical value second.
    SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
    style.horizontal = c.horizontal;
    style.vertical = c.vertical;
    layouter.Layout("Hi\na longer line", style, box, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    const float widths[] = {narrow, wide};
    for (std::size_t l = 0; l < 2; ++l) {
      const float expectedLeft = c.horizontal == HorizontalAlign::Left     ? 0.0f
                                 : c.horizontal == HorizontalAlign::Center ? std::round((box.width - widths[l]) / 2)
                                                                           : std::round(box.width - widths[l]);
      EXPECT_FLOAT_EQ(layout.lines[l].left, expectedLeft) << "line " << l;
    }
    // Vertically the two lines move as one block, placed by the height of the whole layout.
    const float top = c.vertical == VerticalAlign::Top      ? 0.0f
                      : c.vertical == VerticalAlign::Middle ? std::round((box.height - layout.height) / 2)
                                                            : std::round(box.height - layout.height);
    EXPECT_FLOAT_EQ(layout.lines[0].baseline, top + metrics.ascent);
    // Two lines measure one ascent above the first baseline, one line step between the baselines
    // and one descent below the second.
    EXPECT_NEAR(layout.height, metrics.ascent + metrics.LineHeight() + metrics.descent, 0.01);
    // Glyphs move with their line: the H keeps its bearing from the line's left edge.
    EXPECT_NEAR(layout.quads[0].screen.x - layout.lines[0].left, 1.5f, 1.5f);
    EXPECT_GE(layout.quads[0].screen.y, top);
  }
}

TEST_F(TextLayoutTest, BestFitShrinksToTheLargestSizeThatFits) {
  TextStyle style = Style("Noto Sans", FontWeight::Bold, 40);
  const std::string text = "Collect all the coins";
  const BoxSize box{120, 50};
  // The style's size is the upper limit and 8 the lower one. The chosen size is both returned and
  // stored in the layout.
  const int size = layouter.LayoutBestFit(text, style, box, 8, layout);
  EXPECT_LT(size, 40);
  EXPECT_GE(size, 8);
  EXPECT_EQ(layout.pixelSize, size);
  EXPECT_TRUE(layout.fits);
  EXPECT_FALSE(layout.quads.empty());
  TextLayout bigger;
  style.pixelSize = size + 1;
  // Fitting alone would also be true of a needlessly small size. Measuring one pixel larger proves
  // that the result is the largest that fits.
  layouter.Measure(text, style, box, bigger);
  EXPECT_FALSE(bigger.fits) << "one pixel larger would not fit";

  style.pixelSize = 20;
  EXPECT_EQ(layouter.LayoutBestFit("OK", style, box, 8, layout), 20) << "text that fits keeps its size";

  style.pixelSize = 40;
  // Even 8 pixels is too big for this box, so the minimum is used and fits reports the overflow.
  EXPECT_EQ(layouter.LayoutBestFit(text, style, {4, 4}, 8, layout), 8);
  EXPECT_FALSE(layout.fits);
}

TEST_F(TextLayoutTest, MeasureGivesTheLayoutSizeWithoutTouchingTheAtlas) {
  const TextStyle style = Style("Noto Sans");
  TextLayout measured;
  layouter.Measure("Measure me please", style, {100, 100}, measured);
  // Has to be checked before the Layout call below, which needs the glyphs for drawing. It relies
  // on the fixture's atlas starting empty.
  EXPECT_EQ(atlas.GlyphCount(), 0u);
  EXPECT_TRUE(measured.quads.empty());
  layouter.Layout("Measure me please", style, {100, 100}, layout);
  EXPECT_FLOAT_EQ(measured.width, layout.width);
  EXPECT_FLOAT_EQ(measured.height, layout.height);
  EXPECT_EQ(measured.lines.size(), layout.lines.size());
}

// --- rich text in layout ---------------------------------------------------------------------------

TEST_F(TextLayoutTest, GlyphsTakeTheColorOfTheirRichTextRun) {
  TextStyle style = Style("Noto Sans");
  style.color = {0, 200, 0, 255};
  const std::string text = "<color=red>A</color>B<color=#0000FF80>C</color>";
  layouter.Layout(text, style, {300, 100}, layout);
  ASSERT_EQ(layout.quads.size(), 3u);
  EXPECT_EQ(layout.quads[0].color, (TextColor{255, 0, 0, 255}));
  // "B" is outside both tags and takes the style's colour.
  EXPECT_EQ(layout.quads[1].color, (TextColor{0, 200, 0, 255}));
  // The last two hex digits are the alpha: 0x80 is 128.
  EXPECT_EQ(layout.quads[2].color, (TextColor{0, 0, 255, 128}));
  EXPECT_EQ(CharOf(text, layout.quads[2]), U'C') << "source offsets point into the marked-up text";

  style.richText = false;
  // "<", "b", ">" and "x" are each drawn, which gives the four quads.
  layouter.Layout("<b>x", style, {300, 100}, layout);
  EXPECT_EQ(layout.quads.size(), 4u) << "tags are plain text when rich text is off";
}

TEST_F(TextLayoutTest, ColorChangeInsideAnArabicWordKeepsTheLettersJoined) {
  const TextStyle style = Style("Noto Sans Arabic");
  TextLayout plain;
  layouter.Layout("ببب", style, {300, 100}, plain);
  layouter.Layout("ب<color=red>ب</color>ب", style, {300, 100}, layout);
  ASSERT_EQ(layout.quads.size(), plain.quads.size());
  // A colour tag splits the word into runs, but the letter forms must still be chosen across the
  // whole word. Shaping each run alone would give isolated letters here.
  for (std::size_t i = 0; i < plain.quads.size(); ++i) EXPECT_EQ(layout.quads[i].glyph, plain.quads[i].glyph);
  // The middle letter has index 1 in both reading and drawing order, so the check does not depend
  // on direction.
  EXPECT_EQ(layout.quads[1].color, (TextColor{255, 0, 0, 255}));
}

TEST_F(TextLayoutTest, BoldAndSizeTagsChangeFaceAndSize) {
  const TextStyle style = Style("Noto Sans");
  layouter.Layout("<b>H</b>H<size=40>H</size>", style, {300, 100}, layout);
  ASSERT_EQ(layout.quads.size(), 3u);
  EXPECT_EQ(fonts.Get(layout.quads[0].font).Weight(), FontWeight::Bold);
  EXPECT_EQ(fonts.Get(layout.quads[1].font).Weight(), FontWeight::Regular);
  // The tag gives the size in pixels, 40 against the style's 20, so the letter is twice as tall.
  // Two pixels of tolerance cover rounding in the glyph images.
  EXPECT_NEAR(layout.quads[2].screen.height, 2 * layout.quads[1].screen.height, 2);
  // The tallest run decides the ascent of the line, so the small letters move down with it.
  EXPECT_NEAR(layout.lines[0].baseline, fonts.Get(style.font).Metrics(40).ascent, 0.01) << "the line makes room";
  // All three stand on one baseline.
  for (const GlyphQuad& q : layout.quads) EXPECT_NEAR(q.screen.y + q.screen.height, layout.lines[0].baseline, 1);
}

TEST_F(TextLayoutTest, InvalidFontOrSizeDrawsNothingAndWarns) {
  TextStyle noFont;
  TextStyle zeroSize = Style("Noto Sans");
  zeroSize.pixelSize = 0;
  TextStyle hugeSize = Style("Noto Sans");
  hugeSize.pixelSize = 70000;
  for (const TextStyle& style : {noFont, zeroSize, hugeSize}) {
    // A new catcher for each style, so a warning from an earlier round cannot satisfy the check at
    // the end of this one.
    testing::LogCatcher log;
    layouter.Layout("text", style, {100, 100}, layout);
    EXPECT_TRUE(layout.quads.empty());
    EXPECT_FALSE(layout.fits);
    EXPECT_FALSE(log.Lines().empty());
  }
}

TEST_F(TextLayoutTest, EmptyTextIsOneEmptyLine) {
  layouter.Layout("", Style("Noto Sans"), {100, 100}, layout);
  EXPECT_TRUE(layout.quads.empty());
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.width, 0);
  // Empty text keeps the height of one line, which is more than the pixel size of 20.
  EXPECT_GT(layout.height, 20);
}

}  // namespace
}  // namespace qm::text
