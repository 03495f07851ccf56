/*
 * Settles the offer to revive for keys with a single answer. StartShowMessage refreshes the keys
 * needed and owned; then the two buttons, or the back key acting as cancel, either revive the
 * player or end the run. Each answer requires an open dialog and hides it, so a second one does
 * nothing.
 */
#include "game/ui/MessageBuyKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "game/core/Modules.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/DialogSupport.h"
#include "game/ui/PageMainGame.h"

namespace qm {

MessageBuyKeys::MessageBuyKeys() {
  RegisterMessage("StartShowMessage", &MessageBuyKeys::StartShowMessage);
  RegisterMessage("ButtonApply", &MessageBuyKeys::ButtonApply);
  RegisterMessage("ButtonCancel", &MessageBuyKeys::ButtonCancel);
}

void MessageBuyKeys::StartShowMessage() {
  if (PageMainGame* page = PageMainGame::Find()) {
    page->UpdateNeedKeys(Modules::RevivePrice());
    page->UpdateKeys();
  } else {
    log::Warning("buy-keys dialog: no main page to show the keys needed and owned");
  }
  if (EventLog::enabled())
    EventLog::Emit("buy_keys", {{"need", Modules::RevivePrice()}, {"totalKey", Modules::totalKey}});
}

bool MessageBuyKeys::Answerable() const { return IsDialogOpen(gameObject()); }

void MessageBuyKeys::ButtonApply() {
  if (!Answerable()) return;
  // The result picks the outcome: true leaves only the box to hide, while false ends the run just
  // as cancelling does.
  if (Modules::HandleReborn()) {
    HideDialog(gameObject());
    return;
  }
  HideDialog(gameObject());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Modules::EndRunWithoutRevive();
}

void MessageBuyKeys::ButtonCancel() {
  if (!Answerable()) return;
  HideDialog(gameObject());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Modules::EndRunWithoutRevive();
}

void MessageBuyKeys::Update() {
  if (BackKeyPressed(engine())) ButtonCancel();
}

}  // namespace qm
