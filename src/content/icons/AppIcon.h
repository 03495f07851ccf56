#pragma once
// The game's own icon, as the desktop shows it beside a reminder.
#include <filesystem>
#include <string>

#include "engine/render/VectorArt.h"

namespace qm::content {

inline constexpr int kAppIconPixels = 128;

// A runner on the game's night-blue tile.
VectorArt AppIconArt();

// Writes `name`.png (the app icon) into `folder` unless it is there already; false with the reason
// in `error` when it cannot be written.
bool EnsureAppIcon(const std::filesystem::path& folder, const std::string& name, std::string* error);

}  // namespace qm::content
