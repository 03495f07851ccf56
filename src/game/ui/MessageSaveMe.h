#pragma once
// The save-me dialog: after a fatal crash (the runner opens it, HeroController::ShowBoxSaveMe) it
// offers a revive for 2^timeSaveMe keys while a countdown of timeCooldown seconds of game time
// runs out (physics steps, so it lasts the same on every device). Reviving calls
// Modules::HandleReborn; without the keys it hands over to the buy-keys dialog. The countdown's
// end, a tap outside the box or the back key end the run (Modules::EndRunWithoutRevive).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qm {

class MessageSaveMe : public ComponentOf<MessageSaveMe> {
 public:
  Ref<ui::Image> iconCooldown;  // its fill shows the time left
  Ref<ui::Text> textKey;        // keys this revive costs
  Ref<ui::Text> totalTextKey;   // keys owned
  Ref<ui::Text> textSaveMe;     // the title
  int timeCooldown = 3;         // seconds
  bool mesShow = false;         // the countdown runs
  int totalTime = 0;            // countdown length in physics steps
  int tunTime = 0;              // steps elapsed

  MessageSaveMe();

  // Fills the labels and starts the countdown; the dialog is already shown and opening.
  void StartShowMessage();
  // The revive button. Does nothing once the offer has ended.
  void ButtonSaveMeClick();
  // A tap beside the box (and the back key): the player declines, the run ends at once.
  void PanelOutsideClick();

  void FixedUpdate() override;
  void Update() override;
  void RemapRefs(RefRemapper& remap) override;

 private:
  void EndOffer(const char* reason);
};

}  // namespace qm
