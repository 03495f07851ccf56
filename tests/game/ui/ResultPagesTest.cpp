// What follows a game over, the high-score page's way on, and the best-score count-up.
#include <gtest/gtest.h>

#include "MenuPagesFixture.h"
#include "game/ui/EffectUpScore.h"

namespace qm::test {
namespace {

using Results = MenuPages;

// Checks which page appears once a run is over and how the best score is animated. Each row of
// this type sets the score, boxes and leaderboard in the static Modules state, calls
// HandleGameOver and compares the pages left showing. The later tests press on from the high-score
// page and step EffectUpScore frame by frame.
struct AfterGameOver {
  const char* name;
  float score;
  int boxes;
  bool withLeaderboard;
  const char* shown;
};

TEST_F(Results, EachEndOfARunLeadsToItsPage) {
  // The best is 100 in every row. Only a score above it counts as a new best, and that page comes
  // before the boxes; a tie goes straight to the boxes, then to the leaderboard if there is one,
  // else to the main page.
  const AfterGameOver cases[] = {
      {"a new best", 150.0f, 0, false, "ContainHighScore"},
      {"a new best with boxes", 150.0f, 2, false, "ContainHighScore"},
      {"a tie with the best and a box", 100.0f, 1, false, "ContainOpenBox"},
      {"a tie with the best", 100.0f, 0, true, "ContainAchievement"},
      {"below the best", 40.0f, 0, true, "ContainAchievement"},
      {"below the best, no leaderboard", 40.0f, 0, false, "ContainMainGame"},
  };
  for (const AfterGameOver& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the board of the previous row, so a row without a leaderboard really has none.
    Modules::containAchievement.reset();
    if (c.withLeaderboard) {
      GameObject& board = engine().CreateObject("ContainAchievement");
      engine().CreateObject("MainCamera", &board);
      Modules::containAchievement = &board;
    }
    ShowOnly(Modules::containMainGame);
    Modules::totalScore = 100.0f;
    Modules::scorePlayer = c.score;
    Modules::totalMysteryBox = c.boxes;
    // A different value on purpose: the check below then proves that the game over itself wrote
    // "ShowAchievement".
    Modules::nextPageOpenBox = "ShopItems";
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    std::vector<std::string> shown = ShownPages();
    // ShownPages does not report the board made here, so it is added by hand.
    if (Modules::containAchievement && Modules::containAchievement->activeSelf()) shown.push_back("ContainAchievement");
    EXPECT_EQ(shown, std::vector<std::string>{c.shown});
    if (std::string(c.shown) == "ContainOpenBox") {
      EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
    }
    if (Modules::containAchievement) Modules::containAchievement->SetActive(false);
  }
}

TEST_F(Results, TheHighScorePageGoesOnToTheBoxesOfTheRunThenBackHere) {
  ShowOnly(Modules::containHighScore);
  Modules::totalMysteryBox = 2;
  high->CallStart();
  high->TapToContinue();
  EXPECT_EQ(ShownPages(), std::vector<std::string>{"ContainOpenBox"});
  EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
  ShowOnly(Modules::containHighScore);
  Modules::totalMysteryBox = 0;
  high->TapToContinue();
  EXPECT_EQ(ShownPages(), std::vector<std::string>{"ContainMainGame"}) << "no leaderboard in this game yet";
}

TEST_F(Results, TheCountUpClimbsTenStepsThenSettlesOnTheScore) {
  GameObject& object = engine().CreateObject("Best");
  auto& text = object.AddComponent<ui::Text>();
  text.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  text.fontSize = 30;
  auto& effect = object.AddComponent<EffectUpScore>();
  engine().Frame(0.02);
  effect.StartEffect(1000.0f);
  std::vector<std::string> shown;
  int biggest = 0;
  for (int step = 0; step < 12; ++step) {
    engine().Frame(0.02);  // one physics step
    shown.push_back(text.text());
    biggest = std::max(biggest, text.fontSize);
  }
  // A tenth of the score is added per step: 1000 shows 100 after the first, 500 after the fifth
  // and 1000 after the tenth.
  EXPECT_EQ(shown[0], "100");
  EXPECT_EQ(shown[4], "500");
  EXPECT_EQ(shown[9], "1000");
  EXPECT_EQ(shown[10], "1000") << "never past the score";
  EXPECT_EQ(shown[11], "1000");
  EXPECT_FALSE(effect.mesEffect);
  // The text grows from 30 to at most 35 while counting, then gets its own size and colour back.
  EXPECT_EQ(biggest, 35);
  EXPECT_EQ(text.fontSize, 30);
  EXPECT_EQ(text.color, Color(0.2f, 0.4f, 0.6f, 1.0f));
  effect.StartEffect(50.0f);  // a restart counts from 0 again
  engine().Frame(0.02);
  EXPECT_EQ(text.text(), "5");
}

}  // namespace
}  // namespace qm::test
