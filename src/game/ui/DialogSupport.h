#pragma once
// What the run's dialogs need beside opening and closing (DialogOpening.h): a dialog the game
// opens by itself rather than at a press (the save-me offer after a crash, the bonus box), one that
// goes at once without its closing animation, whether a press on one still means something, the
// back key, and their labels.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace qm {

// Shows the dialog and starts its opening, without the button sound (nothing was pressed).
void PopUpDialog(GameObject& dialog);
// Hides the dialog at once; the event `dialog` {name, action: hide}.
void HideDialog(GameObject& dialog);
// Shown and not closing.
bool IsDialogOpen(const GameObject& dialog);
// The device's back key (Escape, a gamepad's B) went down this frame.
bool BackKeyPressed(Engine& engine);
// A label's text in a font; a dialog without that label is left as it is.
void SetLabel(const Ref<ui::Text>& label, std::string text, const ui::UiFont& font);

}  // namespace qm
