// The main page's in-run consumable buttons: one per consumable owned, made at the start of play
// in the HUD's column (Modules::containButtonBuy) from the button template (panelShowBuyItems),
// and made anew when a reward changes the stock during a run.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Image.h"
#include "game/core/Modules.h"
#include "game/ui/ButtonItemBuy.h"
#include "game/ui/PageMainGame.h"

namespace qm {

namespace {

// Between the run's start of play and the reset that ends it.
bool RunOn() { return Modules::statusGame != StatusGame::menu && Modules::statusGame != StatusGame::start; }

void RemoveButtons(GameObject& container) {
  for (Transform* child : container.transform().children()) {
    GameObject& button = child->gameObject();
    button.SetActive(false);  // out of the stack now; gone at the end of the frame
    container.engine().Destroy(button);
  }
}

}  // namespace

void PageMainGame::CreateButtonItemBuys() {
  const bool headStarts = Modules::totalHeadStart >= 1;
  if (headStarts)
    CallButtonItemBuy(0.0f, kFirstItemButtonY, Modules::iconHeadStart, Modules::totalHeadStart,
                      ButtonItemBuy::kHeadStart);
  if (Modules::totalScoreBooster >= 1)
    CallButtonItemBuy(0.0f, headStarts ? kSecondItemButtonY : kFirstItemButtonY, Modules::iconScoreBooster,
                      Modules::totalScoreBooster, ButtonItemBuy::kScoreBooster);
  // Locked until the runner finds open sky above it (or the guide's last step unlocks it).
  Modules::SetAllowHoverbike(false);
}

ButtonItemBuy* PageMainGame::CallButtonItemBuy(float pointX, float pointY, const SpriteRef& iconButton, int totalTime,
                                               std::string_view codeItem) {
  GameObject* container = Modules::containButtonBuy.get();
  GameObject* original = panelShowBuyItems.get();
  if (!container || !original) {
    log::Warning("no consumable button for " + std::string(codeItem) + ": the scene has no " +
                 (container ? "button template (panelShowBuyItems)" : "button column (containButtonBuy)"));
    return nullptr;
  }
  GameObject& made = engine().Clone(*original, container);
  made.transform().SetLocalPosition({pointX, pointY, 0.0f});
  made.transform().SetLocalEulerAngles(Vec3(0.0f));
  auto* button = made.GetComponent<ButtonItemBuy>();
  if (!button) button = &made.AddComponent<ButtonItemBuy>();
  button->codeItem = std::string(codeItem);
  if (GameObject* icon = made.FindChild("Icon"))
    if (auto* image = icon->GetComponent<ui::Image>()) image->sprite = ui::IconLibrary::Of(engine()).Find(iconButton);
  button->ShowCount(totalTime);
  // SetAllowHoverbike only switches the locks when the flag changes: a new button takes it as it is.
  button->ShowLock(button->IsHeadStart() && !Modules::allowUseHoverbike);
  made.SetActive(true);
  if (auto* animator = made.GetComponent<anim::Animator>()) animator->SetTrigger("TriOpen");
  if (EventLog::enabled())
    EventLog::Emit("item_buy_button", {{"item", std::string(codeItem)}, {"count", totalTime}, {"y", pointY}});
  return button;
}

void PageMainGame::ReCreateButtonItemBuys() {
  GameObject* container = Modules::containButtonBuy.get();
  if (!container) {
    log::Warning("the consumable buttons cannot be made anew: the scene has no button column (containButtonBuy)");
    return;
  }
  RemoveButtons(*container);
  // Between runs the next start of play makes them with the stock of then.
  if (!RunOn()) return;
  // A reward does not take away what the sky (or the guide) allowed.
  const bool allowed = Modules::allowUseHoverbike;
  CreateButtonItemBuys();
  Modules::SetAllowHoverbike(allowed);
}

}  // namespace qm
