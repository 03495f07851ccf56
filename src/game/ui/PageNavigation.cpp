/*
 * Swaps one full-screen container for another and starts the one that comes up. OpenPage does so
 * by message to the page's child, while ReturnToMainPage calls PageMainGame directly. Both go
 * through Switch and SetShown, which skip null pages and log only real changes.
 */
#include "game/ui/PageNavigation.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/Modules.h"
#include "game/ui/PageMainGame.h"

namespace qm::pages {
namespace {

void SetShown(GameObject* page, bool shown) {
  if (!page || page->activeSelf() == shown) return;
  page->SetActive(shown);
  if (EventLog::enabled()) EventLog::Emit("page", {{"name", page->name()}, {"shown", shown}});
}

// The page comes up and the one it replaces goes.
void Switch(GameObject* target, GameObject* from) {
  SetShown(target, true);
  // Reopening the page that is already up must not hide it again.
  if (from != target) SetShown(from, false);
}

}  // namespace

bool OpenPage(GameObject* target, GameObject* from, std::string_view name) {
  if (!target) {
    log::Error("page " + std::string(name) + " does not exist");
    return false;
  }
  GameObject* starter = target->FindChild("MainCamera");
  Switch(target, from);
  // The switch has already happened here, so false does not mean that the old page is still
  // showing.
  if (!starter || !starter->SendMessage("CallStart")) {
    log::Error("page " + std::string(name) + " has no MainCamera that answers CallStart");
    return false;
  }
  return true;
}

void ReturnToMainPage(GameObject* from, bool play) {
  GameObject* main = Modules::containMainGame.get();
  // Set before the calls below: after a finished run ResetGame is called instead of CheckTapNow,
  // and this flag is all that carries the wish to play.
  if (play) Modules::autoTapPlay = true;
  Switch(main, from);
  auto* page = dynamic_cast<PageMainGame*>(Modules::pageMainGame.get());
  if (!page) return;
  if (Modules::statusGame == StatusGame::over) {
    page->ResetGame();
  } else if (play) {
    page->CheckTapNow();
  }
}

void OpenLeaderboard(GameObject* from) {
  if (Modules::containAchievement) {
    OpenPage(Modules::containAchievement.get(), from, "leaderboard");
    return;
  }
  ReturnToMainPage(from, false);
}

bool BackPressed(const Engine& engine) {
  const Input* input = Input::Find(engine);
  return input && input->backPressed();
}

}  // namespace qm::pages
