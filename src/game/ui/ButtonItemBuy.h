#pragma once
// An in-run consumable button (the main page makes one per consumable owned at the start of play,
// PageMainGame::CreateButtonItemBuys): a press in `play` spends one head start or score booster
// and starts it on the runner (HeroController::RunFunctionItem with useBuy). The head start is
// pressed only while Modules::allowUseHoverbike holds (open sky, not under a roof or in a tunnel),
// and shows its lock ("IconLock" and its children) otherwise; during the first-run guide it counts
// only at the guide's last step, which it ends, and the booster not at all.
//
// The buttons stand in a HudStack column under Modules::containButtonBuy; the last one spent
// closes ("TriClose"), and its closing animation's AddForeDown lets the buttons above fall into
// its place.
//
//   children: "Icon" (image), "Number" (text: how many are left), "IconLock" (head start only)
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

class ButtonItemBuy : public ComponentOf<ButtonItemBuy> {
 public:
  static constexpr std::string_view kHeadStart = "headStart";
  static constexpr std::string_view kScoreBooster = "scoreBooster";
  static constexpr Vec2 kPushDown{1.0f, -7000.0f};
  static constexpr int kGuideStepOfHeadStart = 5;

  std::string codeItem;  // kHeadStart or kScoreBooster

  ButtonItemBuy();

  // The button's press.
  void ClickButton();
  // End of the closing animation: the other buttons fall into the freed place.
  void AddForeDown();

  bool IsHeadStart() const { return codeItem == kHeadStart; }
  // Shows or hides the lock (head start only; the others have none).
  void ShowLock(bool locked);
  void ShowCount(int count);
  // Shown and not closing: a press still means something.
  bool Pressable() const;

 private:
  // The stock and its save for this button's kind, or null for an unknown code.
  int* Stock() const;
  void Spend(int& stock);
  bool closing_ = false;
};

}  // namespace qm
