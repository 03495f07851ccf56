#pragma once
// Every text the player sees, in eleven interface languages. Components never keep texts of their
// own: whenever they draw they read `AllLanguages::<key>[Modules::indexLanguage]` and set the
// language's font (list A for titles, buttons, banners and numbers, list B for body texts).
//
// The texts themselves live in AllLanguagesTable.inc, one row per key with one entry per language;
// that file is the one a translator edits.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/LanguageFonts.h"
#include "game/text/LangText.h"

// The game's title and the coins an invited friend earns, as literals so the table can splice them
// into its texts at compile time.
#define QM_GAME_NAME "Quillmarsh"
#define QM_INVITE_COINS "300"

namespace qm {

// A font as the text engine looks it up: family and style names of an installed face.
struct FontFace {
  std::string_view family;
  std::string_view style;
  friend constexpr bool operator==(const FontFace&, const FontFace&) = default;
};

// One text key of the registry. A plain key has one text; a list key (character and hoverboard
// profiles, prize names and descriptions) has one text per item.
struct TextKey {
  std::string_view name;
  std::span<const LangText> texts;
  bool isList;
};

namespace detail {

// BCP 47 tag of each interface language, in table order.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageTags{
    "en", "ru", "fr", "de", "es", "pt", "ar", "ja", "ko", "zh-Hans", "vi",
};

// One of the two faces the text engine chooses for each language.
constexpr std::array<FontFace, kLanguageCount> LanguageFaces(text::FontChoice text::LanguageFonts::*which) {
  std::array<FontFace, kLanguageCount> faces{};
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    const text::FontChoice choice = text::DefaultFontsForLanguage(kLanguageTags[i]).*which;
    faces[i] = {choice.family, text::FontWeightStyleName(choice.weight)};
  }
  return faces;
}

}  // namespace detail

class AllLanguages {
 public:
  static constexpr std::size_t languageCount = kLanguageCount;

  static constexpr std::string_view gameName = QM_GAME_NAME;
  // Coins per invited friend written into menuNoteInvite; Modules::coinBonusInvite starts from it.
  static constexpr int coinBonusInvite = [] {
    int value = 0;
    for (char c : std::string_view(QM_INVITE_COINS)) value = value * 10 + (c - '0');
    return value;
  }();

  // Language names in their own language, as the language list shows them.
  static constexpr LangText listLanguage{
      "English", "Русский", "Français", "Deutsche", "Español",    "Português",
      "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt",
  };
  // Language codes, the saved form of the language ("SaveSetLanguage").
  static constexpr LangText listLangShort{
      "EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN",
  };
  // Whether a language may be chosen; every language of the table is complete.
  static constexpr std::array<bool, kLanguageCount> listSupport{
      true, true, true, true, true, true, true, true, true, true, true,
  };

  // BCP 47 tag of each language: picks its fonts and, when shaping, its letter forms (Japanese
  // and Chinese share code points but not glyphs).
  static constexpr std::array<std::string_view, kLanguageCount> listLangTag = detail::kLanguageTags;

  // The faces behind font lists A (titles, buttons, numbers) and B (body texts), as the text
  // engine chooses them for each language's tag, so the two can never disagree.
  static constexpr std::array<FontFace, kLanguageCount> fontFacesA = detail::LanguageFaces(&text::LanguageFonts::title);
  static constexpr std::array<FontFace, kLanguageCount> fontFacesB = detail::LanguageFaces(&text::LanguageFonts::body);

  // Filled by the start scene's resource list: the loaded fonts A and B per language (from
  // fontFacesA and fontFacesB) and the flag icon per language, by resource name. Empty before.
  static inline std::vector<FontFace> listFontLangA;
  static inline std::vector<FontFace> listFontLangB;
  static inline std::vector<std::string> listIconLang;

  // The text keys, one static member per row of the table.
#define QM_TEXT(key, ...) static const LangText key;
#define QM_TEXT_LIST(key, count, ...) static const std::array<LangText, count> key;
#include "game/text/AllLanguagesTable.inc"
#undef QM_TEXT
#undef QM_TEXT_LIST

  // Every key of the table, in table order.
  static std::span<const TextKey> Keys();
  // The texts of a key by its name: "menuPlay", or one item of a list key as "heroInfoHero[2]".
  // Null for an unknown name or an item past the end of its list.
  static const LangText* Find(std::string_view name);
};

}  // namespace qm
