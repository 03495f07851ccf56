#pragma once
// The scene objects of missions and challenges in the main scene: the two dialogs of the main
// page (their controllers sit on the page object, which stays shown, so a fetch keeps running
// while a dialog is closed) and the run's banners and reward panel. Each is registered in the
// global state: missionsBox, challengeBox, panelMissions, panelChallenge, panelBonus.
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/ResourceRefs.h"

namespace qm::content {

// `page` carries the controllers; the dialogs go on `canvas` above the page.
void AddMissionDialogs(Engine& engine, GameObject& page, GameObject& canvas);
// The icons of the rewards, in reward kind order (coins, keys, hoverboards, head starts, score
// boosters): the pickups' own icons, registered with them.
std::vector<SpriteRef> RewardIcons();
// Banners along the top of the run view and the reward panel in its middle, on `hud`.
void AddMissionBanners(Engine& engine, GameObject& hud);

}  // namespace qm::content
