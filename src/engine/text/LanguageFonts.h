#pragma once
// Installed font families that cover the interface languages, two per language: a heavier face
// for titles, buttons, banners and numbers, and a regular one for longer texts, which read
// better in a lighter weight.
//
//   const LanguageFonts fonts = DefaultFontsForLanguage("ja");
//   FontId title = library.Find(fonts.title.family, fonts.title.weight);

#include <string_view>

#include "engine/text/TextTypes.h"

namespace qm::text {

struct FontChoice {
  std::string_view family;
  FontWeight weight = FontWeight::Regular;
};

struct LanguageFonts {
  FontChoice title;  // titles, buttons, numbers
  FontChoice body;   // body texts and notes
};

// By BCP 47 language tag, case-insensitive, region/script subtags allowed ("zh-Hans", "pt-BR").
// Latin, Cyrillic and Vietnamese scripts use Noto Sans; Arabic, Japanese, Korean and Chinese use
// their Noto Sans families (traditional Chinese for "zh-Hant", "zh-TW", "zh-HK"). Unknown tags
// get Noto Sans, whose missing characters the layout takes from other installed fonts.
LanguageFonts DefaultFontsForLanguage(std::string_view languageTag);

}  // namespace qm::text
