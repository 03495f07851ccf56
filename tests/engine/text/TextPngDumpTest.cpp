// Writes laid-out samples as PNG files for a person to look at. Runs only when QM_TEXT_PNG_DIR
// names a folder:  QM_TEXT_PNG_DIR=/tmp/text qm_tests_engine_text --gtest_filter='TextPngDump*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TextTestSupport.h"
#include "engine/text/LanguageFonts.h"

namespace qm::text {
namespace {

using testing::LanguageSamples;
using testing::SharedFonts;

// Produces two images per language, "-A" in the title font and "-B" in the body font. Without the
// environment variable GTEST_SKIP returns from the test at once, so normal runs write nothing.
TEST(TextPngDump, WritesEveryLanguageInFontsAAndB) {
  const char* folder = std::getenv("QM_TEXT_PNG_DIR");
  if (folder == nullptr) GTEST_SKIP() << "set QM_TEXT_PNG_DIR to write the PNG files";

  FontLibrary& fonts = SharedFonts();
  // One atlas collects the glyphs of all languages. Each image is written right after its layout,
  // while the quads still belong to the current text.
  GlyphAtlas atlas;
  TextLayouter layouter(fonts, atlas);
  TextLayout layout;
  for (const auto& sample : LanguageSamples()) {
    const LanguageFonts choice = DefaultFontsForLanguage(sample.tag);
    int index = 0;
    for (const FontChoice& font : {choice.title, choice.body}) {
      TextStyle style;
      style.font = fonts.Find(font.family, font.weight);
      style.pixelSize = 28;
      style.language = sample.tag;
      style.horizontal = HorizontalAlign::Center;
      const std::string text =
          "<color=yellow>" + std::string(sample.name) + "</color>\n" + std::string(sample.sentence);
      layouter.Layout(text, style, {440, 300}, layout);
      // The loop visits the title font first, so index 0 gives "-A". The increment makes the next
      // round "-B".
      const std::string path =
          std::string(folder) + "/" + std::string(sample.name) + (index++ == 0 ? "-A" : "-B") + ".png";
      // The 440 pixel box and a margin of 20 on each side fill the 480 pixel width. The folder
      // must already exist, or opening the file fails and so does the test.
      EXPECT_TRUE(testing::WriteLayoutPng(layout, atlas, 480, 240, 20, path)) << path;
    }
  }
}

TEST(TextPngDump, WritesMixedDirectionAndMarks) {
  const char* folder = std::getenv("QM_TEXT_PNG_DIR");
  if (folder == nullptr) GTEST_SKIP() << "set QM_TEXT_PNG_DIR to write the PNG files";

  FontLibrary& fonts = SharedFonts();
  GlyphAtlas atlas;
  TextLayouter layouter(fonts, atlas);
  TextLayout layout;
  TextStyle style;
  style.font = fonts.Find("Noto Sans", FontWeight::Regular);
  style.pixelSize = 30;
  // Latin with an Arabic phrase and digits, decomposed Vietnamese marks, CJK taken from fallback.
  layouter.Layout("Score: مرحبا بالعالم 300!\nTie\u0302\u0301ng Vie\u0323\u0302t\nfallback: 日本語 한국어", style,
                  {440, 300}, layout);
  // The three lines show bidirectional order, stacked marks and font fallback in a single picture.
  EXPECT_TRUE(testing::WriteLayoutPng(layout, atlas, 480, 200, 20, std::string(folder) + "/Mixed.png"));
}

// Right-aligned Arabic with digits, brackets and colour tags on the same lines, where reordering,
// joining and run colours all meet.
TEST(TextPngDump, WritesArabicInterfaceTextWithNumbersAndColors) {
  const char* folder = std::getenv("QM_TEXT_PNG_DIR");
  if (folder == nullptr) GTEST_SKIP() << "set QM_TEXT_PNG_DIR to write the PNG files";

  FontLibrary& fonts = SharedFonts();
  GlyphAtlas atlas;
  TextLayouter layouter(fonts, atlas);
  TextLayout layout;
  TextStyle style;
  style.font = fonts.Find("Noto Sans Arabic", FontWeight::Bold);
  style.pixelSize = 26;
  style.horizontal = HorizontalAlign::Right;
  style.vertical = VerticalAlign::Middle;
  layouter.Layout("<color=orange>+300</color> عملة لكل صديق\nالمستوى 12 (<color=#66CCFFFF>ممتاز</color>)", style,
                  {440, 160}, layout);
  EXPECT_EQ(layout.missingGlyphs, 0);
  // Here the box plus both margins matches the image exactly: 440 + 40 by 160 + 40.
  EXPECT_TRUE(testing::WriteLayoutPng(layout, atlas, 480, 200, 20, std::string(folder) + "/ArabicUi.png"));
}

}  // namespace
}  // namespace qm::text
