#include "game/core/TextLoading.h"

#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"

namespace qm {

void TextLoading::CallStart() {
  originText = std::string(AllLanguages::topLoading[Modules::indexLanguage]);
  CancelInvoke("UpdateText");
  numDots = 0;
  Invoke("UpdateText", kFirstStep, [this] { UpdateText(); });
}

void TextLoading::OnDisable() { CancelInvoke("UpdateText"); }

void TextLoading::UpdateText() {
  numDots = numDots >= kMaxDots ? 0 : numDots + 1;
  if (ui::Text* text = textLoading.get()) text->SetText(originText + std::string(static_cast<size_t>(numDots), '.'));
  Invoke("UpdateText", kStep, [this] { UpdateText(); });
}

}  // namespace qm
