#pragma once
// The main page of the "MainGame" scene: its container with the run's touch area, the page
// component ("CamContent"), the menu layer and the HUD layer, and the canvas every dialog of the
// scene goes on. Other pages and dialogs are built after it and hand their objects to the page's
// fields (`scene.page.mesPauseGame = &dialog;`), before the scene wakes up:
//
//   MainGame
//   |- UI (canvas 0)                 the pages: ContainMainGame and the pages built beside it
//   |  `- ContainMainGame
//   |     |- TouchArea               the run's gestures (below everything that takes presses)
//   |     |- CamContent              PageMainGame, its "TriReset"/"TriPlay" animator
//   |     |- ContainUIPlay           the HUD: score, multiplier, coins, keys, pause, marker, guide
//   |     `- ContainUIMenu           the menu: tap to play, counters, buttons to pages and dialogs
//   `- DialogCanvas (canvas 8)       every dialog, above every page
#include "engine/core/Engine.h"
#include "game/ui/PageMainGame.h"

namespace qm::content {

struct MainPageScene {
  GameObject& canvas;     // "UI": the pages
  GameObject& dialogs;    // "DialogCanvas": the dialogs
  GameObject& container;  // "ContainMainGame"
  PageMainGame& page;
};

inline constexpr int kDialogCanvasOrder = 8;  // above the pages (5), below the scene fade (10)

MainPageScene BuildMainPage(Engine& engine, GameObject& sceneRoot);

}  // namespace qm::content
