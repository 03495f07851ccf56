/*
 * Recomputes the target graphic's tint whenever the pressed or interactable state is set, with
 * disabled taking precedence over pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"

namespace qm::ui {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  ApplyTint();
}

// Walks from this object up to the root; one enabled, non-interactable CanvasGroup on the way is
// enough to disable the control.
bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (const GameObject* o = &gameObject(); o; o = o->parentObject())
    if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  return true;
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Selectable::SetPressed(bool on) {
  pressed_ = on;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) g = gameObject().GetComponent<Graphic>();
  if (!g) return;
  g->tint = !IsInteractable() ? colors.disabled : pressed_ ? colors.pressed : colors.normal;
}

}  // namespace qm::ui
