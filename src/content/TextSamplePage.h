#pragma once
// A page for looking at the translations as the game draws them: the script command
//   showtext CODE KEY [KEY ...]
// shows, over the current scene, the language's name in its font A and then the texts of the
// given keys ("menuNoteInvite", "heroInfoHero[3]") in that language, each in its font B, wrapped
// at the page's width. A screenshot of it shows joining, direction, marks and line breaks.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace qm::content {

inline constexpr const char* kTextSamplePageName = "TextSamplePage";

// Builds (or rebuilds) the page on its own canvas, drawn over everything else. The language code
// and the keys must exist (std::invalid_argument naming what does not).
GameObject& BuildTextSamplePage(Engine& engine, std::string_view languageCode, const std::vector<std::string>& keys);

// Registers the `showtext` script command; its code and keys are checked before the run starts.
void RegisterTextSamplePage();

}  // namespace qm::content
