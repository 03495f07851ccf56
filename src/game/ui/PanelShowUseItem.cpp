/*
 * Counts a power-up's duration in physics steps and carries it through to its end on the runner.
 * When runTimeCool reaches totalTime, FixedUpdate calls SetClosePanel, which plays the closing
 * animation and books DestroyPanel for later. RemovePanel ends a panel early by moving the count
 * to its end, so both endings share that path. While closing_ is set, ResetTime can still call the
 * end off.
 */
#include "game/ui/PanelShowUseItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/ui/HudStack.h"

namespace qm {

namespace {

void Push(GameObject& panel) {
  if (auto* body = panel.GetComponent<HudStackBody>()) body->AddForce(PanelShowUseItem::kPushDown);
}

HeroController* Runner() {
  GameObject* runner = Modules::mainCharacter.get();
  return runner ? runner->GetComponent<HeroController>() : nullptr;
}

}  // namespace

void PanelShowUseItem::Start() {
  Push(gameObject());
  // Removed before its first step (a flight taken over in the frame it began): it still goes.
  const bool removing = removeRequested_;
  // ResetTime below clears the request and sets handleContent back to true, so both are read first
  // and handed to RemovePanel again afterwards.
  const bool handle = handleContent;
  ResetTime(timeUseItem);
  if (removing) RemovePanel(handle);
  if (GameObject* bar = gameObject().FindChild("RunTime")) imgProgressBar = bar->GetComponent<ui::Image>();
}

void PanelShowUseItem::ResetTime(Vec2 newTime) {
  timeUseItem = newTime;
  const int seconds = RoundToEven(engine().random().Range(newTime.x, newTime.y));
  totalTime = Modules::SecondsToTimePerFrame(seconds);
  runTimeCool = 0;
  removeRequested_ = false;
  // A pickup that arrives while the panel is closing keeps it: the pending end would otherwise
  // take away the power-up just taken again.
  if (closing_) {
    CancelInvoke(kDestroyPanel);
    closing_ = false;
  }
  handleContent = true;
}

bool PanelShowUseItem::Counting() const {
  // Returns before the flight and status tests, so neither can hold these two timers.
  if (codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike) return true;
  const bool flight = Modules::useRocket || Modules::useJumper || Modules::useCable;
  return !flight && Modules::statusGame == StatusGame::play;
}

void PanelShowUseItem::FixedUpdate() {
  // Destroys the object without DestroyPanel, so no power-up is ended on the runner and no panel
  // above is lowered.
  if (Modules::statusGame == StatusGame::over) {
    engine().Destroy(gameObject());
    return;
  }
  ui::Image* bar = imgProgressBar.get();
  // Counting() is not asked here, so a removed panel closes even while its timer stands still.
  // With totalTime 3, three counted steps empty the bar and the fourth starts the close.
  if (runTimeCool >= totalTime) {
    if (bar) bar->SetFillAmount(0.0f);
    // Once: the close runs its course and ends the power-up a single time.
    if (!closing_) SetClosePanel();
    return;
  }
  if (Counting()) runTimeCool = runTimeCool + 1;
  if (bar && totalTime > 0)
    bar->SetFillAmount(static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime));
}

// Also works on a panel already closing: DestroyPanel reads handleContent only when it runs, so
// false still keeps it from ending the power-up.
void PanelShowUseItem::RemovePanel(bool handleContentInput) {
  removeRequested_ = true;
  handleContent = handleContentInput;
  runTimeCool = totalTime;
}

void PanelShowUseItem::SetClosePanel() {
  closing_ = true;
  if (auto* animator = gameObject().GetComponent<anim::Animator>()) animator->SetTrigger("TriClose");
  Invoke(kDestroyPanel, kCloseSeconds);
}

void PanelShowUseItem::DestroyPanel() {
  if (handleContent) EndPowerUp();
  LetPanelsAboveFall();
  if (EventLog::enabled())
    EventLog::Emit("powerup_timer_closed",
                   {{"kind", TypeItemsName(codeItemNow)}, {"slot", numberSlot}, {"ended", handleContent}});
  engine().Destroy(gameObject());
}

void PanelShowUseItem::EndPowerUp() {
  HeroController* hero = Runner();
  if (!hero) return;
  switch (codeItemNow) {
    case TypeItems::sneaker:
      hero->RemovePowerItem();
      break;
    case TypeItems::magnet:
      hero->RemoveMagnetItem(true);
      break;
    case TypeItems::xpoint:
      hero->RemoveXPointItem();
      break;
    case TypeItems::hoverboard:
      hero->RemoveSkisItem(true);
      break;
    default:
      // Flights end at the apex after their panel has gone (the runner watches for it).
      break;
  }
}

// Slots of equal parity share a column, so falling one place means two slot numbers less. When
// slot 1 leaves, 3 becomes 1 and 5 becomes 3, while 2 and 4 stay. The push sets each moved panel
// falling again.
void PanelShowUseItem::LetPanelsAboveFall() {
  Transform* parent = transform().parent();
  if (!parent) return;
  for (Transform* child : parent->children()) {
    auto* other = child->gameObject().GetComponent<PanelShowUseItem>();
    if (!other || other == this || other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot) continue;
    other->numberSlot = other->numberSlot - 2;
    Push(child->gameObject());
  }
}

float PanelShowUseItem::TimeLeft() const {
  const int steps = totalTime > runTimeCool ? totalTime - runTimeCool : 0;
  return static_cast<float>(steps * engine().time().fixedDeltaTime);
}

Json PanelShowUseItem::Dump() const {
  return Json({{"kind", TypeItemsName(codeItemNow)},
               {"slot", numberSlot},
               {"timeLeft", TimeLeft()},
               {"totalSeconds", static_cast<float>(totalTime * engine().time().fixedDeltaTime)},
               {"counting", Counting()},
               {"closing", closing_}});
}

}  // namespace qm
