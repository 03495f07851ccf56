#pragma once
// One row of the language list: pressing it asks the list dialog to switch to its language.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qm {

class ButtonLanguage : public ComponentOf<ButtonLanguage> {
 public:
  int indexLang = 0;                // the row's language (Modules::indexLanguage value)
  Ref<GameObject> listLanguageBox;  // the language list dialog (MessageListLanguage)

  ButtonLanguage();

  // Sends "ChangeLanguage" with indexLang to listLanguageBox. The row's button calls it through
  // the message "ClickButton", so copies of the row call their own component.
  void ClickButton();
  void RemapRefs(RefRemapper& remap) override;
};

}  // namespace qm
