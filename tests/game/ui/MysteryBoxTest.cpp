// The mystery box: the roll's prize kinds, coin rounding, caps, the odds over many seeded openings,
// and the pages before and after it.
#include <gtest/gtest.h>

#include <map>

#include "MenuPagesFixture.h"
#include "game/ui/MysteryBoxPrizes.h"

namespace qm::test {
namespace {

using Box = MenuPages;

TEST(BoxPrizes, RollsPickTheKindAtTheEdgesOfEachChance) {
  const std::pair<int, int> rolls[] = {{0, 0},  {39, 0}, {40, 1}, {59, 1}, {60, 2},
                                       {74, 2}, {75, 3}, {89, 3}, {90, 4}, {99, 4}};
  for (auto [roll, index] : rolls) EXPECT_EQ(box::PrizeIndexOfRoll(roll), index) << roll;
}

TEST(BoxPrizes, CoinsComeInHundredsWithHalvesToTheEvenHundred) {
  const std::pair<int, int> amounts[] = {{60, 100}, {149, 100}, {150, 200}, {250, 200}, {350, 400}, {2450, 2400}, {2500, 2500}};
  for (auto [amount, paid] : amounts) EXPECT_EQ(box::RoundCoinPrize(amount), paid) << amount;
}

TEST_F(Box, PrizesAreSavedAndCappedCountersStopAtTheirCap) {
  Modules::totalHeadStart = 9;
  EXPECT_EQ(box::PayPrize(3, 3), 3);
  EXPECT_EQ(Modules::totalHeadStart, 10);
  EXPECT_EQ(Saved(profile_key::kSaveHeadStart), 10);
  Modules::totalCoin = 50;
  EXPECT_EQ(box::PayPrize(0, 149), 100);
  EXPECT_EQ(Modules::totalCoin, 150);
  EXPECT_EQ(Saved(profile_key::kSaveCoin), 150);
  Modules::totalKey = 4;
  box::PayPrize(1, 2);
  EXPECT_EQ(Saved(profile_key::kSaveKey), 6);
}

TEST_F(Box, ThePayoutOverManySeededOpeningsFollowsTheOdds) {
  engine().random().Seed(7);
  constexpr int kOpenings = 3000;
  std::map<std::string, int> kinds;
  for (int i = 0; i < kOpenings; ++i) {
    Modules::totalMysteryBox = 1;
    box->CallStart();
    box->CreateItemBonus();
    if (i % 50 == 0) engine().Frame(0.02);  // lets the replaced copies go
  }
  for (const Json* e : Events("box_open")) ++kinds[(*e)["kind"].AsString()];
  const std::pair<const char*, double> odds[] = {
      {"coins", 0.40}, {"keys", 0.20}, {"hoverboards", 0.15}, {"headStarts", 0.15}, {"scoreBoosters", 0.10}};
  for (auto [kind, chance] : odds) {
    // Four and a half standard deviations of a binomial share at this count for 40 %.
    EXPECT_NEAR(kinds[kind] / static_cast<double>(kOpenings), chance, 0.04) << kind;
  }
}

TEST_F(Box, TwoBoxesFromARunOpenOneByOneThenGoToTheNextPage) {
  Modules::totalMysteryBox = 2;
  Modules::nextPageOpenBox = "ShowAchievement";
  ShowOnly(Modules::containOpenBox);
  box->CallStart();
  EXPECT_EQ(box->textBox->text(), "2");
  EXPECT_EQ(box->textStatus->text(), AllLanguages::otherTapOpen[0]);
  box->TapScene();
  box->TapScene();  // taps within the first second are ignored
  RunSeconds(0.3);
  EXPECT_TRUE(Events("box_open").empty()) << "the prize comes after half a second";
  RunSeconds(0.8);
  ASSERT_EQ(Events("box_open").size(), 1u);
  EXPECT_EQ(Modules::totalMysteryBox, 1);
  EXPECT_EQ(box->textStatus->text(), AllLanguages::otherTapContinue[0]);
  ASSERT_TRUE(box->itemBonus);
  EXPECT_TRUE(box->textTitleItem->gameObject().activeSelf());
  box->TapScene();  // the next box
  EXPECT_FALSE(box->openDone);
  box->TapScene();
  RunSeconds(1.1);
  EXPECT_EQ(Modules::totalMysteryBox, 0);
  box->TapScene();  // no leaderboard page in this game: the main page
  EXPECT_EQ(ShownPages(), std::vector<std::string>{"ContainMainGame"});
}

TEST_F(Box, TheTitleCountsItemsAndNamesThePrize) {
  Modules::totalMysteryBox = 1;
  box->CallStart();
  // Every kind through its own template; the roll is what the seed gives, so try until each showed.
  std::map<std::string, std::string> titles;
  for (int i = 0; i < 400 && titles.size() < 5; ++i) {
    box->CallStart();
    box->CreateItemBonus();
    titles[(*Events("box_open").back())["kind"].AsString()] = box->textTitleItem->text();
  }
  EXPECT_EQ(titles["coins"], "200 " + std::string(AllLanguages::otherNameItemBonus[0][0]));
  EXPECT_EQ(titles["keys"], "2 " + std::string(AllLanguages::otherNameItemBonus[1][0]));
  EXPECT_EQ(titles["hoverboards"], "3x " + std::string(AllLanguages::otherNameItemBonus[2][0]));
  EXPECT_EQ(titles["scoreBoosters"], "1x " + std::string(AllLanguages::otherNameItemBonus[4][0]));
}

}  // namespace
}  // namespace qm::test
