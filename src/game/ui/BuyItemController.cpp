/*
 * Builds the line a single-use row shows at rest and puts it into the row's text in the current
 * language's font.
 */
#include "game/ui/BuyItemController.h"

#include <string>

#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/ShopItems.h"

namespace qm {

// Empty for an unknown code. An item without a counter gets the use-at-once note; one whose
// counter is 3 gets the total label, a space and 3.
std::string SingleUseTotalText(int codeItem, int language) {
  const shop::SingleUseItem* item = shop::SingleUseOf(codeItem);
  if (!item) return {};
  if (!item->counter) return std::string(AllLanguages::shopUseRight[language]);
  return std::string(AllLanguages::shopTotal[language]) + " " + std::to_string(*item->counter);
}

void BuyItemController::LoadDataNow() {
  ui::Text* text = textTotal.get();
  if (!text) return;
  text->font = BodyFontOf(Modules::indexLanguage);
  text->SetText(SingleUseTotalText(codeItem, Modules::indexLanguage));
}

}  // namespace qm
