// The main page in the real "MainGame" scene: the way from the menu into a run, the HUD, the
// buttons that lead only where something exists, the back key and pause keys in each phase, the
// rate dialog's schedule, the menu count-up, the score-to-beat marker, the first-run guide, and
// texts that fit their boxes in every language.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "LaunchedGame.h"
#include "content/Content.h"
#include "engine/anim/DialogController.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextFitCheck.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/text/AllLanguages.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/PageMainGame.h"

namespace qm::test {
namespace {

constexpr const char* kMenu = "MainGame/UI/ContainMainGame/ContainUIMenu";
// This path lies below kMenu, so hiding the menu takes the button away with it. A second Click on
// it during a run therefore returns false.
constexpr const char* kPlayButton = "MainGame/UI/ContainMainGame/ContainUIMenu/ButtonTapToPlay";

// Each test drives the launched page by clicks on scene paths, injected keys and Run(seconds),
// then reads the result from the active flags and from the static fields of Modules. Those statics
// are shared with the game code, so a test sets the ones it depends on, such as gameGuide, before
// the click that uses them.
class MainPageTest : public LaunchedGame {
 protected:
  // The step must stay well below the time windows checked here. The rate dialog, for example, has
  // to open between 0.9 s and 1.1 s, which is ten frames of 0.02 s.
  MainPageTest() { frameSeconds = 0.02; }
  void Launch() {
    // Input is added before the game is launched, so the scene starts with it in place. The engine
    // owns the system; the fixture only keeps a pointer for injecting keys.
    input = &engine().AddSystem(std::make_unique<Input>(engine()));
    LaunchedGame::Launch(0.2);
    page = PageMainGame::Find();
    ASSERT_NE(page, nullptr);
  }
  // A dialog of the scene's own kind, given to the page like a dialog of another page would be.
  GameObject& MakeDialog(const char* name, Ref<GameObject> PageMainGame::*field) {
    // The parent is the canvas that also holds the scene's own dialogs.
    GameObject& dialog = engine().CreateObject(name, engine().FindPath("MainGame/DialogCanvas"));
    anim::DialogController::Attach(dialog);
    dialog.SetActive(false);
    // The pointer to member lets one helper fill mesSetting, mesPauseGame, rateBox or getKeysBox.
    // What the field referred to before is replaced, so the page now opens this plain dialog.
    page->*field = &dialog;
    return dialog;
  }
  void StartRun() {
    // Without this the guide could open at the start of the run and change the run's state, as the
    // first-run test shows. The 2.5 s below cover both the transition and the intro.
    Modules::gameGuide = "NO";
    ASSERT_TRUE(Click(kPlayButton));
    Run(2.5);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
  }
  // Lists the phases entered since the events were captured, in order. A phase entered twice
  // appears twice, so comparing the whole list also catches repeated and extra changes.
  std::vector<std::string> Phases() const {
    std::vector<std::string> out;
    for (const Json& e : events())
      if (e["event"].AsString() == "phase") out.push_back(e["to"].AsString());
    return out;
  }

