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

void LogPage(std::string_view name, const GameObject* from) {
  if (EventLog::enabled()) EventLog::Emit("page", {{"page", name}, {"from", from ? from->name() : std::string()}});
}

}  // namespace

bool OpenPage(GameObject* target, GameObject* from, std::string_view name) {
  if (!target) {
    log::Error("page " + std::string(name) + " does not exist");
    return false;
  }
  GameObject* starter = target->FindChild("MainCamera");
  target->SetActive(true);
  if (from && from != target) from->SetActive(false);
  LogPage(name, from);
  if (!starter || !starter->SendMessage("CallStart")) {
    log::Error("page " + std::string(name) + " has no MainCamera that answers CallStart");
    return false;
  }
  return true;
}

void ReturnToMainPage(GameObject* from, bool play) {
  GameObject* main = Modules::containMainGame.get();
  if (play) Modules::autoTapPlay = true;
  if (main) main->SetActive(true);
  if (from && from != main) from->SetActive(false);
  LogPage("main", from);
  auto* page = dynamic_cast<PageMainGame*>(Modules::pageMainGame.get());
  if (!page) return;
  if (Modules::statusGame == StatusGame::over) {
    page->ResetGame();
  } else if (play && !page->gameObject().SendMessage("CheckTapNow")) {
    log::Warning("the main page cannot start a run by itself yet; a tap starts it");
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
