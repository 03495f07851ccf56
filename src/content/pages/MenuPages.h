#pragma once
// The full-screen pages reached from the main menu and from the end of a run: the shop, the
// mystery box, the new-high-score page (and the character page). Each is a hidden container on
// the pages canvas, registered in Modules (containShopItem, containOpenBox, containHighScore, ...),
// with its component on the child "MainCamera".
#include "engine/core/Engine.h"

namespace qm::content {

// Builds every page under `root` on a canvas of its own above the main page's interface.
void AddMenuPages(Engine& engine, GameObject& root);

GameObject& BuildShopPage(Engine& engine, GameObject& canvas);
GameObject& BuildMysteryBoxPage(Engine& engine, GameObject& canvas);
GameObject& BuildHighScorePage(Engine& engine, GameObject& canvas, GameObject& root);
GameObject& BuildHeroPage(Engine& engine, GameObject& canvas, GameObject& root);
GameObject& BuildAchievementPage(Engine& engine, GameObject& canvas, GameObject& root);

}  // namespace qm::content

namespace qm::content {

// The headless script command `page shop|hero|openBox|highScore|leaderboard`, which opens a page over the
// current one (for screenshots of pages; players reach them through the menu and the runs).
void RegisterPageCommand();

// Unless the character templates exist already, builds every character once as a hidden runner
// template under "ListCharacterUse", which survives scene loads and publishes them as
// Modules::listHeroUse.
void ProvideCharacterTemplates(Engine& engine);

}  // namespace qm::content
