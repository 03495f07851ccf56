#pragma once
// Installed font families that cover the interface languages, two per language: a heavier face
// for titles, buttons, banners and numbers, and a regular one for longer texts, which read
// better in a lighter weight.
//
//   const LanguageFonts fonts = DefaultFontsForLanguage("ja");
//   FontId title = library.Find(fonts.title.family, fonts.title.weight);
//
// The choice is constexpr so that tables of fonts per language can be built from it at compile
// time and never disagree with it.

#include <string_view>

#include "engine/text/TextTypes.h"

namespace qm::text {

struct FontChoice {
  std::string_view family;
  FontWeight weight = FontWeight::Regular;
  std::string_view package;  // the Debian package that installs the family
  friend constexpr bool operator==(const FontChoice&, const FontChoice&) = default;
};

struct LanguageFonts {
  FontChoice title;  // titles, buttons, numbers
  FontChoice body;   // body texts and notes
};

namespace detail {

constexpr char LowerTagChar(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c == '_' ? '-' : c;
}

// Whether the tag begins with `prefix` (lower case, "-" separators), ignoring case and reading
// "_" as "-". A prefix that is a whole subtag list must end at a subtag boundary.
constexpr bool TagStartsWith(std::string_view tag, std::string_view prefix) {
  if (tag.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (LowerTagChar(tag[i]) != prefix[i]) return false;
  }
  return tag.size() == prefix.size() || LowerTagChar(tag[prefix.size()]) == '-';
}

constexpr LanguageFonts FontPair(std::string_view family, std::string_view package) {
  return {{family, FontWeight::Bold, package}, {family, FontWeight::Regular, package}};
}

inline constexpr std::string_view kNotoCore = "fonts-noto-core";
inline constexpr std::string_view kNotoCjk = "fonts-noto-cjk";

}  // namespace detail

// By BCP 47 language tag, case-insensitive, region/script subtags allowed ("zh-Hans", "pt-BR").
// Latin, Cyrillic and Vietnamese scripts use Noto Sans; Arabic, Japanese, Korean and Chinese use
// their Noto Sans families (traditional Chinese for "zh-Hant", "zh-TW", "zh-HK", "zh-MO"). Unknown
// tags get Noto Sans, whose missing characters the layout takes from other installed fonts.
constexpr LanguageFonts DefaultFontsForLanguage(std::string_view languageTag) {
  using detail::TagStartsWith;
  for (std::string_view arabicScript : {"ar", "fa", "ur"}) {
    if (TagStartsWith(languageTag, arabicScript)) return detail::FontPair("Noto Sans Arabic", detail::kNotoCore);
  }
  if (TagStartsWith(languageTag, "ja")) return detail::FontPair("Noto Sans CJK JP", detail::kNotoCjk);
  if (TagStartsWith(languageTag, "ko")) return detail::FontPair("Noto Sans CJK KR", detail::kNotoCjk);
  if (TagStartsWith(languageTag, "zh")) {
    for (std::string_view traditional : {"zh-hant", "zh-tw", "zh-hk", "zh-mo"}) {
      if (TagStartsWith(languageTag, traditional)) return detail::FontPair("Noto Sans CJK TC", detail::kNotoCjk);
    }
    return detail::FontPair("Noto Sans CJK SC", detail::kNotoCjk);
  }
  return detail::FontPair("Noto Sans", detail::kNotoCore);
}

// The style name a font menu shows for a weight ("Regular", "Bold", ...), the inverse of
// ParseFontStyle for upright faces.
constexpr std::string_view FontWeightStyleName(FontWeight weight) {
  switch (weight) {
    case FontWeight::Thin:
      return "Thin";
    case FontWeight::Light:
      return "Light";
    case FontWeight::Regular:
      return "Regular";
    case FontWeight::Medium:
      return "Medium";
    case FontWeight::SemiBold:
      return "SemiBold";
    case FontWeight::Bold:
      return "Bold";
    case FontWeight::ExtraBold:
      return "ExtraBold";
    case FontWeight::Black:
      return "Black";
  }
  return "Regular";
}

}  // namespace qm::text
