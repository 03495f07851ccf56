#pragma once
// Where a line may break. A simplified form of the Unicode line-breaking rules that is enough
// for interface text: breaks after spaces for alphabetic scripts and for Korean (which is written
// with spaces between words, and reads badly when a word is split); between any two characters
// when either is a Chinese or Japanese character, except before closing punctuation and small
// kana and after opening brackets (so "。" never starts a line and "「" never ends one). A word
// too wide for the box is broken wherever it must be; that is the layout's job.

namespace qm::text {

// Spaces a line may break after; they take no room at the end of a wrapped line.
bool IsBreakSpace(char32_t cp);

// Ideographs, kana and CJK punctuation: a line may break before or after any of them.
bool BreaksBetweenCharacters(char32_t cp);

// True if a line may end between `before` and `after`.
bool CanBreakBetween(char32_t before, char32_t after);

}  // namespace qm::text
