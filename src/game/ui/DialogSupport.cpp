/*
 * Opens, hides and queries dialogs for code that acts without a button press, and wraps the
 * back-key and label lookups so that a missing Input or label is simply passed over.
 */
#include "game/ui/DialogSupport.h"

#include "engine/anim/Animator.h"
#include "engine/anim/DialogController.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"

namespace qm {

namespace {

void Emit(const GameObject& dialog, const char* action) {
  if (EventLog::enabled()) EventLog::Emit("dialog", {{"name", dialog.name()}, {"action", action}});
}

}  // namespace

void PopUpDialog(GameObject& dialog) {
  dialog.SetActive(true);
  if (auto* animator = dialog.GetComponent<anim::Animator>()) animator->SetTrigger("TriOpen");
  Emit(dialog, "open");
}

void HideDialog(GameObject& dialog) {
  // Returning before the event means that hiding a hidden dialog logs nothing.
  if (!dialog.activeSelf()) return;
  dialog.SetActive(false);
  Emit(dialog, "hide");
}

bool IsDialogOpen(const GameObject& dialog) {
  // Testing the whole hierarchy makes a dialog under a hidden parent count as closed even while
  // its own active flag is set.
  if (!dialog.activeInHierarchy()) return false;
  const auto* controller = dialog.GetComponent<anim::DialogController>();
  return controller == nullptr || controller->isOpen();
}

bool BackKeyPressed(Engine& engine) {
  const Input* input = Input::Find(engine);
  return input != nullptr && input->backPressed();
}

void SetLabel(const Ref<ui::Text>& label, std::string text, const ui::UiFont& font) {
  if (ui::Text* t = label.get()) {
    t->SetText(std::move(text));
    t->font = font;
  }
}

}  // namespace qm
