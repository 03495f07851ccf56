#include "game/text/MessageListLanguage.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/DialogController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourcePool.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Image.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/text/ButtonLanguage.h"
#include "game/text/LanguageChoice.h"

namespace qm {

namespace {

// The button sound on a free one-shot source, unless sound effects are off.
void PlayButtonSound() {
  if (Modules::volumeAction < 1 || !Modules::audioButton) return;
  AudioSource* source = FirstFreeSource(Modules::audioSource);
  if (source == nullptr) return;
  source->SetClip(Modules::audioButton);
  source->SetPitch(1.0f);
  source->SetVolume(1.0f);
  source->Play();
}

void FillRow(GameObject& row, int language, GameObject& dialog) {
  const auto index = static_cast<size_t>(language);
  if (GameObject* avatar = row.FindChild(MessageListLanguage::kRowAvatar)) {
    // Rows are copies of the first one: a row without an icon of its own shows none rather
    // than the first language's flag.
    if (auto* image = avatar->GetComponent<ui::Image>()) {
      image->sprite = index < AllLanguages::listIconLang.size()
                          ? ui::IconLibrary::Of(row.engine()).Find(AllLanguages::listIconLang[index])
                          : ui::Sprite{};
    }
  }
  if (GameObject* name = row.FindChild(MessageListLanguage::kRowName)) {
    if (auto* text = name->GetComponent<ui::Text>()) {
      text->SetText(std::string(AllLanguages::listLanguage[language]));
      text->font = TitleFontOf(language);
    }
  }
  if (auto* button = row.GetComponent<ButtonLanguage>()) {
    button->indexLang = language;
    button->listLanguageBox = &dialog;
  }
}

}  // namespace

MessageListLanguage::MessageListLanguage() {
  RegisterMessage("StartShowMessage", &MessageListLanguage::StartShowMessage);
  RegisterMessage("ChangeLanguage", &MessageListLanguage::ChangeLanguage);
  RegisterMessage("CloseListLanguage", &MessageListLanguage::CloseListLanguage);
}

void MessageListLanguage::StartShowMessage() {
  const int current = Modules::indexLanguage;
  if (ui::Text* title = textTitle.get()) {
    title->SetText(std::string(AllLanguages::menuLanguage[current]));
    title->font = TitleFontOf(current);
  }
  GameObject* content = contentList.get();
  if (content == nullptr) return;
  // Rows of an earlier build go at the end of the frame; hidden now, they take no room and are
  // not drawn in the meantime.
  GameObject* item = nullptr;
  for (size_t i = 0; i < content->childCount(); ++i) {
    GameObject* child = content->GetChild(i);
    if (child->name() == kTemplateRow) {
      if (item == nullptr) item = child;
      continue;
    }
    child->SetActive(false);
    engine().Destroy(*child);
  }
  if (item == nullptr) {
    log::Warning("language list: the content has no template row named 'Item'");
    return;
  }
  bool first = true;
  for (int language = 0; language < static_cast<int>(AllLanguages::languageCount); ++language) {
    if (!IsLanguageSupported(language)) continue;
    GameObject& row = first ? *item : engine().Clone(*item, content);
    // Copies are named after their language ("ItemKR"), so the next build tells them from the
    // template and a script can press a language's row by its path.
    if (!first) row.SetName(std::string(kTemplateRow) + std::string(AllLanguages::listLangShort[language]));
    first = false;
    row.SetActive(true);
    FillRow(row, language, gameObject());
  }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
  if (!IsLanguageSupported(indexLang)) {
    log::Warning("language list: " + std::to_string(indexLang) + " is not a language that can be chosen");
    return;
  }
  Modules::indexLanguage = indexLang;
  Modules::SaveSettingValue();
  if (EventLog::enabled()) {
    EventLog::Emit("language", {{"index", indexLang}, {"code", std::string(AllLanguages::listLangShort[indexLang])}});
  }
  if (GameObject* setting = settingBox.get()) setting->SendMessage(kRedrawSetting);
  if (GameObject* pause = pauseBox.get()) pause->SendMessage(kRedrawPause);
  if (Component* page = Modules::pageMainGame.get()) page->gameObject().SendMessage(kRedrawMainPage);
  CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
  if (auto* animator = gameObject().GetComponent<anim::Animator>()) animator->SetTrigger("TriClose");
  PlayButtonSound();
}

void MessageListLanguage::Update() {
  const Input* input = Input::Find(engine());
  if (input == nullptr || !input->backPressed()) return;
  // Once the closing has started, further presses have nothing left to close.
  if (const auto* dialog = gameObject().GetComponent<anim::DialogController>(); dialog && !dialog->isOpen()) return;
  CloseListLanguage();
}

void MessageListLanguage::RemapRefs(RefRemapper& remap) {
  remap(settingBox);
  remap(pauseBox);
  remap(contentList);
  remap(textTitle);
}

}  // namespace qm
