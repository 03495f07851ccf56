#pragma once
// The UI font of a language's font list entry: the face of AllLanguages::listFontLangA or
// listFontLangB, with the language tag that picks the right letter forms when shaping (Japanese and
// Chinese share code points but not glyphs).
#include <string>
#include <string_view>

#include "engine/ui/UiTypes.h"
#include "game/text/AllLanguages.h"

namespace qm {

// BCP 47 tag of the interface language at this index ("en", "ja", "zh-Hans", ...).
std::string_view LanguageTag(int indexLanguage);
ui::UiFont UiFontOf(const FontFace& face, int indexLanguage);
// Font B (body texts) of the language, from the registered lists (the built-in faces while the
// resource list has not registered any).
ui::UiFont BodyFontOf(int indexLanguage);
// Font A (titles, buttons, numbers) of the language.
ui::UiFont TitleFontOf(int indexLanguage);

// Empty when the fonts of every interface language are installed, else the error that names the
// missing families and the packages to install (text::CheckLanguageFonts).
std::string CheckInterfaceFonts();

}  // namespace qm
