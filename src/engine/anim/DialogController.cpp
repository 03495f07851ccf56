/*
 * Builds the animation states of a dialog and drives them by triggers. Attach puts the parts on an
 * object; Open and Close set triggers that the Animator turns into state changes, and by default
 * the close event comes back as a message that hides the object.
 */
#include "engine/anim/DialogController.h"

#include "engine/ui/Canvas.h"

namespace qm::anim {

DialogController::DialogController() { RegisterMessage("HideDialog", &DialogController::Hide); }

ControllerPtr DialogController::MakeController(const DialogAnimation& style) {
  const Vec3 small(style.closedScale, style.closedScale, 1.0f), full(1.0f);
  // Zero-length clip holding the full pose, shared by Idle and Shown.
  auto shown = ClipBuilder("DialogShown", 0.0f)
                   .Key(style.popTarget, Property::Scale, 0.0f, full)
                   .Key("", Property::Alpha, 0.0f, 1.0f)
                   .Build();
  ClipBuilder open("DialogOpen", style.openSeconds);
  open.Tween(style.popTarget, Property::Scale, small, full).Tween("", Property::Alpha, 0.0f, 1.0f);
  ClipBuilder close("DialogClose", style.closeSeconds);
  close.Tween(style.popTarget, Property::Scale, full, small).Tween("", Property::Alpha, 1.0f, 0.0f);

  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Idle", shown);
  // The reference points into the controller's state vector, so its events are added before the
  // next AddState can move it.
  AnimatorState& opening = ctl->AddState("Open", open.Build());
  for (const std::string& e : style.openEvents) opening.AddEvent(0.0f, e);
  ctl->AddState("Shown", shown);
  AnimatorState& closing = ctl->AddState("Close", close.Build());
  for (const std::string& e : style.closeEvents) closing.AddEvent(1.0f, e);
  // Taken from any state, so a close can cut into a running opening.
  ctl->AddAnyStateTransition("Open", "TriOpen");
  ctl->AddAnyStateTransition("Close", "TriClose");
  ctl->AddExitTransition("Open", "Shown");
  ctl->defaultState = "Idle";
  return ctl;
}

DialogController& DialogController::Attach(GameObject& dialog, const DialogAnimation& style) {
  if (!dialog.GetComponent<ui::CanvasGroup>()) dialog.AddComponent<ui::CanvasGroup>();
  Animator* animator = dialog.GetComponent<Animator>();
  if (!animator) animator = &dialog.AddComponent<Animator>();
  animator->useUnscaledTime = true;
  animator->SetController(MakeController(style));
  DialogController* controller = dialog.GetComponent<DialogController>();
  return controller ? *controller : dialog.AddComponent<DialogController>();
}

void DialogController::Open() {
  // Activation comes first because showing the object clears its triggers; the zero step then
  // enters Open at once instead of leaving the full Idle pose until the next update.
  gameObject().SetActive(true);
  if (Animator* a = gameObject().GetComponent<Animator>()) {
    a->SetTrigger("TriOpen");
    a->Step(0.0f);
  }
}

void DialogController::Close() {
  if (Animator* a = gameObject().GetComponent<Animator>()) a->SetTrigger("TriClose");
}

bool DialogController::isOpen() const {
  const Animator* a = gameObject().GetComponent<Animator>();
  // A pending trigger counts too, so this turns false right after Close, before the Animator
  // steps.
  return gameObject().activeSelf() && !(a && (a->IsInState("Close") || a->IsTriggerSet("TriClose")));
}

}  // namespace qm::anim
