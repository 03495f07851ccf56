// The race's result on the game's side: the opponent panel shows one result per race, the first
// wins pay their bonus once, and the result dialog banks the run.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/online/RunEffectViewEnemy.h"
#include "game/text/AllLanguages.h"

namespace qm::test {
namespace {

// Plays race results through the opponent panel and checks the counters, coins and saved values
// they leave in Modules. The constructor builds the panel, banner and dialog by hand and hangs
// them on the static Modules pointers. StartView takes the result and works out the bonus,
// HideEffect then closes the panel and opens the dialog, and ButtonOkayClick closes that one.
// ResetView has to come between two races, or the second result is ignored. Tests of saved values
// restart and load before they compare.
class RaceResult : public ProfileFixture {
 protected:
  RaceResult() {
    Modules::LoadDataSave();  // the device key, which the saved values are checked with
    GameObject& panel = engine().CreateObject("PanelViewEnemy");
    view = &panel.AddComponent<RunEffectViewEnemy>();
    message = &engine().CreateObject("TextMessage", &panel).AddComponent<ui::Text>();
    view->textMessage = message;
    Modules::panelViewEnemy = &panel;
    // The banner that shows (and pays) the result.
    GameObject& banner = engine().CreateObject("PanelTextEffectWinLose");
    engine().CreateObject("Background", &banner);
    GameObject& lines = engine().CreateObject("Lines", &banner);
    for (const char* line : {"Result", "Title", "Bonus"}) engine().CreateObject(line, &lines).AddComponent<ui::Text>();
    Modules::panelTextEffectWinLose = &banner;
    GameObject& box = engine().CreateObject("ResultOnlineBox");
    dialog = &box.AddComponent<MessageResultOnline>();
    dialog->textButOkay = &engine().CreateObject("TextOkay", &box).AddComponent<ui::Text>();
    // The dialog begins hidden and the online view begins on, so the tests can see HideEffect
    // switch both.
    box.SetActive(false);
    Modules::resultOnlineBox = &box;
    Modules::startViewOnline = true;
    view->ResetView();
  }

