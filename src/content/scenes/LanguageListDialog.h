#pragma once
// The language list dialog as the scene holds it; the settings dialog opens it.
#include "engine/core/Engine.h"

namespace qm::content {

// Builds the dialog "MesListLanguage" (hidden) under `canvas`: a dimmed full-screen blocker with
// the box "Box" (title "TextTitle", scroll view "Scroll" whose "Viewport/Content" holds the
// template row "Item" with "Avatar" and "Name", close button "ButtonClose"), the standard dialog
// animation and MessageListLanguage.
GameObject& BuildLanguageListDialog(Engine& engine, GameObject& canvas);

}  // namespace qm::content
