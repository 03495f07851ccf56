/*
 * Asks the font library for the title and body font of each language tag and gathers what is
 * missing or replaced into one line of text. Findings are grouped by family, with weights, tags
 * and packages listed once, in the order they turn up. The log sink is swapped for a silent one
 * before the first lookup and put back after the last.
 */
#include "engine/text/FontCheck.h"

#include <algorithm>
#include <vector>

#include "engine/text/LanguageFonts.h"
#include "engine/text/TextLog.h"

namespace qm::text {

namespace {

// Holds views, not copies, so the caller's tags must stay alive until the message is built.
struct Missing {
  std::string_view family;
  std::vector<std::string_view> weights;
  std::vector<std::string_view> tags;
};

template <class T>
void AddOnce(std::vector<T>& list, const T& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

std::string Join(const std::vector<std::string_view>& items, std::string_view separator) {
  std::string out;
  for (std::string_view item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

}  // namespace

std::string CheckLanguageFonts(FontLibrary& fonts, std::span<const std::string_view> languageTags) {
  // The lookups would warn about every substitute; the one line returned says it all.
  TextLogSink previous = SetTextLogSink([](std::string_view) {});
  std::vector<Missing> missing;
  std::vector<std::string_view> packages;
  for (std::string_view tag : languageTags) {
    const LanguageFonts choice = DefaultFontsForLanguage(tag);
    for (const FontChoice& font : {choice.title, choice.body}) {
      bool substituted = false;
      // The library caches this answer, so a later lookup of the same family, weight and slant
      // logs no warning either.
      const FontId id = fonts.Find(font.family, font.weight, false, &substituted);
      if (id.Valid() && !substituted) continue;
      auto it = std::find_if(missing.begin(), missing.end(), [&](const Missing& m) { return m.family == font.family; });
      if (it == missing.end()) it = missing.insert(missing.end(), Missing{font.family, {}, {}});
      AddOnce(it->weights, FontWeightStyleName(font.weight));
      AddOnce(it->tags, tag);
      AddOnce(packages, font.package);
    }
  }
  SetTextLogSink(std::move(previous));
  if (missing.empty()) return {};
  std::string message = "fonts missing:";
  for (size_t i = 0; i < missing.size(); ++i) {
    message += (i ? "; '" : " '") + std::string(missing[i].family) + "' " + Join(missing[i].weights, ", ") + " (for " +
               Join(missing[i].tags, ", ") + ")";
  }
  return message + "; install the Debian packages " + Join(packages, " ");
}

}  // namespace qm::text
