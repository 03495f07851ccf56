#pragma once
// A page that shows the UI toolkit at work: a button with a press counter, a slider with its
// value, and a scrolling list with a line of text in each of the eleven interface languages.
#include "engine/core/Engine.h"

namespace qm::content {

inline constexpr const char* kDemoPageName = "UiDemoPage";

// Builds the page on its own canvas (drawn over everything else) and returns the canvas object.
GameObject& BuildDemoPage(Engine& engine);

// Starts the engine's UI system (so its commands, `click` among them, are known before a script
// is read) and registers the `uidemo` script command, which shows the page over the current scene.
void RegisterDemoPage(Engine& engine);

}  // namespace qm::content
