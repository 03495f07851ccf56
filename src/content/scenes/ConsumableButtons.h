#pragma once
// The in-run consumable buttons' place in the HUD: a HudStack column on the page's
// containButtonBuy, and the button template (the page's panelShowBuyItems) that
// PageMainGame::CallButtonItemBuy copies: a plate with "Icon", the count in a badge ("Number"),
// and "IconLock" (a dimmed cover with a padlock) shown while the head start is locked. The
// first-run guide's "IconItemBuy" shows the head start the guide asks for.
#include "engine/core/Engine.h"
#include "game/ui/PageMainGame.h"

namespace qm::content {

void AddConsumableButtons(Engine& engine, PageMainGame& page);

}  // namespace qm::content
