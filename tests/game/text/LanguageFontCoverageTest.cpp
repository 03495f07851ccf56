// Every text of the table drawn with the real installed fonts of its language: fonts A and B
// must have (or the layout must find) a glyph for every character, and the characters of the
// language's own script must come from the language's own faces, not from some other font.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "game/text/AllLanguages.h"

namespace qm {
namespace {

struct TextEngine {
  text::FontLibrary fonts;
  text::GlyphAtlas atlas;
  text::TextLayouter layouter{fonts, atlas};
};

TextEngine& SharedEngine() {
  static TextEngine engine;
  return engine;
}

// Text keys with a readable name for failure messages ("heroInfoHero[3]").
template <class Fn>
void ForEachText(Fn&& fn) {
  for (const TextKey& key : AllLanguages::Keys()) {
    for (std::size_t i = 0; i < key.texts.size(); ++i) {
      fn(key.isList ? std::string(key.name) + "[" + std::to_string(i) + "]" : std::string(key.name), key.texts[i]);
    }
  }
}

// Plain ASCII (digits, Latin letters of brand names, punctuation) may come from any face: the
// Arabic and CJK faces leave some of it to the Latin face.
bool IsAscii(char32_t cp) { return cp < 0x80; }

struct Coverage {
  int missing = 0;
  std::string borrowed;  // non-ASCII characters drawn with a face of another family
};

Coverage Check(std::string_view entry, const FontFace& face, std::string_view languageTag) {
  TextEngine& engine = SharedEngine();
  bool substituted = false;
  text::TextStyle style;
  style.font = engine.fonts.Find(face.family, face.style, &substituted);
  EXPECT_FALSE(substituted) << face.family << " " << face.style << " is not installed";
  style.pixelSize = 12;
  style.wrap = false;
  style.language = languageTag;
  text::TextLayout layout;
  engine.layouter.Layout(entry, style, {0, 0}, layout);
  EXPECT_FALSE(layout.quads.empty()) << "nothing drawn for \"" << entry << "\"";
  Coverage coverage;
  coverage.missing = layout.missingGlyphs;
  for (const text::GlyphQuad& quad : layout.quads) {
    if (engine.fonts.Get(quad.font).Family() == face.family) continue;
    std::size_t length = 0;
    const char32_t cp = text::DecodeUtf8(entry, quad.sourceOffset, length);
    if (!IsAscii(cp)) coverage.borrowed.append(entry.substr(quad.sourceOffset, length));
  }
  return coverage;
}

TEST(LanguageFontCoverage, EveryTextRendersInItsLanguagesFontsAAndB) {
  int checked = 0;
  ForEachText([&](const std::string& name, const LangText& texts) {
    for (std::size_t language = 0; language < AllLanguages::languageCount; ++language) {
      const std::string_view entry = texts[static_cast<int>(language)];
      const std::string_view tag = AllLanguages::listLangTag[language];
      for (const FontFace& face : {AllLanguages::fontFacesA[language], AllLanguages::fontFacesB[language]}) {
        const Coverage coverage = Check(entry, face, tag);
        EXPECT_EQ(coverage.missing, 0) << name << " in " << AllLanguages::listLangShort[static_cast<int>(language)]
                                       << " (" << face.family << " " << face.style << "): \"" << entry << "\"";
        EXPECT_EQ(coverage.borrowed, "") << name << " in " << AllLanguages::listLangShort[static_cast<int>(language)]
                                         << ": characters taken from another font family than " << face.family;
        ++checked;
      }
    }
  });
  EXPECT_GT(checked, 0);
}

TEST(LanguageFontCoverage, LanguageNamesRenderInTheirOwnFontA) {
  // The language list shows every name in its own language's font A.
  for (std::size_t language = 0; language < AllLanguages::languageCount; ++language) {
    const Coverage coverage = Check(AllLanguages::listLanguage[static_cast<int>(language)],
                                    AllLanguages::fontFacesA[language], AllLanguages::listLangTag[language]);
    EXPECT_EQ(coverage.missing, 0) << AllLanguages::listLanguage[static_cast<int>(language)];
    EXPECT_EQ(coverage.borrowed, "") << AllLanguages::listLanguage[static_cast<int>(language)];
  }
}

// The check itself must see a missing glyph and a borrowed character, or it proves nothing.
TEST(LanguageFontCoverage, TheCheckSeesBoxesAndBorrowedCharacters) {
  const FontFace latin = AllLanguages::fontFacesA[0];
  EXPECT_GT(Check("A\U0010FFFD", latin, "en").missing, 0);  // a private-use character no font has
  EXPECT_EQ(Check("日本", latin, "en").borrowed, "日本");
  EXPECT_EQ(Check("PLAY 300", AllLanguages::fontFacesA[6], "ar").borrowed, "");
}

}  // namespace
}  // namespace qm
