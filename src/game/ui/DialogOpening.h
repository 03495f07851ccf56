#pragma once
// The one way a dialog opens and closes, for every page of the game.
//
//   OpenDialog(box, [&] { message.StartShowMessage(); });           // start operation, then shown
//   OpenDialog(box, [&] { pause.ShowMessageBox(); }, StartAfterShow);  // shown, then started
//   CloseDialog(box);
//
// Opening plays Modules::audioButton, runs the dialog's start operation (where it has one), shows
// the object and sets "TriOpen" on its animator, which pops it in (anim::DialogController).
// Closing sets "TriClose", whose animation hides the object at its end; a dialog without an
// animator is hidden at once. Each writes the event `dialog` {name, action: open | close}. Asking
// for a dialog the scene does not have changes nothing and says so (a warning and the event
// `dialog_missing`), so a button can never fail in silence.
#include <functional>
#include <string_view>

#include "engine/core/GameObject.h"

namespace qm {

enum class DialogStart { BeforeShow, AfterShow };

// False when there is no dialog.
bool OpenDialog(GameObject* dialog, const std::function<void()>& start = {},
                DialogStart order = DialogStart::BeforeShow);
// Sends the start operation by name to the dialog's own components (a dialog component
// registers it as a message); a dialog without a handler for it is opened all the same, with a
// warning naming the operation.
bool OpenDialogCalling(GameObject* dialog, std::string_view startOperation,
                       DialogStart order = DialogStart::BeforeShow);
// False when there is no dialog or it is already hidden. `playAudio` plays Modules::audioButton.
bool CloseDialog(GameObject* dialog, bool playAudio = false);

}  // namespace qm
