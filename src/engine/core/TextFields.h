#pragma once
// Splitting the line-and-separator texts that the score protocol and the records of the day are made
// of. Every separator starts a new field, so "a;;b;" is four fields ("a", "", "b", "") and an empty
// text is one empty field: callers check field counts, and a trailing separator must not vanish.
#include <string_view>
#include <vector>

namespace qm {

inline std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace qm
