#include "content/scenes/TapToPlayCaption.h"

#include <cmath>

#include "content/scenes/SceneUi.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"

namespace qm::content {

void TapToPlayCaption::Relabel() {
  ui::Text* text = caption.get();
  if (!text) return;
  const int language = Modules::indexLanguage;
  text->SetText(std::string(AllLanguages::menuTapToPlay[language]));
  text->font = TitleFontOf(language);
  shownLanguage_ = language;
}

void TapToPlayCaption::Update() {
  if (Modules::indexLanguage != shownLanguage_) Relabel();
  ui::CanvasGroup* group = fade.get();
  if (!group) return;
  // Real time, so the pulse keeps going whatever the game's time scale is.
  phase_ = std::fmod(phase_ + engine().time().unscaledDeltaTime / pulsePeriod, 1.0f);
  group->alpha = 0.55f + 0.45f * 0.5f * (1.0f + std::cos(phase_ * 6.2831853f));
}

GameObject& AddTapToPlayCaption(Engine& engine, GameObject& page) {
  GameObject& object = MakeRect(engine, "TextTapToPlay", page, {0.5f, 0.0f}, {440, 60}, {0, 120});
  ui::Text& text = AddText(object, "", 34, Color(1, 1, 1, 1));
  text.alignment = ui::TextAnchor::MiddleCenter;
  text.bestFit = true;
  // Blocks no presses: a tap on the caption is a tap on the run's touch area below it.
  auto& group = object.AddComponent<ui::CanvasGroup>();
  group.blocksRaycasts = false;
  auto& caption = object.AddComponent<TapToPlayCaption>();
  caption.caption = &text;
  caption.fade = &group;
  return object;
}

}  // namespace qm::content
