#pragma once
// Flag icons of the interface languages, drawn from vector data of ours at start-up: the
// language list and the settings dialog show them next to the language names.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/VectorArt.h"

namespace qm::content {

// Size the flags are drawn at: 3:2, large enough to stay sharp on a canvas scaled up for a
// phone screen.
inline constexpr int kFlagIconWidth = 96;
inline constexpr int kFlagIconHeight = 64;

// The flag of a language by its code ("EN", "JP", ... as in AllLanguages::listLangShort), in
// the flag's own proportions. An unknown code is an error (std::invalid_argument naming it).
VectorArt FlagArt(std::string_view languageCode);

// The icon name of a language's flag: "Flag" + code.
std::string FlagIconName(std::string_view languageCode);

// Draws every language's flag into the engine's icon library and returns the icon names in
// language order, as the resource list hands them to AllLanguages::listIconLang.
std::vector<std::string> RegisterFlagIcons(Engine& engine);

}  // namespace qm::content
