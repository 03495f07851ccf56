/*
 * Builds the menu's caption and runs its pulse: the builder links the new CanvasGroup to the
 * component, and each Update advances a wrapped phase and turns it into that group's alpha.
 */
#include "content/scenes/TapToPlayCaption.h"

#include <cmath>

#include "content/scenes/SceneUi.h"

namespace qm::content {

void TapToPlayCaption::Update() {
  ui::CanvasGroup* group = fade.get();
  if (!group) return;
  // Real time, so the pulse keeps going whatever the game's time scale is.
  phase_ = std::fmod(phase_ + engine().time().unscaledDeltaTime / pulsePeriod, 1.0f);
  // The cosine moves the alpha between 1.0 at phase 0 and 0.55 at phase 0.5, so the line dims but
  // never disappears.
  group->alpha = 0.55f + 0.45f * 0.5f * (1.0f + std::cos(phase_ * 6.2831853f));
}

GameObject& AddTapToPlayCaption(Engine& engine, GameObject& page) {
  GameObject& object = MakeRect(engine, "TextTapToPlay", page, {0.5f, 0.0f}, {440, 60}, {0, 150});
  ui::Text& text = AddText(object, "", 38, Color(1, 1, 1, 1));
  text.alignment = ui::TextAnchor::MiddleCenter;
  text.wrap = false;
  text.bestFit = true;
  text.minSize = 14;
  auto& group = object.AddComponent<ui::CanvasGroup>();
  group.blocksRaycasts = false;
  object.AddComponent<TapToPlayCaption>().fade = &group;
  return object;
}

}  // namespace qm::content
