#pragma once
// The two free-reward dialogs of the menu: CooldownKey (a free key) and CooldownSkis (free
// hoverboards), opened by the "+" beside the menu's key and hoverboard counters. Each pays for a
// rewarded video once its cooldown has passed since the last time the player pressed its button;
// the start of the cooldown is a saved timestamp ("GetKey", "GetSkis"), so it runs on across
// launches.
//
// While the dialog is open the bar fills with the share of the cooldown gone by (UpdateTime, at
// once and every second): below 1 the status says menuPleaseWait and the button only plays its
// sound; full, it says menuClickView and the button starts the next cooldown at once, then asks
// the ad controller for a rewarded video whose completion pays (Modules::RewardKeysSkis). A
// start time later than now (the device clock was set back) restarts the cooldown from now,
// so turning the clock back never shortens the wait. Events `cooldown` {reward, left, ready}.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/text/LangText.h"

namespace qm {

// What tells the two dialogs apart.
struct FreeRewardKind {
  std::string_view stampName;  // the timestamp's prefix
  std::string_view item;       // Modules::itemBonusViewAds while the video runs
  const LangText& title;
  const LangText& info;
};

class FreeRewardDialog : public Component {
 public:
  int secondsCooldown = 15;
  Ref<ui::Image> runProgress;  // filled by the share of the cooldown gone by
  Ref<GameObject> messageBox;  // the dialog (the component's own object when empty)
  bool allowClick = false;
  Ref<ui::Text> textTitle, textInfo, textStatus;
  Ref<ui::Image> imageButton;  // the video button, greyed while the cooldown runs
  Color colorReady{0.26f, 0.76f, 0.36f, 1.0f};
  Color colorWait{0.42f, 0.46f, 0.52f, 1.0f};

  void ShowMessageBox();
  void UpdateTime();
  QM_DELAYED_CALL(FreeRewardDialog, UpdateTime);
  void ButtonViewAdsClick();
  void CallReward(bool obj);
  void ButtonCloseClick();

  // Seconds of the cooldown still to wait (0 when ready).
  double SecondsLeft() const { return secondsLeft_; }
  const FreeRewardKind& kind() const { return kind_; }

  void Update() override;
  void RemapRefs(RefRemapper& remap) override;

 protected:
  explicit FreeRewardDialog(const FreeRewardKind& kind);

 private:
  GameObject& Box() { return messageBox ? *messageBox.get() : gameObject(); }
  void ShowStatus();
  const FreeRewardKind& kind_;
  double secondsLeft_ = 0.0;
  long long openedFrame_ = -1;
};

class CooldownKey : public FreeRewardDialog {
 public:
  CooldownKey();
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<CooldownKey>(*this); }
};

class CooldownSkis : public FreeRewardDialog {
 public:
  CooldownSkis();
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<CooldownSkis>(*this); }
};

}  // namespace qm
