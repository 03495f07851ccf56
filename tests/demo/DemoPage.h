#pragma once
// A page that puts the UI toolkit to work for its tests (not part of the game): a button with a
// press counter, a slider with its value, and a scrolling list with a line of text in each of the
// eleven interface languages.
#include "engine/core/Engine.h"

namespace qm::demo {

inline constexpr const char* kDemoPageName = "UiDemoPage";

// Builds the page on its own canvas (drawn over everything else) and returns the canvas object.
GameObject& BuildDemoPage(Engine& engine);

// Starts the engine's UI system (so its commands, `click` among them, are known before a script
// is read) and registers the `uidemo` script command, which shows the page over the current scene.
void RegisterDemoPage(Engine& engine);

}  // namespace qm::demo
