/*
 * Builds the menu's full-screen pages on one canvas and stores each container in its Modules slot,
 * where the `page` script command looks them up later. AddMenuPages first makes sure the character
 * templates exist and writes prices onto the boards, then builds the pages. The command reads the
 * same slots at the moment it runs, so it opens whichever page is registered then.
 */
#include "content/pages/MenuPages.h"

#include "content/characters/Characters.h"
#include "content/pages/ShopCatalog.h"
#include "content/runner/RunnerTemplates.h"
#include "content/scenes/SceneUi.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "game/core/Modules.h"
#include "game/runner/SkisController.h"
#include "game/ui/ListCharacterUse.h"
#include "game/ui/PageNavigation.h"

namespace qm::content {

void ProvideCharacterTemplates(Engine& engine) {
  // The holder's name is the guard: once an object called this exists, later calls return without
  // building a second set.
  if (engine.Find("ListCharacterUse")) return;
  GameObject& holder = engine.CreateObject("ListCharacterUse");
  auto& list = holder.AddComponent<ListCharacterUse>();
  // Templates are pushed in profile order, so the index in listHeroUse is also the index given to
  // BuildRunner.
  for (int i = 0; i < static_cast<int>(CharacterProfiles().size()); ++i) {
    GameObject& hero = BuildRunner(engine, i, &holder);
    hero.SetActive(false);
    list.listHeroUse.push_back(&hero);
  }
}

// The boards come from the board table; what they cost is the character page's.
void PriceBoards() {
  // Works on the boards already listed in Modules; if the list is still empty, nothing is priced.
  for (const Ref<GameObject>& board : Modules::listSkisUse) {
    // An empty reference or an object without the component is skipped silently, while a board
    // without a price is logged and keeps the costSkis it had.
    auto* skis = board ? board->GetComponent<SkisController>() : nullptr;
    if (!skis) continue;
    const BoardPriceEntry* entry = nullptr;
    for (const BoardPriceEntry& e : BoardPriceCatalog())
      if (e.idSkis == skis->idSkis) entry = &e;
    if (!entry) {
      log::Error("hoverboard " + skis->idSkis + " has no price in the board price table");
      continue;
    }
    skis->costSkis = static_cast<float>(entry->price);
  }
}

void AddMenuPages(Engine& engine, GameObject& root) {
  ProvideCharacterTemplates(engine);
  PriceBoards();
  GameObject& canvas = MakeCanvas(engine, "PagesCanvas", 5, &root);
  Modules::containShopItem = &BuildShopPage(engine, canvas);
  Modules::containOpenBox = &BuildMysteryBoxPage(engine, canvas);
  Modules::containHighScore = &BuildHighScorePage(engine, canvas, root);
  Modules::containHeroConstruct = &BuildHeroPage(engine, canvas, root);
  Modules::containAchievement = &BuildAchievementPage(engine, canvas, root);
}

}  // namespace qm::content

namespace qm::content {
namespace {

struct NamedPage {
  std::string_view name;
  Ref<GameObject>* container;
};

// The table holds the addresses of the Modules slots, not the pages, so it can be constant
// although the slots are filled later.
constexpr NamedPage kPages[] = {
    {"shop", &Modules::containShopItem},           {"hero", &Modules::containHeroConstruct},
    {"openBox", &Modules::containOpenBox},         {"highScore", &Modules::containHighScore},
    {"leaderboard", &Modules::containAchievement},
};

const NamedPage* PageNamed(std::string_view name) {
  for (const NamedPage& page : kPages)
    if (page.name == name) return &page;
  return nullptr;
}

}  // namespace

void RegisterPageCommand() {
  ScriptCommand command;
  command.name = "page";
  command.minArgs = command.maxArgs = 1;
  command.usage = "shop, hero, openBox, highScore or leaderboard";
  command.headlessOnly = true;
  command.validate = [](const ScriptCommand::Args& args) -> std::string {
    return PageNamed(args[0]) ? "" : "no page '" + args[0] + "' (shop, hero, openBox, highScore or leaderboard)";
  };
  command.run = [](const ScriptCommand::Args& args) {
    // The result is used without a null check, so this relies on validate having turned unknown
    // names away.
    const NamedPage* page = PageNamed(args[0]);
    GameObject* shown = nullptr;
    // The loop does not stop at the first hit, so the last active page in this order wins: with
    // the main game and the shop both active, the shop counts as the current page. With none
    // active, `shown` stays null.
    for (const Ref<GameObject>* p :
         {&Modules::containMainGame, &Modules::containShopItem, &Modules::containOpenBox, &Modules::containHighScore,
          &Modules::containHeroConstruct, &Modules::containAchievement})
      if (*p && (*p)->activeSelf()) shown = p->get();
    pages::OpenPage(page->container->get(), shown, page->name);
  };
  ScriptCommands::Register(std::move(command));
}

}  // namespace qm::content
