/*
 * Turns a language index into a font in three steps: limit the index, pick the face from the
 * registered list or the built-in table, then add the weight and language tag. An index outside
 * the tables becomes entry 0, for the face and the tag alike.
 */
#include "game/core/LanguageFont.h"

#include <array>

#include "engine/text/FontCheck.h"

namespace qm {

namespace {
size_t Clamped(int indexLanguage) {
  return indexLanguage < 0 || static_cast<size_t>(indexLanguage) >= kLanguageCount ? 0
                                                                                   : static_cast<size_t>(indexLanguage);
}

// The fallback works per entry: with three faces registered, index 2 comes from the list and index
// 3 from the built-in table. The index must already be limited.
const FontFace& Pick(const std::vector<FontFace>& registered, const std::array<FontFace, kLanguageCount>& builtIn,
                     size_t i) {
  return i < registered.size() ? registered[i] : builtIn[i];
}
}  // namespace

std::string_view LanguageTag(int indexLanguage) { return AllLanguages::listLangTag[Clamped(indexLanguage)]; }

ui::UiFont UiFontOf(const FontFace& face, int indexLanguage) {
  ui::UiFont font;
  font.family = std::string(face.family);
  // Only the exact style "Bold" gives the bold weight; any other style gives regular.
  font.weight = face.style == "Bold" ? text::FontWeight::Bold : text::FontWeight::Regular;
  font.language = std::string(LanguageTag(indexLanguage));
  return font;
}

ui::UiFont BodyFontOf(int indexLanguage) {
  const size_t i = Clamped(indexLanguage);
  return UiFontOf(Pick(AllLanguages::listFontLangB, AllLanguages::fontFacesB, i), static_cast<int>(i));
}

ui::UiFont TitleFontOf(int indexLanguage) {
  const size_t i = Clamped(indexLanguage);
  return UiFontOf(Pick(AllLanguages::listFontLangA, AllLanguages::fontFacesA, i), static_cast<int>(i));
}

std::string CheckInterfaceFonts() {
  text::FontLibrary fonts;
  return text::CheckLanguageFonts(fonts, detail::kLanguageTags);
}

}  // namespace qm
