#pragma once
// The language list dialog as the scene holds it, and the placeholder entry of the main scene
// that opens it until the settings dialog does.
#include "engine/core/Engine.h"

namespace qm::content {

// Builds the dialog "MesListLanguage" (hidden) under `canvas`: a dimmed full-screen blocker with
// the box "Box" (title "TextTitle", scroll view "Scroll" whose "Viewport/Content" holds the
// template row "Item" with "Avatar" and "Name", close button "ButtonClose"), the standard dialog
// animation and MessageListLanguage.
GameObject& BuildLanguageListDialog(Engine& engine, GameObject& canvas);

// The main scene's part: on the page, the entry "LanguageEntry" (flag, label, language code) that
// opens the dialog and is relabelled by it after a switch, standing in for the settings dialog;
// the dialog itself on `canvas`, above what is already there.
void AddLanguageList(Engine& engine, GameObject& page, GameObject& canvas);

}  // namespace qm::content
