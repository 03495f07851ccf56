/*
 * Tests an address as plain text in three steps, scheme, then forbidden bytes, then host, and
 * reports the first that fails.
 */
#include "engine/platform/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace qm {

namespace {

// Only text is lowercased, so lowerPrefix must already be in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPrefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string CheckHttpAddress(std::string_view url) {
  size_t hostStart;
  if (StartsWithIgnoringCase(url, "https://")) {
    hostStart = 8;
  } else if (StartsWithIgnoringCase(url, "http://")) {
    hostStart = 7;
  } else {
    return "only http and https addresses are allowed: '" + std::string(url) + "'";
  }
  // The unsigned parameter matters: UTF-8 bytes of 0x80 and up would be negative in a signed char
  // and count as below a space.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; })) {
    return "the address contains spaces or control characters: '" + std::string(url) + "'";
  }
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  const size_t hostLength = hostEnd == std::string_view::npos ? url.size() - hostStart : hostEnd - hostStart;
  if (hostLength == 0) return "the address has no host: '" + std::string(url) + "'";
  return {};
}

}  // namespace qm
