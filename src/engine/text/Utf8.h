#pragma once
// Minimal UTF-8 decoding for the layout code. Malformed bytes never stop decoding: each bad byte
// becomes U+FFFD, so a broken translation string still shows everything around the fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm::text {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at text[pos] and returns it; `length` receives the number of
// bytes it used (at least 1 while pos < text.size()).
char32_t DecodeUtf8(std::string_view text, std::size_t pos, std::size_t& length);

// Appends the UTF-8 form of `cp` to a buffer of at least 4 bytes; returns the bytes written.
std::size_t EncodeUtf8(char32_t cp, char* out);

}  // namespace qm::text
