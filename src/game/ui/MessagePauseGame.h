#pragma once
// The pause dialog. Opening it stops game time (time scale 0): physics steps, delayed calls and
// every timer that counts them stand still while per-frame work, dialogs and sounds go on. Resume
// (its close button, or the back key) hands over to the resume countdown, which restores game
// time when it reaches 0. Home abandons the run: the coins are banked and a better score kept, as
// at a game over, but without the result pages.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/ResourceRefs.h"

namespace qm {

class MessagePauseGame : public ComponentOf<MessagePauseGame> {
 public:
  Ref<GameObject> countTimeResume;  // the resume countdown dialog (MessageTimeCount)
  TemplateRef effectCount;          // template of the countdown's number effect
  Ref<ui::Text> textTitle;          // "paused"
  Ref<ui::Text> textGoHome;         // the home button's label

  MessagePauseGame();

  // The dialog is shown and opening: relabels it and stops game time.
  void ShowMessageBox();
  void UpdateLanguages();
  // Resume: the dialog closes and the countdown starts; game time stays stopped until it ends.
  void ButtonCloseClick();
  // Leave the run for the menu.
  void ButtonHomeClick();

  void Update() override;
  void RemapRefs(RefRemapper& remap) override;

 private:
  // The back key that paused the game must not also resume it in the same frame.
  long long pausedAtFrame_ = -1;
};

}  // namespace qm
