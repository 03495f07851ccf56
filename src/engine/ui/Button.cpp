/*
 * Turns pointer clicks and direct calls into onClick, with Click() as the one gate both paths
 * pass.
 */
#include "engine/ui/Button.h"

#include "engine/core/EventLog.h"

namespace qm::ui {

bool Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  if (EventLog::enabled()) EventLog::Emit("ui_click", {{"path", gameObject().Path()}});
  onClick.Invoke();
  return true;
}

void Button::OnPointerDown(PointerEvent&) {
  if (IsInteractable()) SetPressed(true);
}

// Not gated on IsInteractable(), so a button disabled in mid-press still gets released.
void Button::OnPointerUp(PointerEvent&) { SetPressed(false); }

void Button::OnPointerClick(PointerEvent&) { Click(); }

void Button::RemapRefs(RefRemapper& remap) {
  Selectable::RemapRefs(remap);
  onClick.RemapRefs(remap);
}

}  // namespace qm::ui
