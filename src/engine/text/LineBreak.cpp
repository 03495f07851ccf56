#include "engine/text/LineBreak.h"

#include <algorithm>
#include <iterator>

namespace qm::text {
namespace {

constexpr char32_t kZeroWidthSpace = 0x200B;

// Sorted, so membership is a binary search.
constexpr char32_t kNoBreakBefore[] = {
    U'!',   U')',   U',',   U'.',   U':',   U';',   U'?',   U']',   U'}',   0x00BB, 0x2010, 0x2013, 0x2019,
    0x201D, 0x2030, 0x203C, 0x2047, 0x2048, 0x2049, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F,
    0x3011, 0x3015, 0x3017, 0x3019, 0x301C, 0x301F, 0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063,
    0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x309D, 0x309E, 0x30A0, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
    0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFF01,
    0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF5E};

constexpr char32_t kNoBreakAfter[] = {U'(',   U'[',   U'{',   0x00AB, 0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E,
                                      0x3010, 0x3014, 0x3016, 0x3018, 0x301D, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFFE5};

static_assert(std::is_sorted(std::begin(kNoBreakBefore), std::end(kNoBreakBefore)));
static_assert(std::is_sorted(std::begin(kNoBreakAfter), std::end(kNoBreakAfter)));

bool NoBreakBefore(char32_t cp) { return std::binary_search(std::begin(kNoBreakBefore), std::end(kNoBreakBefore), cp); }

bool NoBreakAfter(char32_t cp) { return std::binary_search(std::begin(kNoBreakAfter), std::end(kNoBreakAfter), cp); }

}  // namespace

bool IsBreakSpace(char32_t cp) {
  // U+00A0, U+2007 and U+202F are the non-breaking spaces and stay out of this list.
  return cp == U' ' || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x2006) || (cp >= 0x2008 && cp <= 0x200A) ||
         cp == 0x205F || cp == 0x3000;
}

bool BreaksBetweenCharacters(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x2FDF) ||  // CJK radicals
         (cp >= 0x3000 && cp <= 0x303F) ||  // CJK symbols and punctuation
         (cp >= 0x3040 && cp <= 0x30FF) ||  // Hiragana, Katakana
         (cp >= 0x3100 && cp <= 0x312F) ||  // Bopomofo
         (cp >= 0x31F0 && cp <= 0x31FF) ||  // Katakana extension
         (cp >= 0x3400 && cp <= 0x4DBF) ||  // CJK extension A
         (cp >= 0x4E00 && cp <= 0x9FFF) ||  // CJK unified ideographs
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
         (cp >= 0xFF00 && cp <= 0xFF9F) ||  // full-width forms, half-width katakana
         (cp >= 0xFFE0 && cp <= 0xFFEF) ||  // full-width signs
         (cp >= 0x20000 && cp <= 0x3FFFF);  // CJK extensions B and later
}

bool CanBreakBetween(char32_t before, char32_t after) {
  if (IsBreakSpace(after)) return false;  // spaces stay at the end of the line they follow
  if (before == kZeroWidthSpace || IsBreakSpace(before)) return true;
  if (BreaksBetweenCharacters(before) || BreaksBetweenCharacters(after))
    return !NoBreakBefore(after) && !NoBreakAfter(before);
  return false;
}

}  // namespace qm::text