  RunEffectViewEnemy* view = nullptr;
  ui::Text* message = nullptr;
  MessageResultOnline* dialog = nullptr;
};

TEST_F(RaceResult, OnlyTheFirstResultOfARaceCounts) {
  view->StartView(true);
  // The late loss must change nothing: the text, the counters and mesWin still tell of the win.
  view->StartView(false);
  EXPECT_EQ(message->text(), "YOU\nWIN");
  EXPECT_EQ(Modules::winNow, 1);
  EXPECT_EQ(Modules::loseNow, 0);
  EXPECT_TRUE(view->mesWin);
  view->ResetView();  // the next race
  view->StartView(false);
  EXPECT_EQ(message->text(), "YOU\nLOSE");
  EXPECT_EQ(Modules::loseNow, 1);
  EXPECT_FALSE(view->mesWin);
}

// The Before values are set ahead of a win and the others are expected after it. bonusWin counts
// the milestones already paid, from 0 to 3.
struct BonusCase {
  const char* name;
  int totalWinBefore, bonusWinBefore;
  int bonusCoins, totalWinAfter, bonusWinAfter;
  const char* title;
};

TEST_F(RaceResult, TheFirstWinsPayTheirMilestonesOnceAndLateOnesPayTheSkippedToo) {
  // The milestones are worth 1000 at 3 wins, 5000 at 10 and 10000 at 30. A win at 30 with one paid
  // gives 5000 + 10000 = 15000, under the title of the highest. Once the total stands at 100 it
  // stops rising, and a milestone still unpaid then stays unpaid.
  const BonusCase cases[] = {
      {"the first win", 0, 0, 0, 1, 0, ""},
      {"the third win", 2, 0, 1000, 3, 1, "WIN 3 TIMES"},
      {"the fourth win, the third paid", 3, 1, 0, 4, 1, ""},
      {"a tenth win, the third never paid", 9, 0, 6000, 10, 2, "WIN 10 TIMES"},
      {"the tenth win", 9, 1, 5000, 10, 2, "WIN 10 TIMES"},
      {"the eleventh win, both paid", 10, 2, 0, 11, 2, ""},
      {"the thirtieth win, nothing paid yet", 29, 0, 16000, 30, 3, "WIN 30 TIMES"},
      {"the thirtieth win, the third paid", 29, 1, 15000, 30, 3, "WIN 30 TIMES"},
      {"the thirtieth win", 29, 2, 10000, 30, 3, "WIN 30 TIMES"},
      {"the hundredth win, all paid", 99, 3, 0, 100, 3, ""},
      {"the hundredth win, the last milestone unpaid", 99, 2, 10000, 100, 3, "WIN 30 TIMES"},
      {"past the hundredth", 100, 2, 0, 100, 2, ""},
  };
  for (const BonusCase& c : cases) {
    SCOPED_TRACE(c.name);
    Modules::totalWin = c.totalWinBefore;
    Modules::bonusWin = c.bonusWinBefore;
    // Cleared for each case, so the 1 expected below comes from this win alone, even in the last
    // row where totalWin no longer moves.
    Modules::winNow = 0;
    view->ResetView();
    view->StartView(true);
    EXPECT_EQ(view->bonusCoins, c.bonusCoins);
    EXPECT_EQ(view->stringTitle, c.title);
    EXPECT_EQ(Modules::totalWin, c.totalWinAfter);
    EXPECT_EQ(Modules::bonusWin, c.bonusWinAfter);
    EXPECT_EQ(Modules::winNow, 1) << "every win goes with the next score post";
  }
}

TEST_F(RaceResult, TheBonusStateIsSavedAndTheTitleFollowsTheLanguage) {
  // Two wins before this one make it the third, which pays the first milestone and so has a title
  // to translate.
  Modules::totalWin = 2;
  Modules::indexLanguage = 7;  // Japanese
  view->StartView(true);
  EXPECT_EQ(view->stringTitle, "3回勝利");
  // Neither HideEffect nor the okay button has run, so StartView itself must have saved both
  // counters.
  Restart();
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::totalWin, 3);
  EXPECT_EQ(Modules::bonusWin, 1);
}

TEST_F(RaceResult, AWinStopsTheRunShowsTheDialogAndPaysTheBonusOnce) {
  Modules::totalWin = 2;
  Modules::totalCoin = 50;
  view->StartView(true);
  view->HideEffect();
  EXPECT_FALSE(Modules::panelViewEnemy->activeSelf());
  EXPECT_TRUE(Modules::resultOnlineBox->activeSelf());
  EXPECT_FALSE(Modules::startViewOnline);
  // The 50 coins held before plus 1000 for the third win.
  EXPECT_EQ(Modules::totalCoin, 1050);
  EXPECT_EQ(dialog->textButOkay->text(), std::string(AllLanguages::playBonusButton[Modules::indexLanguage]));
}

TEST_F(RaceResult, TheOkayButtonBanksTheRunsCoinsAndABetterScore) {
  Modules::totalScore = 100.0f;
  Modules::scorePlayer = 250.0f;
  Modules::totalCoin = 10;
  Modules::coinPlayer = 7;
  Modules::autoTapPlay = true;
  // A loss brings no bonus, so the total can only grow by the run's own coins: 10 + 7 = 17. The
  // better score replaces the old one and is not added to it.
  view->StartView(false);
  view->HideEffect();
  dialog->ButtonOkayClick();
  EXPECT_FALSE(Modules::resultOnlineBox->activeSelf());
  EXPECT_FALSE(Modules::autoTapPlay);
  Restart();
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::totalScore, 250.0f);
  EXPECT_EQ(Modules::totalCoin, 17);
}

TEST(FirstWinsBonus, NothingBeyondTheHundredthWin) {
  // The first argument already includes the new win: 100 still pays all three milestones, 101 pays
  // none even if none was paid.
  EXPECT_EQ(FirstWinsBonusFor(101, 0).coins, 0);
  EXPECT_EQ(FirstWinsBonusFor(100, 0).coins, 16000);
}

}  // namespace
}  // namespace qm::test
