#pragma once
// The opponent view panel of an online race (on Modules::panelViewEnemy) and the pieces of its
// result: the first-wins bonus, the result dialog's background colours and its okay button.
//
// A race: ResetView when the run starts, StartView once when the multiplayer layer has decided
// it (a second call in the same race does nothing), HideEffect when the result animation ends,
// which opens the result dialog; its okay button banks the run and goes back to the menu.
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/RemapAll.h"

namespace qm {

// What the first-wins bonus pays for a win that brings the player's wins to `newTotalWin`, with
// `bonusWin` milestones (3, 10, 30 wins) already paid. A milestone reached late pays the ones
// skipped before it.
struct FirstWinsBonus {
  int coins = 0;
  int bonusWin = 0;   // the milestones paid afterwards
  int milestone = 0;  // 3, 10 or 30 when this win pays; 0 when it does not
};
FirstWinsBonus FirstWinsBonusFor(int newTotalWin, int bonusWin);

// Wins beyond this count no longer change the bonus state.
inline constexpr int kMaxCountedWins = 100;

class RunEffectViewEnemy : public ComponentOf<RunEffectViewEnemy> {
 public:
  Ref<ui::Text> textMessage;
  Color colorWin{0.2f, 0.85f, 0.25f, 1.0f};
  Color colorLose{0.9f, 0.2f, 0.2f, 1.0f};
  AudioClipRef audioEffect;
  Ref<ui::Image> avatarEnemy;
  Ref<ui::RawImage> imageCheck;  // the opponent's view
  Ref<GameObject> imageLoading;
  bool statusRun = false;
  Ref<GameObject> modelResultOnline;
  bool mesWin = true;
  std::string stringTitle;
  int bonusCoins = 0;

  RunEffectViewEnemy();
  void RemapRefs(RefRemapper& remap) override {
    RemapAll(remap, textMessage, avatarEnemy, imageCheck, imageLoading, modelResultOnline);
  }

  void ResetView();
  void StartView(bool gameWin);
  void HideEffect();

 private:
  void ShowResult(std::string_view trigger, std::string_view text, const Color& color);
  void ShowLoss();
  void ShowWin();
  void PayFirstWinsBonus();
  void ShowResultModel();
};

class ColorBGWinLose : public ComponentOf<ColorBGWinLose> {
 public:
  MaterialPtr matBackground, matGlow;
  Color winBackground{0.16f, 0.45f, 0.2f, 1.0f}, loseBackground{0.45f, 0.14f, 0.14f, 1.0f};
  Color winGlow{0.95f, 0.85f, 0.3f, 1.0f}, loseGlow{0.55f, 0.55f, 0.6f, 1.0f};

  void SetColor(bool winStatus);
};

// The race result dialog (Modules::resultOnlineBox).
class MessageResultOnline : public ComponentOf<MessageResultOnline> {
 public:
  Ref<ui::Text> textButOkay;

  MessageResultOnline();
  void RemapRefs(RefRemapper& remap) override { RemapAll(remap, textButOkay); }

  void ShowMessageBox();
  void UpdateLanguages();
  void ButtonOkayClick();
};

// A room button of the room dialog: joins its room through the multiplayer layer's object.
class ButtonRoom : public ComponentOf<ButtonRoom> {
 public:
  std::string nameRoom = "Room1";
  Ref<GameObject> networkManagerBox;

  ButtonRoom();
  void RemapRefs(RefRemapper& remap) override { RemapAll(remap, networkManagerBox); }

  void ClickButton();
};

}  // namespace qm
