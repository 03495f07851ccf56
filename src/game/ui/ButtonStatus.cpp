/*
 * Switches a button between its usable and its greyed look, with both directions going through
 * Apply so that interactivity and colours change together.
 */
#include "game/ui/ButtonStatus.h"

#include "engine/ui/Button.h"

namespace qm {

void ButtonStatus::Disable() { Apply(false); }
void ButtonStatus::Enable() { Apply(true); }

void ButtonStatus::Apply(bool enabled) {
  if (auto* button = gameObject().GetComponent<ui::Button>()) button->SetInteractable(enabled);
  if (ui::Image* background = myBackground.get())
    background->color = enabled ? enableColorBackground : disableColorBackground;
  // Text and icon share one colour, so enableColorText tints the icon too.
  const Color foreground = enabled ? enableColorText : disableColorText;
  if (ui::Text* text = myText.get()) text->color = foreground;
  if (ui::Image* icon = myIcon.get()) icon->color = foreground;
}

void ButtonStatus::RemapRefs(RefRemapper& remap) {
  remap(myBackground);
  remap(myText);
  remap(myIcon);
}

}  // namespace qm
