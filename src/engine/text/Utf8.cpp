/*
 * Converts between UTF-8 bytes and code points, one character per call and with no state kept
 * between calls; both directions turn surrogates and values past U+10FFFF into U+FFFD.
 */
#include "engine/text/Utf8.h"

namespace qm::text {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  // Stays 1 on every failure return, so a caller that advances by it resumes at the byte right
  // after the bad lead.
  length = 1;
  if (lead < 0x80) return lead;

  std::size_t needed = 0;
  char32_t cp = 0;
  // Smallest value that needs this many bytes: C0 80 decodes to 0, below 0x80, and is rejected as
  // overlong.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    needed = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    needed = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    needed = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacementChar;
  }
  for (std::size_t i = 1; i <= needed; ++i) {
    if (pos + i >= text.size() || !IsContinuation(static_cast<unsigned char>(text[pos + i]))) {
      return kReplacementChar;
    }
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacementChar;
  length = needed + 1;
  return cp;
}

std::size_t EncodeUtf8(char32_t cp, char* out) {
  // Replaced before the size is chosen, so the substitute takes the three-byte branch.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

}  // namespace qm::text
