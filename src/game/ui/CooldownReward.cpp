/*
 * Offers a free reward for a watched video, once per cooldown. ShowMessageBox fills the labels and
 * starts a repeating UpdateTime, which works out from a saved time stamp whether the button is
 * ready; ButtonViewAdsClick restarts the cooldown and asks for the video, and CallReward hands out
 * the reward. The two dialog classes differ only in the FreeRewardKind they pass, whose stampName
 * keeps their cooldowns apart.
 */
#include "game/ui/CooldownReward.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/services/ADSController.h"
#include "game/text/AllLanguages.h"
#include "game/ui/DialogBackKey.h"
#include "game/ui/DialogLabels.h"
#include "game/ui/DialogOpening.h"

namespace qm {

namespace {

constexpr float kUpdateEvery = 1.0f;

const FreeRewardKind kKeyReward{profile_key::kGetKey, "Key", AllLanguages::menuGetKeys, AllLanguages::menuNoteKeys};
const FreeRewardKind kSkisReward{profile_key::kGetSkis, "Skis", AllLanguages::menuGetHoverboard,
                                 AllLanguages::menuNoteHoverboard};

}  // namespace

CooldownKey::CooldownKey() : FreeRewardDialog(kKeyReward) {}
CooldownSkis::CooldownSkis() : FreeRewardDialog(kSkisReward) {}

FreeRewardDialog::FreeRewardDialog(const FreeRewardKind& kind) : kind_(kind) {
  RegisterMessage("ShowMessageBox", &FreeRewardDialog::ShowMessageBox);
  RegisterMessage("ButtonViewAdsClick", &FreeRewardDialog::ButtonViewAdsClick);
  RegisterMessage("ButtonCloseClick", &FreeRewardDialog::ButtonCloseClick);
}

void FreeRewardDialog::ShowMessageBox() {
  openedFrame_ = engine().time().frameCount;
  SetDialogLabel(textTitle, kind_.title);
  SetDialogLabel(textInfo, kind_.info, LabelFont::B);
  // An earlier timer is dropped first, so showing the box twice does not leave two running.
  CancelInvoke(kUpdateTime);
  UpdateTime();
  InvokeRepeating(kUpdateTime, kUpdateEvery, kUpdateEvery);
}

void FreeRewardDialog::UpdateTime() {
  const DateTime now = Platform::Current().clock().Now();
  double elapsed = DateTime::SecondsBetween(Modules::LoadOldDateTime(kind_.stampName), now);
  // Happens when the clock has been set back; without a fresh stamp the wait would stretch until
  // the clock caught up with the old one.
  if (elapsed < 0) {
    log::Warning(std::string(kind_.stampName) + ": the cooldown started later than now; it starts again");
    Modules::SaveNewDateTime(kind_.stampName);
    elapsed = 0;
  }
  // At least 1, so the division below is never by zero. With a cooldown of 300 and 75 seconds
  // elapsed, share is 0.25 and 225 seconds are left.
  const double cooldown = std::max(secondsCooldown, 1);
  const double share = elapsed / cooldown;
  allowClick = share >= 1.0;
  secondsLeft_ = allowClick ? 0.0 : cooldown - elapsed;
  if (ui::Image* bar = runProgress.get()) bar->SetFillAmount(static_cast<float>(std::min(share, 1.0)));
  ShowStatus();
  if (EventLog::enabled()) {
    EventLog::Emit("cooldown", {{"reward", std::string(kind_.item)}, {"left", secondsLeft_}, {"ready", allowClick}});
  }
}

void FreeRewardDialog::ShowStatus() {
  SetDialogLabel(textStatus, allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
  if (ui::Image* button = imageButton.get()) button->color = allowClick ? colorReady : colorWait;
}

void FreeRewardDialog::ButtonViewAdsClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!allowClick) return;
  ADSController* ads = ADSController::Instance;
  if (!ads) {
    // Without the ad controller no video can be shown: the wait is not spent on nothing.
    log::Warning("no ad controller: the free " + std::string(kind_.item) + " cannot be offered");
    return;
  }
  // The cooldown starts at the request, not at the reward, and UpdateTime then clears allowClick,
  // so another press during the video is refused.
  Modules::SaveNewDateTime(kind_.stampName);
  Modules::itemBonusViewAds = std::string(kind_.item);
  UpdateTime();
  // The answer can come after the dialog is gone; the Ref then yields null and the call is
  // dropped.
  Ref<FreeRewardDialog> self(this);
  ads->RequestRewardBasedVideo(true, [self](bool rewarded) {
    if (FreeRewardDialog* dialog = self.get()) dialog->CallReward(rewarded);
  });
}

void FreeRewardDialog::CallReward(bool obj) {
  if (!obj) return;
  // The leaderboard's double-coins video may have been asked for since this one started.
  Modules::itemBonusViewAds = std::string(kind_.item);
  Modules::RewardKeysSkis();
}

void FreeRewardDialog::ButtonCloseClick() {
  // Stops the countdown, which ShowMessageBox starts again.
  CancelInvoke(kUpdateTime);
  CloseDialog(&Box(), true);
}

void FreeRewardDialog::Update() {
  if (BackKeyCloses(Box(), openedFrame_)) ButtonCloseClick();
}

void FreeRewardDialog::RemapRefs(RefRemapper& remap) {
  remap(runProgress);
  remap(messageBox);
  remap(textTitle);
  remap(textInfo);
  remap(textStatus);
  remap(imageButton);
}

}  // namespace qm
