/*
 * Animates the caption with a delayed call that books itself again after each step, until
 * OnDisable cancels it.
 */
#include "game/core/TextLoading.h"

#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"

namespace qm {

void TextLoading::CallStart() {
  originText = std::string(AllLanguages::topLoading[Modules::indexLanguage]);
  // Drops a step still pending from an earlier start, so two chains never run side by side.
  CancelInvoke(kUpdateText);
  numDots = 0;
  Invoke(kUpdateText, kFirstStep);
}

void TextLoading::OnDisable() { CancelInvoke(kUpdateText); }

void TextLoading::UpdateText() {
  numDots = numDots >= kMaxDots ? 0 : numDots + 1;
  if (ui::Text* text = textLoading.get()) text->SetText(originText + std::string(static_cast<size_t>(numDots), '.'));
  Invoke(kUpdateText, kStep);
}

}  // namespace qm
