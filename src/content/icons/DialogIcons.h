#pragma once
// The pictures of the run's dialogs, drawn from vector shapes of ours into the icon library on
// first use: white shapes, tinted by the images that show them.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UiTypes.h"

namespace qm::content {

inline constexpr const char* kIconPlay = "DialogPlay";
inline constexpr const char* kIconHome = "DialogHome";
inline constexpr const char* kIconDisc = "DialogDisc";
inline constexpr const char* kIconLock = "DialogLock";
// A square with a round hole: laid over a radial fill, it leaves only the disc of the sweep.
inline constexpr const char* kIconRingMask = "DialogRingMask";

// One of the icons above (drawn the first time it is asked for).
ui::Sprite DialogIcon(Engine& engine, const char* name);

}  // namespace qm::content
