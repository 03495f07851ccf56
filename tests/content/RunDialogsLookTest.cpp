// The run's dialogs as the main scene builds them, in every interface language: each text in its
// language's font, with no missing glyph, fitting its box; the buttons reach their handlers.
// Pictures of the save-me, buy-keys, pause, countdown and bonus dialogs in English, Arabic and
// Japanese are written to the build folder (run-dialog-*.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "MainSceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFitCheck.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/DialogSupport.h"
#include "game/ui/MessageBuyKeys.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageSaveMe.h"

namespace qm::test {
namespace {

constexpr int kArabic = 6;
constexpr int kJapanese = 7;

class RunDialogsLook : public MainSceneFixture {
 protected:
  // The headless run has no 3D view behind the dialogs: they are drawn over the sky's colour.
  void LookOverSky() {
    const Color sky(0.45f, 0.62f, 0.80f, 1.0f);
    Look(&sky);
  }
  // Every text under the dialog as drawn: not empty (a label nobody filled), no missing glyph,
  // inside its box.
  void ExpectTextsFit(GameObject& dialog, const std::string& where) {
    int texts = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      if (auto* text = o.GetComponent<ui::Text>(); text && o.activeInHierarchy()) {
        ++texts;
        EXPECT_FALSE(text->text().empty()) << where << ": " << o.name() << " has no text";
      }
      for (Transform* child : o.transform().children()) walk(child->gameObject());
    };
    walk(dialog);
    EXPECT_GT(texts, 0) << where;
    for (const ui::TextFitProblem& p : ui::CheckTextsFit(dialog)) ADD_FAILURE() << where << ": " << p.Describe();
  }

  // Opens each dialog the way the game does, in the current language.
  void OpenSaveMe() {
    Modules::statusGame = StatusGame::over;
    GameObject& box = *Modules::mesSaveMeBox.get();
    PopUpDialog(box);
    box.GetComponent<MessageSaveMe>()->StartShowMessage();
  }
  void OpenBuyKeys() {
    auto* message = Modules::mesNotEnoughKey->GetComponent<MessageBuyKeys>();
    OpenDialog(Modules::mesNotEnoughKey.get(), [message] { message->StartShowMessage(); });
  }
  void OpenPause() {
    auto* message = Object(kPause).GetComponent<MessagePauseGame>();
    OpenDialog(
        &Object(kPause), [message] { message->ShowMessageBox(); }, DialogStart::AfterShow);
  }
  void OpenBonus() { PopUpDialog(*Modules::bonusFirstBox.get()); }
  void HideAll() {
    for (const char* path : {kSaveMe, kBuyKeys, kPause, kCount, kBonus}) HideDialog(Object(path));
    engine().time().timeScale = 1.0f;
    Run(0.1);
  }

