// The stack of power-up timers in the HUD: where a new timer goes and how a running one restarts.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/ui/PanelShowUseItem.h"

namespace qm {

namespace {

// Local x of the two columns: even slots stand in the left one, odd slots in the right.
constexpr float kLeftColumnX = -490.0f;
constexpr float kRightColumnX = 250.0f;
constexpr float kSlotHeight = 60.0f;

// Matches on codeItemNow, so a kind of item has at most one timer as long as new ones are made
// through SetPanelShowItem.
PanelShowUseItem* FindTimer(GameObject& container, TypeItems codeItem) {
  for (Transform* child : container.transform().children())
    if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>(); panel && panel->codeItemNow == codeItem)
      return panel;
  return nullptr;
}

// Both triggers are cleared before TriOpen is set, so a close still pending cannot play after the
// reopening. The slot stays as it was; only the time starts over.
void Restart(PanelShowUseItem& panel, TypeItems codeItem) {
  if (auto* animator = panel.gameObject().GetComponent<anim::Animator>()) {
    animator->ResetTrigger("TriOpen");
    animator->ResetTrigger("TriClose");
    animator->SetTrigger("TriOpen");
  }
  panel.ResetTime(Modules::GetTimeItemUse(codeItem));
}

void Fill(GameObject& panel, TypeItems codeItem, const SpriteRef& icon) {
  if (GameObject* o = panel.FindChild("Icon"))
    if (auto* image = o->GetComponent<ui::Image>()) image->sprite = ui::IconLibrary::Of(panel.engine()).Find(icon);
  if (GameObject* o = panel.FindChild("RunTime"))
    if (auto* image = o->GetComponent<ui::Image>()) image->SetFillAmount(1.0f);
  // Only the hoverboard shows a count, one less than totalSkis: a total of 4 reads 3. Other kinds
  // get an empty text, which clears whatever the template held.
  if (GameObject* o = panel.FindChild("Number"))
    if (auto* text = o->GetComponent<ui::Text>())
      text->SetText(codeItem == TypeItems::hoverboard ? std::to_string(Modules::totalSkis - 1) : std::string());
}

}  // namespace

// Takes the lowest free slot, but with consumables owned it tries odd slots only, which keeps new
// timers out of the left column. With 0, 1 and 3 used it returns 2 normally and 5 with
// consumables.
int Modules::NextTimerSlot(std::vector<int> used, bool consumablesOwned) {
  std::sort(used.begin(), used.end());
  // Within the largest used slot + 2 there is always an allowed free one.
  for (int slot = consumablesOwned ? 1 : 0;; slot += consumablesOwned ? 2 : 1)
    if (!std::binary_search(used.begin(), used.end(), slot)) return slot;
}

// The integer division pairs slots into rows: 4 and 5 both give row 2, so y is 120, at x -490 and
// 250.
Vec3 Modules::TimerSlotPosition(int slot) {
  const float x = slot % 2 == 0 ? kLeftColumnX : kRightColumnX;
  return {x, static_cast<float>(slot / 2) * kSlotHeight, 0.0f};
}

PanelShowUseItem* Modules::SetPanelShowItem(TypeItems codeItem, const SpriteRef& icon) {
  GameObject* container = containMesItems.get();
  if (!container) return nullptr;
  if (PanelShowUseItem* running = FindTimer(*container, codeItem)) {
    Restart(*running, codeItem);
    if (EventLog::enabled())
      EventLog::Emit("powerup_timer",
                     {{"kind", TypeItemsName(codeItem)}, {"slot", running->numberSlot}, {"restarted", true}});
    return running;
  }
  std::vector<int> used;
  for (Transform* child : container->transform().children())
    if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>()) used.push_back(panel->numberSlot);
  const int slot = NextTimerSlot(std::move(used), totalHeadStart != 0 || totalScoreBooster != 0);
  // The template must match the column, so it is chosen by the same parity test as in
  // TimerSlotPosition. Without one no timer is made.
  GameObject* original = (slot % 2 == 0 ? panelShowEatItemsLeft : panelShowEatItemsRight).get();
  if (!original) return nullptr;
  GameObject& panel = container->engine().Clone(*original, container);
  panel.transform().SetLocalPosition(TimerSlotPosition(slot));
  auto* timer = panel.GetComponent<PanelShowUseItem>();
  if (!timer) timer = &panel.AddComponent<PanelShowUseItem>();
  // The slot is recorded on the panel because later calls rebuild the used list from the
  // container's children.
  timer->numberSlot = slot;
  timer->codeItemNow = codeItem;
  timer->timeUseItem = GetTimeItemUse(codeItem);
  Fill(panel, codeItem, icon);
  panel.SetActive(true);
  if (auto* animator = panel.GetComponent<anim::Animator>()) animator->SetTrigger("TriOpen");
  if (EventLog::enabled())
    EventLog::Emit("powerup_timer", {{"kind", TypeItemsName(codeItem)}, {"slot", slot}, {"restarted", false}});
  return timer;
}

}  // namespace qm
