#pragma once
// A button: fires onClick when a press on it is released over it, if it is interactable. Click()
// fires it directly (the `click PATH` script command, keyboard shortcuts) under the same rule.
// Every click that fires logs a "ui_click" event with the button's object path.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventSystem.h"

namespace qm::ui {

class Button : public CloneAs<Button, Selectable>, public PointerHandler {
 public:
  UiEvent<> onClick;

  // Fires onClick when the button is shown and interactable; returns whether it fired.
  bool Click();

  void OnPointerDown(PointerEvent&) override;
  void OnPointerUp(PointerEvent&) override;
  void OnPointerClick(PointerEvent&) override;
  void RemapRefs(RefRemapper& remap) override;
};

}  // namespace qm::ui
