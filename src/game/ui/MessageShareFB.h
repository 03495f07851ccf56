#pragma once
// The share dialog: offers to share the player's best score. Its button composes the share text
// (Modules::ClickShareFB) and opens the sharing page in the browser with the text as its query:
// the page named by the setting shareLink, else the page shipped with the game, which shows the
// text ready to copy. The text never reaches a shell or a file name; the browser opener takes
// http, https and the game's own pages only. When the page cannot be opened the dialog stays,
// telling the player so, instead of closing as if it had worked.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace qm {

class MessageShareFB : public ComponentOf<MessageShareFB> {
 public:
  Ref<ui::Text> textTitle, textNote, textButton;

  MessageShareFB();
  void StartShowMessage();
  void ButtonShareClick();
  void ButtonCloseClick();
  void RemapRefs(RefRemapper& remap) override;
};

}  // namespace qm