  PageMainGame* page = nullptr;
  Input* input = nullptr;
};

TEST_F(MainPageTest, ATapOnTheMenuLeadsThroughTheIntroIntoARun) {
  Launch();
  CaptureEvents();
  Modules::gameGuide = "NO";
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_TRUE(Object(kMenu).activeSelf());
  EXPECT_FALSE(page->containUIPlay->activeSelf());
  ASSERT_TRUE(Click(kPlayButton));
  EXPECT_FALSE(Object(kMenu).activeSelf()) << "the menu leaves at once";
  EXPECT_EQ(Modules::statusGame, StatusGame::menu) << "the phase waits for the transition";
  Run(0.7);
  EXPECT_EQ(Modules::statusGame, StatusGame::start);
  EXPECT_TRUE(page->mesAniStart);
  // The length is read from the page instead of being written here, so the wait follows the intro
  // if it changes. The extra 0.1 s below gives five frames of slack.
  const float introSeconds = page->timeAniStart;
  EXPECT_GT(introSeconds, 0.2f);
  Run(introSeconds + 0.1);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(page->mesAniStart);
  EXPECT_TRUE(page->containUIPlay->activeSelf());
  // The comparison is exact: the intro must leave the hero at x = 0, not merely close to it.
  EXPECT_EQ(Modules::mainCharacter->transform().position().x, 0.0f);
  EXPECT_EQ(Modules::mainCharacter->GetComponent<HeroController>()->statusHero, StatusHero::run);
  EXPECT_EQ(Phases(), (std::vector<std::string>{"start", "play"}));
  // Tapping the menu's place again during the run is a press on the run's touch area, not play.
  EXPECT_FALSE(Click(kPlayButton));
}

// ResetGame takes the place of the tap here. The run starts after the same delay as with a tap,
// and the two sound clips tell the ways apart: the siren belongs to the start itself, the tap
// sound only to a finger on the menu.
TEST_F(MainPageTest, AnotherPagesPlayButtonStartsTheRunWithoutTheTapSound) {
  Launch();
  CaptureEvents();
  Modules::gameGuide = "NO";
  Modules::autoTapPlay = true;
  page->ResetGame();
  // The flag works once. If ResetGame left it set, each later return to the menu would start
  // another run by itself.
  EXPECT_FALSE(Modules::autoTapPlay) << "the next return to the menu waits for a tap";
  Run(0.7);
  EXPECT_EQ(Modules::statusGame, StatusGame::start);
  bool tapSound = false, siren = false;
  for (const Json& e : events()) {
    if (e["event"].AsString() != "sound") continue;
    tapSound = tapSound || e["clip"].AsString() == "audioTapPlay";
    siren = siren || e["clip"].AsString() == "audioPoStart";
  }
  EXPECT_FALSE(tapSound);
  EXPECT_TRUE(siren);
}

TEST_F(MainPageTest, AButtonIsShownOnlyWhereItLeads) {
  Launch();
  const std::string menu(kMenu);
  EXPECT_TRUE(Object(menu + "/ButtonShop").activeSelf()) << "the shop page is in the scene";
  EXPECT_TRUE(Object(menu + "/ButtonHero").activeSelf());
  EXPECT_TRUE(Object(menu + "/ButtonMissions").activeSelf()) << "the missions dialog is in the scene";
  EXPECT_TRUE(Object(menu + "/ButtonChallenge").activeSelf());
  for (const char* name : {"ButtonSetting", "CounterKeys/ButtonKeyMenu", "CounterSkis/ButtonSkisMenu"})
    EXPECT_TRUE(Object(menu + "/" + name).activeSelf()) << name << ": its dialog is in the scene";
  EXPECT_TRUE(Object(menu + "/ButtonTopRun").activeSelf()) << "the leaderboard page is in the scene";
  EXPECT_TRUE(Object(menu + "/ButtonOnline").activeSelf()) << "the find-opponent dialog is in the scene";
  // ResetGame is the way back to the menu, and the buttons must still be shown after it, not only
  // after the first launch.
  page->ResetGame();
  EXPECT_TRUE(Object(menu + "/ButtonSetting").activeSelf());
  EXPECT_TRUE(Object(menu + "/ButtonOnline").activeSelf());
  CaptureEvents();
  ASSERT_TRUE(Click(menu + "/ButtonTopRun"));
  GameObject& ranking = *Modules::containAchievement;
  EXPECT_TRUE(ranking.activeSelf());
  EXPECT_FALSE(Modules::containMainGame->activeSelf());
  // Page events are counted exactly, so a page that is switched twice on the way fails here
  // although the active flags would end up right.
  int pageEvents = 0;
  for (const Json& e : events())
    if (e["event"].AsString() == "page") ++pageEvents;
  EXPECT_EQ(pageEvents, 2) << "main page hidden, leaderboard shown";
  // The same call that resets the menu must also leave the leaderboard, or two full pages would
  // lie on top of each other.
  page->ResetGame();
  EXPECT_FALSE(ranking.activeSelf());
  EXPECT_TRUE(Modules::containMainGame->activeSelf());
}

TEST_F(MainPageTest, TheBackKeyAndPauseKeysInEachPhase) {
  Launch();
  GameObject& setting = MakeDialog("MesSetting", &PageMainGame::mesSetting);
  GameObject& pause = MakeDialog("MesPauseGame", &PageMainGame::mesPauseGame);
  // Called after both fields were replaced by hand, because the page set itself up at launch with
  // the scene's own dialogs.
  page->UpdateNavigation();
  // Menu: back opens the settings; with a dialog open it does nothing more.
  input->InjectBack();
  Run(0.1);
  EXPECT_TRUE(setting.activeSelf());
  // Closed by hand before P is tried: with the settings still open, a missing pause dialog would
  // prove nothing about the menu phase.
  setting.SetActive(false);
  input->InjectKeyPress(Key::P);
  Run(0.1);
  EXPECT_FALSE(pause.activeSelf()) << "no pause on the menu";
  // The intro: nothing.
  Modules::gameGuide = "NO";
  ASSERT_TRUE(Click(kPlayButton));
  Run(0.7);
  ASSERT_EQ(Modules::statusGame, StatusGame::start);
  input->InjectBack();
  // The wait is kept short so that the key is handled while the phase is still the intro.
  Run(0.05);
  EXPECT_FALSE(setting.activeSelf());
  EXPECT_FALSE(pause.activeSelf());
  Run(2.0);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  // A run: Escape, P and a gamepad's Start and B pause.
  const struct {
    const char* what;
    std::function<void()> press;
  } presses[] = {
      {"escape", [&] { input->InjectKeyPress(Key::Escape); }},
      {"p", [&] { input->InjectKeyPress(Key::P); }},
      {"start", [&] { input->HandlePadButton(0, Input::PadButton::Start, true); }},
      {"b", [&] { input->HandlePadButton(0, Input::PadButton::B, true); }},
  };
  // Each round starts with no dialog open and closes the pause dialog itself at the end, so every
  // key has to open it on its own. The two gamepad buttons are different ones, so each counts as a
  // new press although no release is sent.
  for (const auto& p : presses) {
    p.press();
    Run(0.05);
    EXPECT_TRUE(pause.activeSelf()) << p.what;
    input->InjectBack();  // the open pause dialog keeps the page from opening anything else
    Run(0.05);
    EXPECT_FALSE(setting.activeSelf()) << p.what;
    pause.SetActive(false);
  }
  // An online race has no pause: the button is greyed out and does nothing.
  Modules::startViewOnline = true;
  // The handler is called directly, which goes past the button's greyed state. The refusal must
  // therefore sit in the handler too.
  page->ButtonPauseGameClick();
  EXPECT_FALSE(pause.activeSelf());
}

TEST_F(MainPageTest, TheRateDialogIsOfferedFromTheThirdGameOnTheMenuOnly) {
  Launch();
  GameObject& rate = MakeDialog("MesRate", &PageMainGame::rateBox);
  // The rows are one game too few, the first game count that qualifies, a player who has already
  // rated, and another dialog in the way. Only the second row may open the dialog.
  struct Case {
    int games;
    int clickRate;
    bool otherDialogOpen;
    bool offered;
  } cases[] = {{2, 0, false, false}, {3, 0, false, true}, {3, 1, false, false}, {3, 0, true, false}};
  for (const Case& c : cases) {
    Modules::totalUseGame = c.games;
    Modules::clickRate = c.clickRate;
    GameObject& other = MakeDialog("MesOther", &PageMainGame::getKeysBox);
    other.SetActive(c.otherDialogOpen);
    // ResetGame starts the wait anew for each row, after the counts and the other dialog have been
    // set. The decision falls between the two checks, at 0.9 s and 1.1 s.
    page->ResetGame();
    Run(0.9);
    EXPECT_FALSE(rate.activeSelf()) << "not before 1 s";
    Run(0.2);
    EXPECT_EQ(rate.activeSelf(), c.offered) << c.games << " " << c.clickRate << " " << c.otherDialogOpen;
    rate.SetActive(false);
    engine().Destroy(other);
    Run(0.02);
  }
}

// The labels follow the stock over time, so each check waits first. Only the values reached are
// compared, not the numbers passed on the way; oldValueKeys must have caught up with the stock, or
// the count would go on.
TEST_F(MainPageTest, TheCountUpShowsTheWholeStockFirstAndThenEachChange) {
  Launch();
  Modules::totalSkis = 3;
  Modules::totalKey = 4;
  Run(2.4);
  EXPECT_EQ(page->textSkis->text(), "3");
  EXPECT_EQ(page->textKey->text(), "4");
  Modules::totalKey = 6;
  Run(2.0);
  EXPECT_EQ(page->textKey->text(), "6");
  EXPECT_EQ(page->oldValueKeys, 6);
}

// A count is right-aligned in its plate; the plus button at the plate's end must not cover it.
TEST_F(MainPageTest, TheMenuCountsStayClearOfTheirPlusButtons) {
  Launch();
  Run(0.1);
  for (const auto& [counter, plus] : {std::pair{"CounterSkis", "ButtonSkisMenu"}, std::pair{"CounterKeys", "ButtonKeyMenu"}}) {
    GameObject& plate = *page->containUIMenu->FindChild(counter);
    const RectF text = plate.FindChild("Text")->GetComponent<ui::RectTransform>()->screenRect();
    const RectF button = plate.FindChild(plus)->GetComponent<ui::RectTransform>()->screenRect();
    // The right edge of the text's box is where right-aligned digits end, so comparing boxes is
    // enough for a count of any length. Half a pixel is allowed for rounding: with the button at x
    // = 300 the box may end at 300.5.
    EXPECT_LE(text.x + text.width, button.x + 0.5f) << counter;
  }
}

TEST_F(MainPageTest, TheScoreToBeatMarkerAppearsOnTheSixthCheck) {
  Launch();
  // Set before the run starts, because the marker takes its score from the best score when it
  // appears.
  Modules::totalScore = 1234.0f;
  StartRun();  // the intro ended about 1.9 s ago
  GameObject& marker = *Modules::panelHighScoreNow;
  // The marker must still be hidden after these 3 s and be shown 2.5 s later. The check counter
  // Runtime is back at 0 by then.
  Run(3.0);
  EXPECT_FALSE(marker.activeSelf());
  Run(2.5);
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_EQ(page->Runtime, 0);
  EXPECT_FLOAT_EQ(Modules::totalScoreNow, 1234.0f);
  EXPECT_EQ(marker.FindChild("TextHighScore")->GetComponent<ui::Text>()->text(),
            std::string(AllLanguages::playHighScore[0]));
  EXPECT_TRUE(marker.FindChild("Avatar")->GetComponent<ui::Image>()->sprite.valid())
      << "the stand-in avatar, not a blank square";
}

TEST_F(MainPageTest, TheFirstRunShowsTheGuideAndAnOnlineRaceSkipsIt) {
  Launch();
  Modules::gameGuide = "YES";
  ASSERT_TRUE(Click(kPlayButton));
  Run(2.5);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  GameObject& guide = *Modules::panelGameGuide;
  EXPECT_TRUE(guide.activeSelf());
  EXPECT_EQ(guide.FindChild("TextGuide")->GetComponent<ui::Text>()->text(),
            std::string(AllLanguages::playSwipeLeft[0]));
  // The arrow's icon points up; shown under "swipe left", it must point left.
  const Vec3 pointing = guide.FindChild("ArrowGuide")->FindChild("Picture")->transform().up();
  // A picture whose up vector is (0, 1) gives (-1, 0) after a quarter turn counterclockwise. The
  // vector includes the turns of the parents, so it does not matter whether the arrow or its
  // picture is rotated.
  EXPECT_NEAR(pointing.x, -1.0f, 1e-4f);
  EXPECT_NEAR(pointing.y, 0.0f, 1e-4f);
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_FALSE(Modules::allowUseHoverbike);

  // The second half starts from the menu again, as the play button cannot be clicked during a run.
  // The guide is hidden by hand and the flag set back to YES, so the later checks see only what
  // the online start did.
  page->ResetGame();
  guide.SetActive(false);
  Modules::gameGuide = "YES";
  Modules::startViewOnline = true;
  ASSERT_TRUE(Click(kPlayButton));
  Run(2.5);
  // The online start writes NO into the flag instead of just passing over the guide.
  EXPECT_EQ(Modules::gameGuide, "NO");
  EXPECT_FALSE(guide.activeSelf());
  EXPECT_FALSE(page->buttonPause->GetComponent<ui::Button>()->IsInteractable()) << "greyed out";
}

TEST_F(MainPageTest, MenuAndHudTextsFitTheirBoxesInEveryLanguage) {
  Launch();
  GameObject& container = *Modules::containMainGame;
  for (int language = 0; language < static_cast<int>(AllLanguages::languageCount); ++language) {
    // Only the index changes here; nobody tells the page. It has to pick up the new texts and the
    // language's font in the frames that follow.
    Modules::indexLanguage = language;
    // The pass before left the HUD active, and the check below takes in the whole container, so
    // the HUD is hidden before the menu is judged.
    page->containUIPlay->SetActive(false);
    Run(0.05);
    EXPECT_EQ(page->textTapToPlay->text(), std::string(AllLanguages::menuTapToPlay[language]));
    EXPECT_EQ(page->textTapToPlay->font, TitleFontOf(language));
    for (const ui::TextFitProblem& p : ui::CheckTextsFit(container))
      ADD_FAILURE() << AllLanguages::listLangShort[language] << " menu: " << p.Describe();
    // The HUD with the longest numbers it shows and the guide's texts.
    page->containUIPlay->SetActive(true);
    Modules::panelGameGuide->SetActive(true);
    Modules::panelHighScoreNow->SetActive(true);
    page->UpdateAvatarEnemy();
    Modules::textScorePlay->GetComponent<ui::Text>()->SetText("9999999");
    Modules::textCoinPlay->GetComponent<ui::Text>()->SetText("99999");
    Modules::textHighScore->GetComponent<ui::Text>()->SetText("9999999");
    ui::Text& guideText = *Modules::panelGameGuide->FindChild("TextGuide")->GetComponent<ui::Text>();
    // The guide has one text box for all its messages, so each message is put into it in turn and
    // the whole HUD is checked again.
    for (const LangText* key : {&AllLanguages::playSwipeLeft, &AllLanguages::playSwipeRight, &AllLanguages::playSwipeUp,
                                &AllLanguages::playSwipeDown, &AllLanguages::playUseHoverboard,
                                &AllLanguages::playUseHoverbike, &AllLanguages::playBeginMove}) {
      guideText.SetText(std::string((*key)[static_cast<size_t>(language)]));
      Run(0.02);
      // ADD_FAILURE does not end the test, so a single run lists the misfits of every language.
      for (const ui::TextFitProblem& p : ui::CheckTextsFit(*page->containUIPlay))
        ADD_FAILURE() << AllLanguages::listLangShort[language] << " HUD: " << p.Describe();
    }
    Modules::panelGameGuide->SetActive(false);
    Modules::panelHighScoreNow->SetActive(false);
  }
}

}  // namespace
}  // namespace qm::test
