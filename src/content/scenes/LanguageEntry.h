#pragma once
// The placeholder main scene's language entry: the current language's flag, the label
// menuLanguage and the language code, as the settings dialog shows them. Pressing it opens the
// language list; after a switch the list redraws it through "StartShowMessage", as it redraws
// the settings dialog.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm::content {

class LanguageEntry : public ComponentOf<LanguageEntry> {
 public:
  Ref<GameObject> listLanguages;  // the language list dialog
  Ref<ui::Image> iconFlag;
  Ref<ui::Text> textLanguage;
  Ref<ui::Text> valueLanguage;

  LanguageEntry();
  void Start() override { StartShowMessage(); }
  // Labels for the current language.
  void StartShowMessage();
  // Shows the list, starts its opening and builds it.
  void ButtonLanguageClick();
  void RemapRefs(RefRemapper& remap) override;
};

}  // namespace qm::content
