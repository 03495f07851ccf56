#pragma once
// One visible text in every interface language, in the fixed language order of AllLanguages
// (0 English ... 10 Vietnamese). Entries are string literals, so a table of LangText lives in
// read-only data, is complete before any code runs, and is read without allocating.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm {

inline constexpr std::size_t kLanguageCount = 11;

class LangText {
 public:
  // Exactly one non-empty literal per language. A row with a missing, extra or empty entry is
  // rejected by the compiler, so the tables can never drift out of step with the language list.
  template <std::size_t... Sizes>
  consteval LangText(const char (&... texts)[Sizes])  // NOLINT(google-explicit-constructor)
      : texts_{std::string_view(texts, Sizes - 1)...} {
    static_assert(sizeof...(Sizes) == kLanguageCount,
                  "a text needs exactly 11 entries, one per language in table order");
    static_assert(((Sizes > 1) && ...), "every language entry of a text must be non-empty");
  }

  // The text in the language with this index (Modules.indexLanguage). An index outside the
  // language list is a programming error and is reported, never mapped to another language.
  constexpr std::string_view operator[](int language) const {
    if (language < 0 || static_cast<std::size_t>(language) >= kLanguageCount) {
      throw std::out_of_range("language index " + std::to_string(language) + " is outside 0.." +
                              std::to_string(kLanguageCount - 1));
    }
    return texts_[static_cast<std::size_t>(language)];
  }

  static constexpr std::size_t size() { return kLanguageCount; }
  constexpr auto begin() const { return texts_.begin(); }
  constexpr auto end() const { return texts_.end(); }

 private:
  std::array<std::string_view, kLanguageCount> texts_;
};

}  // namespace qm
