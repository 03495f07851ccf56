/*
 * Fills the rate dialog's labels when it is shown and answers its two buttons. The rate button
 * does not look at whether the browser opened; it records the press, saves it and leaves through
 * the close button's handler, so both buttons close the dialog the same way.
 */
#include "game/ui/MessageRate.h"

#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/BrowserLink.h"
#include "game/ui/DialogLabels.h"
#include "game/ui/DialogOpening.h"

namespace qm {

MessageRate::MessageRate() {
  RegisterMessage("StartShowMessage", &MessageRate::StartShowMessage);
  RegisterMessage("ButtonRateClick", &MessageRate::ButtonRateClick);
  RegisterMessage("ButtonCloseClick", &MessageRate::ButtonCloseClick);
}

void MessageRate::StartShowMessage() {
  SetDialogLabel(textTitle, AllLanguages::menuRate);
  SetDialogLabel(textNote, AllLanguages::menuNoteRate, LabelFont::B);
  SetDialogLabel(textButton, AllLanguages::menuButtonRate);
}

void MessageRate::ButtonRateClick() {
  OpenInBrowser("rating page", RatingAddress());
  // Set before the save, which would otherwise store the old value.
  Modules::clickRate = 1;
  Modules::SaveRateGame();
  ButtonCloseClick();
}

void MessageRate::ButtonCloseClick() { CloseDialog(&gameObject(), true); }

void MessageRate::RemapRefs(RefRemapper& remap) {
  remap(textTitle);
  remap(textNote);
  remap(textButton);
}

}  // namespace qm
