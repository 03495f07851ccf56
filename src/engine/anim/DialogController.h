#pragma once
// The standard dialog: shown, it pops in on "TriOpen"; on "TriClose" it plays out and hides its
// object at the end of the closing animation. Later pages build a dialog object (a full-screen
// blocker with the box as a child, say), attach the controller, and open it the usual way:
//
//   DialogController::Attach(dialog, {.popTarget = "Box"});
//   dialog.SetActive(true);                                   // or controller.Open()
//   dialog.GetComponent<anim::Animator>()->SetTrigger("TriOpen");
//   ...
//   animator->SetTrigger("TriClose");                         // hidden when the animation ends
//
// States: "Idle" (default; the shown pose), "Open" (scale and alpha up, then "Shown"), "Shown",
// "Close" (scale and alpha down; its end calls the close events, "HideDialog" by default, which
// this component answers by hiding the object). The animation runs on unscaled time, so dialogs
// work in a paused game.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"

namespace qm::anim {

struct DialogAnimation {
  std::string popTarget;  // path of the object that scales ("" = the dialog itself)
  float openSeconds = 0.25f;
  float closeSeconds = 0.2f;
  float closedScale = 0.6f;               // scale at the start of opening and the end of closing
  std::vector<std::string> openEvents{};  // called when the opening starts (a sound)
  std::vector<std::string> closeEvents{"HideDialog"};
};

class DialogController : public ComponentOf<DialogController> {
 public:
  DialogController();

  // Adds (or reuses) an Animator with the standard controller, a CanvasGroup on the dialog and
  // this component.
  static DialogController& Attach(GameObject& dialog, const DialogAnimation& style = {});
  static ControllerPtr MakeController(const DialogAnimation& style);

  // Shows the object and starts the opening at once.
  void Open();
  // Starts the closing.
  void Close();
  void Hide() { gameObject().SetActive(false); }
  // Shown and not closing.
  bool isOpen() const;
};

}  // namespace qm::anim
