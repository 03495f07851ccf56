/*
 * Runs the fold of a list row in three stages: ButtonDown or ButtonUp calls StartFold, FixedUpdate
 * moves the row's height one step at a time, and FinishFold settles the result. While mesRun is
 * set both entry points return early, so a fold is never reversed or restarted halfway. statusOpen
 * keeps its old value until FinishFold, which lets FixedUpdate tell an opening row from a closing
 * one.
 */
#include "game/ui/ButtonDownItem.h"

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/ui/RemapAll.h"

namespace qm {

ButtonDownItem::ButtonDownItem() {
  RegisterMessage("ButtonClick", &ButtonDownItem::ButtonClick);
  RegisterMessage("ButtonDown", &ButtonDownItem::ButtonDown);
  RegisterMessage("ButtonUp", &ButtonDownItem::ButtonUp);
}

void ButtonDownItem::RemapRefs(RefRemapper& remap) {
  RemapAll(remap, listItems, objParent, myScrollrect, layoutEdit, foldMark);
}

void ButtonDownItem::Start() { Prepare(); }

// Does its work once, from Start or from the first ButtonDown or ButtonUp, so a row reached before
// its Start still has its layout and step size. The scroll view's elasticity and deceleration have
// to be read here, before this row's TurnOffEffectScroll zeroes them, or TurnOnEffectScroll would
// have nothing to restore.
void ButtonDownItem::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  if (ui::ScrollRect* scroll = myScrollrect.get()) {
    originElas = scroll->elasticity;
    originDeceler = scroll->decelerationRate;
  }
  // With the default sizes this is (160 - 80) / 10 = 8 units a step. A timeRun of 0 gives no step,
  // and the first FixedUpdate after a press goes straight to FinishFold.
  stepRun = timeRun > 0 ? (maxHeightItem - minHeightItem) / static_cast<float>(timeRun) : 0.0f;
  if (!layoutEdit)
    if (GameObject* elements = gameObject().parentObject())
      if (GameObject* row = elements->parentObject()) layoutEdit = row->GetComponent<ui::LayoutElement>();
  if (!layoutEdit) log::Warning(gameObject().Path() + ": ButtonDownItem has no row layout two levels up");
  if (!mesRun) {
    SetHeight(statusOpen ? maxHeightItem : minHeightItem);
    TurnFoldMark(statusOpen ? 1.0f : 0.0f);
  }
}

void ButtonDownItem::ButtonClick() {
  if (statusOpen)
    ButtonUp();
  else
    ButtonDown();
}

// Opening an open row would grow it past its full height; only a shut row at rest opens.
void ButtonDownItem::ButtonDown() {
  Prepare();
  if (mesRun || statusOpen) return;
  StartFold(+1);
  TurnOffEffectScroll();
  pullUp = HeaderBelowPointWorld();
  CloseItemOther();
}

// Closing a shut row would shrink it below its folded height; only an open row at rest closes.
void ButtonDownItem::ButtonUp() {
  Prepare();
  if (mesRun || !statusOpen) return;
  StartFold(-1);
}

void ButtonDownItem::StartFold(int direction) {
  mesRun = true;
  runTime = 0;
  typeRun = direction;
}

void ButtonDownItem::CloseItemOther() {
  GameObject* list = listItems.get();
  if (!list) return;
  for (const auto& child : list->transform().children()) {
    GameObject* elements = child->gameObject().FindDescendant("AllElements");
    GameObject* header = elements ? elements->FindDescendant("ButDown") : nullptr;
    auto* other = header ? header->GetComponent<ButtonDownItem>() : nullptr;
    // ButtonUp ignores a row that is shut or moving, so no state has to be tested here.
    if (other && other != this) other->ButtonUp();
  }
}

void ButtonDownItem::TurnOffEffectScroll() {
  if (ui::ScrollRect* scroll = myScrollrect.get()) {
    scroll->elasticity = 0.0f;
    scroll->decelerationRate = 0.0f;
    scroll->StopMovement();
  }
}

void ButtonDownItem::TurnOnEffectScroll() {
  if (ui::ScrollRect* scroll = myScrollrect.get()) {
    scroll->elasticity = originElas;
    scroll->decelerationRate = originDeceler;
  }
}

void ButtonDownItem::FixedUpdate() {
  if (!mesRun) return;
  if (runTime < timeRun) {
    ++runTime;
    const float change = stepRun * static_cast<float>(typeRun);
    if (ui::LayoutElement* layout = layoutEdit.get()) SetHeight(layout->preferredHeight + change);
    // While a fold runs, statusOpen is false only for an opening row, so a closing one never drags
    // the content; the shift equals the height gained in this step.
    if (!statusOpen && pullUp)
      if (ui::RectTransform* content = objParent.get())
        content->SetAnchoredPosition(content->anchoredPosition() + Vec2(0.0f, change));
    const float share = static_cast<float>(runTime) / static_cast<float>(timeRun);
    // Closing runs the share backwards: after step 3 of 10 it is 0.7, which leaves the mark turned
    // by 54 degrees.
    TurnFoldMark(typeRun > 0 ? share : 1.0f - share);
  }
  if (runTime >= timeRun) FinishFold();
}

void ButtonDownItem::FinishFold() {
  statusOpen = typeRun > 0;
  // Sets the exact end height, dropping any rounding left by the added steps.
  SetHeight(statusOpen ? maxHeightItem : minHeightItem);
  TurnFoldMark(statusOpen ? 1.0f : 0.0f);
  if (statusOpen) TurnOnEffectScroll();
  pullUp = false;
  mesRun = false;
  if (EventLog::enabled()) {
    const GameObject* row = layoutEdit ? &layoutEdit->gameObject() : &gameObject();
    EventLog::Emit("row_fold", {{"row", row->name()}, {"open", statusOpen}});
  }
}

// The mark points down on a shut row (more below) and up on an open one.
void ButtonDownItem::TurnFoldMark(float openShare) {
  if (ui::RectTransform* mark = foldMark.get())
    mark->gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f * (1.0f - openShare)});
}

void ButtonDownItem::SetHeight(float height) {
  if (ui::LayoutElement* layout = layoutEdit.get()) layout->preferredHeight = height;
}

// The header stands where the press lands, so its height on the screen is the pointer's.
bool ButtonDownItem::HeaderBelowPointWorld() const {
  if (pointWorld < 0.0f) return false;
  const auto* header = gameObject().GetComponent<ui::RectTransform>();
  const Input* input = Input::Find(engine());
  if (!header || !input || input->screenSize().y <= 0.0f) return false;
  const RectF area = header->screenRect();
  const float centre = area.y + area.height * 0.5f;
  // The centre is in screen pixels and pointWorld in reference units: on a screen twice the
  // reference height, a centre at 600 counts as 300.
  return centre * ui::Canvas::kReferenceSize.y / input->screenSize().y < pointWorld;
}

}  // namespace qm
