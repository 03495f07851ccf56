// Every page and every dialog of the game, opened the way the game opens it, in all eleven
// languages: each shown text fits its box, has a glyph for every character and stays readable.
// The pages and dialogs come from the main page's own field list, so one added there without a
// way to open it here fails this test instead of going unchecked.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LaunchedGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextFitCheck.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/DialogSupport.h"
#include "game/ui/MessageBuyKeys.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageMainGame.h"
#include "game/ui/PageNavigation.h"

namespace qm::test {
namespace {

struct Field {
  const char* name;
  Ref<GameObject> PageMainGame::*member;
};

// The main page's containers and dialogs, as the page declares them.
std::vector<Field> PageContainers() {
  return {
#define QM_PAGE_OBJECT(name, shared) {#name, &PageMainGame::name},
#include "game/ui/PageMainGameFieldList.inc"
  };
}
std::vector<Field> Dialogs() {
  return {
#define QM_PAGE_DIALOG(name, shared) {#name, &PageMainGame::name},
#include "game/ui/PageMainGameFieldList.inc"
  };
}

class TextFitEverywhere : public LaunchedGame {
 protected:
  TextFitEverywhere() { frameSeconds = 0.02; }

  PageMainGame& Page() { return *PageMainGame::Find(); }
  // Sends a menu button's handler to the page, as the button does.
  std::function<void()> MenuButton(const char* handler) {
    return [this, handler] { ASSERT_TRUE(Page().gameObject().SendMessage(handler)) << handler; };
  }
  void Check(const GameObject& root, const std::string& where) {
    for (const ui::TextFitProblem& p : ui::CheckTextsFit(root)) ADD_FAILURE() << where << ": " << p.Describe();
  }
  void HideEveryDialog() {
    for (const Field& dialog : Dialogs())
      if (GameObject* object = (Page().*dialog.member).get(); object && object->activeSelf()) HideDialog(*object);
    engine().time().timeScale = 1.0f;
    Modules::statusGame = StatusGame::menu;
    Run(0.1);
  }
};

TEST_F(TextFitEverywhere, EveryPageAndEveryDialogFitsInEveryLanguage) {
  Launch(0.5);
  // The longest numbers the counters and prices show.
  Modules::totalKey = 1234;
  Modules::timeSaveMe = 10;
  Modules::totalMysteryBox = 1;

  // How the game opens each dialog (by its button, or as the run opens it).
  const std::map<std::string, std::function<void()>> openDialog = {
      {"mesSetting", MenuButton("ButtonSettingClick")},
      {"getKeysBox", MenuButton("ButtonKeyMenuClick")},
      {"getSkisBox", MenuButton("ButtonSkisMenuClick")},
      {"missionsBox", MenuButton("ButtonMissionsClick")},
      {"challengeBox", MenuButton("ButtonChallengeClick")},
      {"listLanguageBox",
       [this] {
         MenuButton("ButtonSettingClick")();
         Run(0.3);
         ASSERT_TRUE(Page().mesSetting->SendMessage("ButtonLanguageClick"));
       }},
      {"rateBox", [this] { OpenDialogCalling(Page().rateBox.get(), "StartShowMessage"); }},
      {"mesPauseGame",
       [this] {
         auto* message = Page().mesPauseGame->GetComponent<MessagePauseGame>();
         OpenDialog(
             Page().mesPauseGame.get(), [message] { message->ShowMessageBox(); }, DialogStart::AfterShow);
       }},
      {"mesCountTime",
       [this] {
         auto* message = Page().mesPauseGame->GetComponent<MessagePauseGame>();
         OpenDialog(
             Page().mesPauseGame.get(), [message] { message->ShowMessageBox(); }, DialogStart::AfterShow);
         Run(0.3);
         ASSERT_TRUE(Page().mesPauseGame->FindDescendant("ButtonResume")->GetComponent<ui::Button>()->Click());
       }},
      {"mesSaveMeBox",
       [this] {
         Modules::statusGame = StatusGame::over;
         PopUpDialog(*Page().mesSaveMeBox.get());
         Page().mesSaveMeBox->GetComponent<MessageSaveMe>()->StartShowMessage();
       }},
      {"mesNotEnoughKey",
       [this] {
         auto* message = Page().mesNotEnoughKey->GetComponent<MessageBuyKeys>();
         OpenDialog(Page().mesNotEnoughKey.get(), [message] { message->StartShowMessage(); });
       }},
      {"bonusFirstBox", [this] { PopUpDialog(*Page().bonusFirstBox.get()); }},
      {"shareFBBox", MenuButton("ButtonShareClick")},
      {"findOpponentsBox", MenuButton("ButtonOnlineClick")},
      {"roomBox",
       [this] {
         MenuButton("ButtonOnlineClick")();
         Run(0.3);
         ASSERT_TRUE(Page().findOpponentsBox->SendMessage("ButtonRoomsClick"));
       }},
      {"networkBox",
       [this] {
         // The waiting dialog, as a join opens it, without a room to join.
         GameObject* layer = engine().Find("NetworkManager");
         ASSERT_NE(layer, nullptr);
         OpenDialog(Page().networkBox.get(), [layer] { ASSERT_TRUE(layer->SendMessage("Relabel")); });
       }},
      {"resultOnlineBox", [this] { OpenDialogCalling(Page().resultOnlineBox.get(), "ShowMessageBox"); }},
  };

  for (const Field& dialog : Dialogs())
    if ((Page().*dialog.member) && !openDialog.contains(dialog.name))
      ADD_FAILURE() << "the scene has the dialog " << dialog.name << " but this test does not open it";

  const std::vector<Ref<GameObject>*> pages = {&Modules::containShopItem, &Modules::containHeroConstruct,
                                               &Modules::containOpenBox, &Modules::containHighScore,
                                               &Modules::containAchievement};
  // A full-screen page is a container with its component on a "MainCamera" child; the main page
  // itself (menu and HUD) has its own check in MainPageTest.
  for (const Field& container : PageContainers()) {
    const GameObject* object = (Page().*container.member).get();
    if (!object || object == Modules::containMainGame.get() || !object->FindChild("MainCamera")) continue;
    const std::string name = container.name;
    bool listed = false;
    for (const Ref<GameObject>* page : pages) listed = listed || page->get() == object;
    if (!listed) ADD_FAILURE() << "the scene has the page " << name << " but this test does not open it";
  }

  for (int language = 0; language < static_cast<int>(AllLanguages::languageCount); ++language) {
    const std::string code(AllLanguages::listLangShort[language]);
    Modules::indexLanguage = language;
    Page().ChangeAllLanguage();
    Run(0.1);
    for (const Field& dialog : Dialogs()) {
      GameObject* object = (Page().*dialog.member).get();
      if (!object) continue;
      openDialog.at(dialog.name)();
      Run(0.5);
      EXPECT_TRUE(object->activeSelf()) << dialog.name << " opened";
      Check(*object, std::string(dialog.name) + " " + code);
      HideEveryDialog();
    }
    for (Ref<GameObject>* page : pages) {
      if (!*page) continue;
      ASSERT_TRUE(pages::OpenPage(page->get(), Modules::containMainGame.get(), (*page)->name()));
      Run(0.5);
      Check(**page, (*page)->name() + " " + code);
      pages::ReturnToMainPage(page->get(), false);
      Run(0.1);
    }
  }
}

}  // namespace
}  // namespace qm::test
