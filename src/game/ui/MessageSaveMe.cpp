/*
 * Runs the timed revive offer. StartShowMessage raises mesShow and resets the step count,
 * FixedUpdate drains the cooldown icon, and the offer ends by timeout, by declining or by the
 * revive button. Whichever comes first clears mesShow, and the others check it, so the run is not
 * ended twice and a late press does nothing.
 */
#include "game/ui/MessageSaveMe.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/DialogSupport.h"
#include "game/ui/MessageBuyKeys.h"

namespace qm {

namespace {

// Callers build the fields even when logging is off; only the emit is skipped.
void Emit(std::string_view type, Json fields) {
  if (EventLog::enabled()) EventLog::Emit(type, std::move(fields));
}

}  // namespace

MessageSaveMe::MessageSaveMe() {
  RegisterMessage("StartShowMessage", &MessageSaveMe::StartShowMessage);
  RegisterMessage("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick);
  RegisterMessage("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick);
}

void MessageSaveMe::StartShowMessage() {
  const ui::UiFont font = TitleFontOf(Modules::indexLanguage);
  SetLabel(textSaveMe, std::string(AllLanguages::playSaveMe[Modules::indexLanguage]), font);
  SetLabel(totalTextKey, std::to_string(Modules::totalKey), font);
  SetLabel(textKey, std::to_string(Modules::RevivePrice()), font);
  if (ui::Image* fill = iconCooldown.get()) fill->SetFillAmount(1.0f);
  // At least one step, so that even a timeCooldown of 0 does not end the offer on the very first
  // FixedUpdate.
  totalTime = std::max(1, Modules::SecondsToTimePerFrame(timeCooldown));
  tunTime = 0;
  mesShow = true;
  Emit("save_me_offer", {{"price", Modules::RevivePrice()}, {"totalKey", Modules::totalKey}, {"steps", totalTime}});
}

void MessageSaveMe::FixedUpdate() {
  if (!mesShow) return;
  // With totalTime 150, step 75 leaves the fill at 0.5 and step 150 at 0; the offer ends one step
  // later, on the 151st.
  if (tunTime < totalTime) {
    ++tunTime;
    if (ui::Image* fill = iconCooldown.get())
      fill->SetFillAmount(1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime));
    return;
  }
  EndOffer("timeout");
}

void MessageSaveMe::PanelOutsideClick() {
  if (!mesShow) return;  // the offer has already ended one way or the other
  EndOffer("declined");
}

// Timeout and declining end the run the same way; the reason only goes to the log.
void MessageSaveMe::EndOffer(const char* reason) {
  mesShow = false;
  Emit("save_me_end", {{"reason", reason}});
  HideDialog(gameObject());
  Modules::EndRunWithoutRevive();
}

void MessageSaveMe::ButtonSaveMeClick() {
  if (!mesShow) return;
  // Cleared before the revive is tried, so the countdown cannot end the run while this dialog
  // closes or the buy-keys dialog is up.
  mesShow = false;
  tunTime = 0;
  CloseDialog(&gameObject());
  if (Modules::HandleReborn()) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    return;
  }
  GameObject* buyKeys = Modules::mesNotEnoughKey.get();
  auto* message = buyKeys ? buyKeys->GetComponent<MessageBuyKeys>() : nullptr;
  if (message == nullptr) {
    // Without the buy-keys dialog there is nothing left to offer: the run ends as if declined.
    Modules::EndRunWithoutRevive();
    return;
  }
  // Its opening makes the press's sound.
  OpenDialog(buyKeys, [message] { message->StartShowMessage(); });
}

void MessageSaveMe::Update() {
  if (mesShow && BackKeyPressed(engine())) PanelOutsideClick();
}

void MessageSaveMe::RemapRefs(RefRemapper& remap) {
  remap(iconCooldown);
  remap(textKey);
  remap(totalTextKey);
  remap(textSaveMe);
}

}  // namespace qm
