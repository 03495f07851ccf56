#pragma once
// The rate dialog: asks the player to rate the game and opens the rating link
// (Modules::linkChange followed by Modules::linkStoreGame, both settings) in the browser. Once
// the player pressed it, clickRate is 1 and saved, so the main page never offers the dialog
// again, whether or not the browser could show the page (the player did what was asked).
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace qm {

class MessageRate : public ComponentOf<MessageRate> {
 public:
  Ref<ui::Text> textTitle, textNote, textButton;

  MessageRate();
  void StartShowMessage();
  void ButtonRateClick();
  void ButtonCloseClick();
  void RemapRefs(RefRemapper& remap) override;
};

}  // namespace qm
