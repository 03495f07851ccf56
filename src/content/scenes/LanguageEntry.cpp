/*
 * Keeps the language entry's flag, label and code in step with Modules::indexLanguage, and opens
 * the language list when pressed. Start and the "StartShowMessage" message run the same redraw, so
 * it can be repeated at will.
 */
#include "content/scenes/LanguageEntry.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/IconLibrary.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/text/MessageListLanguage.h"

namespace qm::content {

LanguageEntry::LanguageEntry() {
  RegisterMessage("StartShowMessage", &LanguageEntry::StartShowMessage);
  RegisterMessage("ButtonLanguageClick", &LanguageEntry::ButtonLanguageClick);
}

void LanguageEntry::StartShowMessage() {
  const int language = Modules::indexLanguage;
  // As size_t a negative language turns into a huge number, so the one bounds test below rejects
  // it too and the flag keeps its sprite.
  const auto index = static_cast<size_t>(language);
  if (ui::Image* flag = iconFlag.get(); flag && index < AllLanguages::listIconLang.size()) {
    flag->sprite = ui::IconLibrary::Of(engine()).Find(AllLanguages::listIconLang[index]);
  }
  if (ui::Text* label = textLanguage.get()) {
    label->SetText(std::string(AllLanguages::menuLanguage[language]));
    label->font = TitleFontOf(language);
  }
  if (ui::Text* value = valueLanguage.get()) {
    value->SetText(std::string(AllLanguages::listLangShort[language]));
    value->font = TitleFontOf(language);
  }
}

void LanguageEntry::ButtonLanguageClick() {
  GameObject* dialog = listLanguages.get();
  if (dialog == nullptr) return;
  // The dialog is built inactive, so it is activated before its animator is triggered and its rows
  // are built.
  dialog->SetActive(true);
  if (auto* animator = dialog->GetComponent<anim::Animator>()) animator->SetTrigger("TriOpen");
  if (auto* list = dialog->GetComponent<MessageListLanguage>()) list->StartShowMessage();
}

// A new Ref field needs its own line here.
void LanguageEntry::RemapRefs(RefRemapper& remap) {
  remap(listLanguages);
  remap(iconFlag);
  remap(textLanguage);
  remap(valueLanguage);
}

}  // namespace qm::content
