/*
 * Maps a language tag to the title and body font families for that language. The tag is first
 * lower-cased with "_" turned into "-", so "ZH_TW" is compared as "zh-tw". The part before the
 * first "-" picks the family, and for Chinese the whole tag then decides between traditional and
 * simplified.
 */
#include "engine/text/LanguageFonts.h"

#include <cctype>
#include <string>

namespace qm::text {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : out) c = c == '_' ? '-' : c;
  return out;
}

LanguageFonts Pair(std::string_view family) { return {{family, FontWeight::Bold}, {family, FontWeight::Regular}}; }

std::string_view ChineseFamily(std::string_view tag) {
  for (std::string_view traditional : {"zh-hant", "zh-tw", "zh-hk", "zh-mo"}) {
    if (tag.substr(0, traditional.size()) == traditional) return "Noto Sans CJK TC";
  }
  return "Noto Sans CJK SC";
}

}  // namespace

LanguageFonts DefaultFontsForLanguage(std::string_view languageTag) {
  const std::string tag = Lower(languageTag);
  // A tag without "-" gives npos here, so substr keeps the whole tag.
  const std::string_view language = std::string_view(tag).substr(0, tag.find('-'));
  if (language == "ar" || language == "fa" || language == "ur") return Pair("Noto Sans Arabic");
  if (language == "ja") return Pair("Noto Sans CJK JP");
  if (language == "ko") return Pair("Noto Sans CJK KR");
  if (language == "zh") return Pair(ChineseFamily(tag));
  return Pair("Noto Sans");
}

}  // namespace qm::text
