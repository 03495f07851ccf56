/*
 * Closes the first-win box by button or back key and goes on to the game over, and lets messages
 * hide a dialog or play its sound. Both classes register their handlers by name, so those strings
 * must match what the senders use.
 */
#include "game/ui/MessageBonusFirst.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/DialogSupport.h"

namespace qm {

MessageBonusFirst::MessageBonusFirst() { RegisterMessage("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox); }

void MessageBonusFirst::ButtonCloseBox() {
  if (!IsDialogOpen(gameObject())) return;  // one game over per box
  // Hiding comes first so that a second press, even in the same frame, stops at the test above.
  HideDialog(gameObject());
  Modules::HandleGameOver();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageBonusFirst::Update() {
  if (BackKeyPressed(engine())) ButtonCloseBox();
}

DeactiveMessageBox::DeactiveMessageBox() {
  RegisterMessage("DeactiveBox", &DeactiveMessageBox::DeactiveBox);
  RegisterMessage("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow);
}

void DeactiveMessageBox::DeactiveBox() { HideDialog(gameObject()); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }

}  // namespace qm
