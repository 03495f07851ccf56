/*
 * Forwards a row's press to the language list dialog as a message carrying the row's index;
 * without a dialog nothing happens.
 */
#include "game/text/ButtonLanguage.h"

namespace qm {

ButtonLanguage::ButtonLanguage() { RegisterMessage("ClickButton", &ButtonLanguage::ClickButton); }

void ButtonLanguage::ClickButton() {
  if (GameObject* box = listLanguageBox.get()) box->SendMessage("ChangeLanguage", indexLang);
}

void ButtonLanguage::RemapRefs(RefRemapper& remap) { remap(listLanguageBox); }

}  // namespace qm
