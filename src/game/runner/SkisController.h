#pragma once
// The shop data of one hoverboard template (the templates are listed in Modules::listSkisUse): its
// code, compared with Modules::codeSkisUse, its price and its profile text. The selection page
// reads them; the runner attaches the chosen template under its feet.
#include <string>

#include "engine/core/Component.h"
#include "game/core/ResourceRefs.h"

namespace qm {

class SkisController : public ComponentOf<SkisController> {
 public:
  std::string idSkis = "001";
  float costSkis = 10000.0f;
  int noteSkis = 0;
  SpriteRef iconSale;
};

// The board template of that code among Modules::listSkisUse, or null.
GameObject* FindSkisTemplate(std::string_view idSkis);
// The template of the selected board (Modules::codeSkisUse), else the first listed; null when no
// board is listed.
GameObject* SelectedSkisTemplate();

}  // namespace qm
