#pragma once
// The canvas of the profile's save notice (ProfileSaveNotice): built with the start scene and kept
// for the whole process, so a failed save is told on the start scene and on every page after it.
#include "engine/core/Engine.h"

namespace qm::content {

// Sorting order above every page and dialog, below nothing.
inline constexpr int kSaveNoticeSortingOrder = 90;

// Builds the canvas "SaveNotice" with its hidden panel "Panel" near the top of the screen.
GameObject& BuildSaveNotice(Engine& engine);

}  // namespace qm::content
