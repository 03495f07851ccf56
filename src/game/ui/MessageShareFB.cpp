/*
 * Labels the share dialog, builds an address from the text that ClickShareFB returns and hands it
 * to the browser. Only a successful opening goes on to the close handler. A failure replaces the
 * note with the failure message, which stays until StartShowMessage writes the usual note again.
 */
#include "game/ui/MessageShareFB.h"

#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/BrowserLink.h"
#include "game/ui/DialogLabels.h"
#include "game/ui/DialogOpening.h"

namespace qm {

MessageShareFB::MessageShareFB() {
  RegisterMessage("StartShowMessage", &MessageShareFB::StartShowMessage);
  RegisterMessage("ButtonShareClick", &MessageShareFB::ButtonShareClick);
  RegisterMessage("ButtonCloseClick", &MessageShareFB::ButtonCloseClick);
}

void MessageShareFB::StartShowMessage() {
  SetDialogLabel(textTitle, AllLanguages::menuShare);
  SetDialogLabel(textNote, AllLanguages::menuNoteShare, LabelFont::B);
  SetDialogLabel(textButton, AllLanguages::menuButtonShare);
}

void MessageShareFB::ButtonShareClick() {
  // The text is composed anew at each press, so a retry after a failure does not reuse the earlier
  // one.
  const std::string address = ShareAddress(Modules::ClickShareFB());
  if (!OpenInBrowser("share page", address)) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    SetDialogLabel(textNote, AllLanguages::menuLinkFailed, LabelFont::B);
    return;
  }
  ButtonCloseClick();
}

void MessageShareFB::ButtonCloseClick() { CloseDialog(&gameObject(), true); }

void MessageShareFB::RemapRefs(RefRemapper& remap) {
  remap(textTitle);
  remap(textNote);
  remap(textButton);
}

}  // namespace qm