  static constexpr const char* kPlayButton = "MainGame/UI/ContainMainGame/ContainUIMenu/ButtonTapToPlay";
  static constexpr const char* kSaveMe = "MainGame/DialogCanvas/MesSaveMe";
  static constexpr const char* kBuyKeys = "MainGame/DialogCanvas/MesNotEnoughKey";
  static constexpr const char* kPause = "MainGame/DialogCanvas/MesPauseGame";
  static constexpr const char* kCount = "MainGame/DialogCanvas/MesCountTime";
  static constexpr const char* kBonus = "MainGame/DialogCanvas/MesBonusFirst";
};

TEST_F(RunDialogsLook, EveryDialogTextFitsInEveryLanguage) {
  Launch();
  Modules::totalKey = 1234;  // a four-digit count must fit the owned-keys box
  Modules::timeSaveMe = 10;  // and a four-digit price the ring
  struct Shot {
    const char* name;
    const char* path;
    std::function<void()> open;
  };
  const Shot shots[] = {{"save-me", kSaveMe, [this] { OpenSaveMe(); }},
                        {"buy-keys", kBuyKeys, [this] { OpenBuyKeys(); }},
                        {"pause", kPause, [this] { OpenPause(); }},
                        {"bonus", kBonus, [this] { OpenBonus(); }}};
  for (int language = 0; language < static_cast<int>(AllLanguages::languageCount); ++language) {
    Modules::indexLanguage = language;
    const std::string code(AllLanguages::listLangShort[language]);
    for (const Shot& shot : shots) {
      shot.open();
      Run(0.4);
      LookOverSky();
      ExpectTextsFit(Object(shot.path), std::string(shot.name) + " " + code);
      if (language == 0 || language == kArabic || language == kJapanese)
        Picture("run-dialog-" + std::string(shot.name) + "-" + code + ".png");
      HideAll();
    }
    // The countdown, as the pause dialog's resume starts it.
    OpenPause();
    Run(0.3);
    ASSERT_TRUE(Object(std::string(kPause) + "/Box/ButtonResume").GetComponent<ui::Button>()->Click());
    Run(0.4);
    LookOverSky();
    ExpectTextsFit(Object(kCount), "countdown " + code);
    if (language == 0 || language == kArabic || language == kJapanese) Picture("run-dialog-countdown-" + code + ".png");
    HideAll();
  }
}

// The HUD of a run with both consumables owned: the head-start button (locked at first, then
// unlocked) at the bottom left with the booster above it, their counts fitting their badges.
TEST_F(RunDialogsLook, TheConsumableButtonsStandAtTheBottomLeftOfTheHud) {
  Launch();
  Modules::gameGuide = "NO";
  Modules::totalHeadStart = 10;
  Modules::totalScoreBooster = 7;
  ASSERT_TRUE(Click(kPlayButton));
  Run(2.5);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  GameObject& column = *Modules::containButtonBuy;
  ASSERT_EQ(column.transform().children().size(), 2u);
  for (int language : {0, kArabic, kJapanese}) {
    Modules::indexLanguage = language;
    Modules::SetAllowHoverbike(language != 0);  // English shows the lock
    Run(0.2);
    LookOverSky();
    for (const ui::TextFitProblem& p : ui::CheckTextsFit(column)) ADD_FAILURE() << p.Describe();
    Picture("run-hud-items-" + std::string(AllLanguages::listLangShort[language]) + ".png");
  }
  const RectF head = column.transform().children()[0]->gameObject().GetComponent<ui::RectTransform>()->screenRect();
  const RectF booster = column.transform().children()[1]->gameObject().GetComponent<ui::RectTransform>()->screenRect();
  EXPECT_LT(head.x, 40.0f) << "at the left edge";
  EXPECT_LT(head.y, 60.0f) << "at the bottom";
  EXPECT_NEAR(booster.y - head.y, 120.0f, 2.0f) << "the booster right above";
}

TEST_F(RunDialogsLook, TheButtonsReachTheirHandlers) {
  Launch();
  CaptureEvents();
  Modules::totalKey = 0;
  OpenSaveMe();
  Run(0.4);
  ASSERT_TRUE(Object(std::string(kSaveMe) + "/Box/ButtonSaveMe").GetComponent<ui::Button>()->Click());
  Run(0.4);
  EXPECT_FALSE(Object(kSaveMe).activeSelf());
  ASSERT_TRUE(Object(kBuyKeys).activeSelf()) << "no keys: the buy-keys dialog";
  EXPECT_EQ(Object(std::string(kBuyKeys) + "/Box/TextNeedKeys").GetComponent<ui::Text>()->text(), "NEED KEYS: 1");
  Modules::bonusFirst = 1;
  ASSERT_TRUE(Object(std::string(kBuyKeys) + "/Box/ButtonCancel").GetComponent<ui::Button>()->Click());
  bool gameOver = false;
  for (const Json& e : events()) gameOver = gameOver || e["event"].AsString() == "game_over";
  EXPECT_TRUE(gameOver);
  EXPECT_EQ(Modules::statusGame, StatusGame::over) << "the run stays over while its result page shows";
  ASSERT_TRUE(Modules::containAchievement);
  EXPECT_TRUE(Modules::containAchievement->activeSelf()) << "no new best: the leaderboard follows";

  // A tap on the box is not a tap beside it; a tap beside it declines the offer.
  OpenSaveMe();
  Run(0.4);
  const RectF owned = Object(std::string(kSaveMe) + "/Box/TotalKey").GetComponent<ui::RectTransform>()->screenRect();
  const Vec2 onTheBox{owned.x + owned.width / 2, owned.y + owned.height / 2};
  ui::UiEventSystem::Of(engine()).PointerDown(onTheBox);
  ui::UiEventSystem::Of(engine()).PointerUp(onTheBox);
  Run(0.1);
  EXPECT_TRUE(Object(kSaveMe).activeSelf());
  EXPECT_TRUE(Modules::mesSaveMeBox->GetComponent<MessageSaveMe>()->mesShow);
  ASSERT_TRUE(Object(std::string(kSaveMe) + "/PanelOutside").GetComponent<ui::Button>()->Click());
  EXPECT_FALSE(Object(kSaveMe).activeSelf());

  // Pause, then home.
  Modules::statusGame = StatusGame::play;
  OpenPause();
  Run(0.4);
  EXPECT_EQ(engine().time().timeScale, 0.0f);
  ASSERT_TRUE(Object(std::string(kPause) + "/Box/ButtonHome").GetComponent<ui::Button>()->Click());
  EXPECT_EQ(engine().time().timeScale, 1.0f);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

}  // namespace
}  // namespace qm::test
