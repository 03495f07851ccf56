/*
 * Turns a press into one spent consumable. ClickButton decides whether the press counts, Spend
 * takes one from the stock, saves it and starts the effect on the runner, and the last one spent
 * leads through the closing animation to AddForeDown. The counts live in Modules, not in the
 * button, so Stock hands out a pointer to the live counter and Spend changes it in place.
 */
#include "game/ui/ButtonItemBuy.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/ui/HudStack.h"

namespace qm {

namespace {

HeroController* Runner() {
  GameObject* runner = Modules::mainCharacter.get();
  return runner ? runner->GetComponent<HeroController>() : nullptr;
}

bool GuideRuns() { return Modules::gameGuide == "YES"; }

// Switches the object and its direct children only; deeper descendants keep their own active flag.
void SetShownWithChildren(GameObject& object, bool shown) {
  object.SetActive(shown);
  for (Transform* child : object.transform().children()) child->gameObject().SetActive(shown);
}

}  // namespace

ButtonItemBuy::ButtonItemBuy() {
  RegisterMessage("ClickButton", &ButtonItemBuy::ClickButton);
  RegisterMessage("AddForeDown", &ButtonItemBuy::AddForeDown);
}

int* ButtonItemBuy::Stock() const {
  if (codeItem == kHeadStart) return &Modules::totalHeadStart;
  if (codeItem == kScoreBooster) return &Modules::totalScoreBooster;
  return nullptr;
}

bool ButtonItemBuy::Pressable() const { return gameObject().activeInHierarchy() && !closing_; }

void ButtonItemBuy::ClickButton() {
  if (Modules::statusGame != StatusGame::play || !Pressable()) return;
  int* stock = Stock();
  if (!stock) {
    log::Warning(gameObject().Path() + ": a consumable button for '" + codeItem + "', which the game does not have");
    return;
  }
  if (IsHeadStart()) {
    if (!Modules::allowUseHoverbike) return;
    if (GuideRuns()) {
      // During the guide the head start counts only at step 5, and the press moves stepGuide on to
      // 6 before EndGuide runs.
      if (Modules::stepGuide != kGuideStepOfHeadStart) return;
      Modules::stepGuide = Modules::stepGuide + 1;
      if (HeroController* hero = Runner()) hero->EndGuide();
      if (EventLog::enabled()) EventLog::Emit("guide_step", {{"step", Modules::stepGuide}});
    }
  } else if (GuideRuns()) {
    return;
  }
  if (*stock >= 1) Spend(*stock);
}

void ButtonItemBuy::Spend(int& stock) {
  HeroController* hero = Runner();
  if (!hero) {
    log::Warning("consumable button: no runner to start the " + codeItem + " on; nothing is spent");
    return;
  }
  stock = stock - 1;
  if (IsHeadStart())
    Modules::SaveHeadStart();
  else
    Modules::SaveScoreBooster();
  ShowCount(stock);
  const TypeItems kind = IsHeadStart() ? TypeItems::hoverbike : TypeItems::scoreBooster;
  hero->RunFunctionItem(kind, hero->transform().position().x, true);
  if (EventLog::enabled()) EventLog::Emit("item_buy_used", {{"item", codeItem}, {"left", stock}});
  // From a stock of 2 the count falls to 1 and the button stays; from 1 it falls to 0 and the
  // button closes.
  if (stock > 0) return;
  // Set before the animation starts, so Pressable refuses presses while it plays; nothing in this
  // class clears it again.
  closing_ = true;
  if (auto* animator = gameObject().GetComponent<anim::Animator>())
    animator->SetTrigger("TriClose");
  else
    AddForeDown();  // nothing plays out: the place is free at once
}

// Hides this button first, then pushes those siblings of another codeItem that carry a
// HudStackBody; comparing the codes also leaves this button itself out.
void ButtonItemBuy::AddForeDown() {
  gameObject().SetActive(false);
  Transform* parent = transform().parent();
  if (!parent) return;
  for (Transform* child : parent->children()) {
    auto* other = child->gameObject().GetComponent<ButtonItemBuy>();
    if (!other || other->codeItem == codeItem) continue;
    if (auto* body = child->gameObject().GetComponent<HudStackBody>()) body->AddForce(kPushDown);
  }
}

void ButtonItemBuy::ShowLock(bool locked) {
  if (GameObject* lock = gameObject().FindChild("IconLock")) SetShownWithChildren(*lock, locked);
}

void ButtonItemBuy::ShowCount(int count) {
  if (GameObject* number = gameObject().FindChild("Number"))
    if (auto* text = number->GetComponent<ui::Text>()) text->SetText(std::to_string(count));
}

}  // namespace qm
