#pragma once
// Moving between the full-screen pages (main page, shop, character page, mystery box, high score,
// leaderboard). A page is a container object registered in Modules (containShopItem, ...) whose
// child "MainCamera" carries the page's component; opening it shows the container, hides the page
// that was shown and sends "CallStart" to that child. Each container shown or hidden is logged as
// the event `page` {name, shown}, as the main page logs its own switches.
#include <string_view>

#include "engine/core/GameObject.h"

namespace qm::pages {

// Opens the page; false (and an error line naming it) when the page does not exist or does not
// answer CallStart. `from` may be null.
bool OpenPage(GameObject* target, GameObject* from, std::string_view name);

// Back to the main page. A finished run (phase over) is reset first, so the menu shows the world,
// the runner and the choices as they are now. With `play`, the next run starts without a tap.
void ReturnToMainPage(GameObject* from, bool play);

// The leaderboard page when the game has one, else the main page.
void OpenLeaderboard(GameObject* from);

// Whether the device's back key was pressed this frame.
bool BackPressed(const Engine& engine);

}  // namespace qm::pages
