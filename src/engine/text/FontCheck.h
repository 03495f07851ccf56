#pragma once
// Whether the fonts of the interface languages are installed, checked once at start-up: without
// them every text would be drawn in whatever face fontconfig has left, or not at all, and the
// player would see a game of blank or boxed texts instead of an error that says what to install.
#include <span>
#include <string>
#include <string_view>

#include "engine/text/FontLibrary.h"

namespace qm::text {

// Empty when the title and body families of every language tag (DefaultFontsForLanguage) are
// installed. Otherwise one line naming the missing families with their weights and the Debian
// packages to install, e.g. "fonts missing: 'Noto Sans CJK JP' Bold, Regular (for ja); install
// the Debian packages fonts-noto-cjk". Logs nothing.
std::string CheckLanguageFonts(FontLibrary& fonts, std::span<const std::string_view> languageTags);

}  // namespace qm::text
