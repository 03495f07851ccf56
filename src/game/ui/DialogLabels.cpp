/*
 * Sets a label's words and font from a single read of the language index, so one language's text
 * is not paired with another's font.
 */
#include "game/ui/DialogLabels.h"

#include <string>

#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"

namespace qm {

void SetDialogLabel(const Ref<ui::Text>& label, const LangText& key, LabelFont font) {
  ui::Text* text = label.get();
  if (!text) return;
  const int language = Modules::indexLanguage;
  text->SetText(std::string(key[language]));
  text->font = font == LabelFont::A ? TitleFontOf(language) : BodyFontOf(language);
}

}  // namespace qm
