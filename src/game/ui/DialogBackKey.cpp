/*
 * Rules out, one test at a time, the frames on which a back-key press must not close the dialog.
 */
#include "game/ui/DialogBackKey.h"

#include "engine/anim/DialogController.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace qm {

bool BackKeyCloses(const GameObject& dialog, long long openedFrame) {
  const Input* input = Input::Find(dialog.engine());
  if (!input || !input->backPressed() || !dialog.activeSelf()) return false;
  if (dialog.engine().time().frameCount == openedFrame) return false;
  // A dialog without a DialogController has no closing state to ask, so being active is enough.
  const auto* controller = dialog.GetComponent<anim::DialogController>();
  return !controller || controller->isOpen();
}

}  // namespace qm
