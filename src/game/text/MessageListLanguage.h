#pragma once
// The language list dialog. Opened from the settings dialog (shown, "TriOpen", StartShowMessage),
// it lists every selectable language with its flag and its name in its own font; a row's press
// switches the interface language, saves it with the other settings, relabels the dialogs and
// the page that are on screen and closes the list.
//
// Relabelling after a switch goes by message, so the dialogs and the page need no link back to
// this one: "StartShowMessage" to settingBox (the settings dialog redraws itself), "UpdateLanguages"
// to pauseBox and "ChangeAllLanguage" to the main page (Modules::pageMainGame). Each registers
// its handler under that name; an object that has none is left alone.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace qm {

class MessageListLanguage : public ComponentOf<MessageListLanguage> {
 public:
  static constexpr std::string_view kTemplateRow = "Item";
  static constexpr std::string_view kRowAvatar = "Avatar";
  static constexpr std::string_view kRowName = "Name";
  // Messages sent after a switch.
  static constexpr std::string_view kRedrawSetting = "StartShowMessage";
  static constexpr std::string_view kRedrawPause = "UpdateLanguages";
  static constexpr std::string_view kRedrawMainPage = "ChangeAllLanguage";

  Ref<GameObject> settingBox;   // the settings dialog
  Ref<GameObject> pauseBox;     // the pause dialog
  Ref<GameObject> contentList;  // parent of the rows; holds the template row "Item"
  Ref<ui::Text> textTitle;

  MessageListLanguage();

  // Builds the list: the title in the current language, one row per selectable language (the
  // template row for the first, copies of it for the others; rows of an earlier build go).
  void StartShowMessage();
  // Switches to the language at indexLang. An index that is not a selectable language changes
  // nothing (and is logged): it can only come from a broken row.
  void ChangeLanguage(int indexLang);
  // Starts the closing animation ("TriClose") with the button sound.
  void CloseListLanguage();

  // The device's back key closes the list while it is open.
  void Update() override;
  void RemapRefs(RefRemapper& remap) override;
};

}  // namespace qm
