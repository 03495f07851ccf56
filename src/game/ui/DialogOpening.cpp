/*
 * Runs each opening and closing through one sequence of sound, start operation, activation,
 * animator trigger and logged event. OpenDialogCalling only wraps a message send in a function and
 * passes it to OpenDialog, so both ways of opening share that sequence. A null dialog ends in
 * Missing, whose false becomes the caller's result.
 */
#include "game/ui/DialogOpening.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "game/core/Modules.h"

namespace qm {

namespace {

void Emit(GameObject& dialog, const char* action) {
  if (EventLog::enabled()) EventLog::Emit("dialog", {{"name", dialog.name()}, {"action", action}});
}

bool Missing(std::string_view what) {
  log::Warning("no dialog to " + std::string(what));
  if (EventLog::enabled()) EventLog::Emit("dialog_missing", {{"action", what}});
  return false;
}

}  // namespace

bool OpenDialog(GameObject* dialog, const std::function<void()>& start, DialogStart order) {
  if (!dialog) return Missing("open");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (start && order == DialogStart::BeforeShow) start();
  dialog->SetActive(true);
  if (start && order == DialogStart::AfterShow) start();
  if (auto* animator = dialog->GetComponent<anim::Animator>()) animator->SetTrigger("TriOpen");
  Emit(*dialog, "open");
  return true;
}

bool OpenDialogCalling(GameObject* dialog, std::string_view startOperation, DialogStart order) {
  if (!dialog) return Missing("open");
  // OpenDialog runs the lambda before it returns, so the captured pointer and string_view need to
  // stay valid only for this call.
  return OpenDialog(
      dialog,
      [dialog, startOperation] {
        if (!dialog->SendMessage(startOperation))
          log::Warning(dialog->Path() + ": nothing answers " + std::string(startOperation));
      },
      order);
}

bool CloseDialog(GameObject* dialog, bool playAudio) {
  if (!dialog) return Missing("close");
  if (!dialog->activeSelf()) return false;
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  // With an animator, true means that closing has begun, not that the object is already inactive.
  if (auto* animator = dialog->GetComponent<anim::Animator>())
    animator->SetTrigger("TriClose");
  else
    dialog->SetActive(false);
  Emit(*dialog, "close");
  return true;
}

}  // namespace qm
