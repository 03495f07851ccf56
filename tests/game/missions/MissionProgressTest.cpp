// Progress counted in a run, completion and the payout by reward kind.
#include <gtest/gtest.h>

#include <set>
#include "MissionsFixture.h"

#include "game/core/SaveLoadData.h"

namespace qm {
namespace {

class MissionProgressTest : public test::MissionsFixture {
 protected:
  // ResetMissions works out the item kind, the count and the reward from the record, so it has to
  // run after the record is set. Saving in between makes the accepted mission part of the stored
  // profile.
  void AcceptMission(const std::string& record) {
    Modules::dataMissionsUse = record;
    Modules::SaveDataMissions();
    Modules::ResetMissions();
  }
  // The reset splits the word into letters, forgets those collected for an earlier word and draws
  // the size of the reward.
  void AcceptChallenge(const std::string& record) {
    Modules::dataChallengeUse = record;
    Modules::SaveDataChallenge();
    Modules::ResetChallenge();
  }
  // The profile as the next launch reads it.
  void Relaunch() {
    Restart();
    BuildScene();
  }
};

TEST_F(MissionProgressTest, FiveItemsOfKindTwoInOneRunPayTwoHundredCoins) {
  Modules::totalCoin = 40;
  Modules::newMissions = true;
  // The third field is the item kind (2), the fourth the number needed (5), the fifth the reward
  // kind (0, coins) and the sixth the amount. The 150 given here pays 200, since coins are paid in
  // hundreds.
  AcceptMission("M03;1;2;5;0;150");
  EXPECT_EQ(Modules::indexItemMissions, 2);
  EXPECT_EQ(Modules::totalItemMissions, 5);
  CaptureEvents();
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(Modules::CollectMissionItem(), PickupProgress::counted);
    EXPECT_EQ(TextOf(Modules::panelMissions, "TextMissions"), std::to_string(i) + "/5");
    EXPECT_TRUE(Modules::panelMissions.get()->activeSelf());
  }
  // The fifth item completes the mission and pays at once: 40 + 200 = 240. The progress banner
  // gives way to the bonus panel.
  EXPECT_EQ(Modules::CollectMissionItem(), PickupProgress::completed);
  EXPECT_EQ(Modules::totalCoin, 240);
  EXPECT_FALSE(Modules::panelMissions.get()->activeSelf());
  EXPECT_TRUE(Modules::panelBonus.get()->activeSelf());
  EXPECT_EQ(TextOf(Modules::panelBonus, "TextValue"), "x200");
  EXPECT_FALSE(Modules::panelBonus.get()->FindDescendant("TextTitle")->activeSelf());  // no title given
  EXPECT_EQ(Modules::CollectMissionItem(), PickupProgress::ignored);  // done: a late item counts for nothing
  // Four progress events, one for completion and one for the payout. The late item adds none.
  ASSERT_EQ(Events("mission").size(), 6u);
  EXPECT_EQ(Events("mission")[4]["step"].AsString(), "done");
  EXPECT_EQ(Events("mission")[5]["amount"].AsNumber(), 200.0);

  Relaunch();  // what was paid and completed is on disk
  EXPECT_EQ(Modules::totalCoin, 240);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  // Completion moves the whole record from the active slot to the old one.
  EXPECT_EQ(Modules::dataMissionsOld, "M03;1;2;5;0;150");
}

// Three items are needed. The two from the first run are lost at the reset, so the second run
// needs three of its own and its first two leave the mission active.
TEST_F(MissionProgressTest, ItemsCountWithinOneRunOnly) {
  AcceptMission("M01;1;0;3;1;2");
  Modules::CollectMissionItem();
  Modules::CollectMissionItem();
  Modules::ResetMissions();  // the next run's reset
  EXPECT_EQ(Modules::runItemMissions, 0);
  Modules::CollectMissionItem();
  Modules::CollectMissionItem();
  EXPECT_EQ(Modules::dataMissionsUse, "M01;1;0;3;1;2");
  EXPECT_EQ(Modules::CollectMissionItem(), PickupProgress::completed);
}

TEST_F(MissionProgressTest, NoActiveMissionCountsNothing) {
  EXPECT_EQ(Modules::CollectMissionItem(), PickupProgress::ignored);
  EXPECT_EQ(Modules::runItemMissions, 0);
  EXPECT_FALSE(Modules::panelMissions.get()->activeSelf());
}

// One payout: the total before and after it, and the text on the panel. The kind is also the index
// into the two arrays in the test below.
struct PayoutCase {
  int kind;
  int amount;
  int before;
  int after;
  const char* shown;
};

TEST_F(MissionProgressTest, EachRewardKindPaysToItsCapAndIsSaved) {
  using Total = int*;
  // Coins come in hundreds: 30 pays 100 and 250 pays 200. The other kinds add the given amount up
  // to a cap: 9997 + 5 stops at 9999 boards, 8 + 4 at 10 head starts and 6 + 2 at 7 score
  // boosters. The panel shows the amount won even when the cap swallows part of it.
  const PayoutCase cases[] = {
      {0, 30, 0, 100, "x100"}, {0, 250, 7, 207, "x200"}, {1, 3, 10, 13, "x3"}, {2, 5, 9997, 9999, "x5"},
      {3, 4, 8, 10, "x4"},     {4, 2, 6, 7, "x2"},       {4, 1, 2, 3, "x1"},
  };
  // The order must follow the reward kinds 0 to 4, and the save keys below must stay in the same
  // order.
  const Total totals[] = {&Modules::totalCoin, &Modules::totalKey, &Modules::totalSkis, &Modules::totalHeadStart,
                          &Modules::totalScoreBooster};
  const char* keys[] = {"SaveCoin", "SaveKey", "SaveSkis", "SaveHeadStart", "SaveScoreBooster"};
  for (const PayoutCase& c : cases) {
    *totals[c.kind] = c.before;
    // With a count of 1, a single item completes the mission and triggers the payout.
    AcceptMission("M09;1;1;1;" + std::to_string(c.kind) + ";" + std::to_string(c.amount));
    ASSERT_EQ(Modules::CollectMissionItem(), PickupProgress::completed);
    EXPECT_EQ(*totals[c.kind], c.after) << "kind " << c.kind;
    EXPECT_EQ(SaveLoadData::LoadData(keys[c.kind]), std::to_string(c.after)) << keys[c.kind];
    EXPECT_EQ(TextOf(Modules::panelBonus, "TextValue"), c.shown);
    EXPECT_TRUE(Modules::panelBonus.get()->FindDescendant("Icon")->GetComponent<ui::Image>()->sprite.valid());
  }
}

// Kind 7 has no total to add to. The panel still opens, with its icon switched off, and the
// mission is used up as usual.
TEST_F(MissionProgressTest, AnUnknownRewardKindPaysNothingButShowsThePanel) {
  const int coins = Modules::totalCoin, keys = Modules::totalKey, boards = Modules::totalSkis;
  AcceptMission("M09;1;1;1;7;500");
  ASSERT_EQ(Modules::CollectMissionItem(), PickupProgress::completed);
  EXPECT_EQ(Modules::totalCoin, coins);
  EXPECT_EQ(Modules::totalKey, keys);
  EXPECT_EQ(Modules::totalSkis, boards);
  EXPECT_TRUE(Modules::panelBonus.get()->activeSelf());
  EXPECT_FALSE(Modules::panelBonus.get()->FindDescendant("Icon")->GetComponent<ui::Image>()->enabled());
  EXPECT_EQ(Modules::dataMissionsUse, "");  // still completed
}

TEST_F(MissionProgressTest, ATitleIsShownWhenGiven) {
  // Called directly because a mission's own payout passes no title, in which case the title object
  // is hidden.
  Modules::BonusMissionsChallenge(1, "CHEST", 3, Vec3{0, 0, 0});
  GameObject* title = Modules::panelBonus.get()->FindDescendant("TextTitle");
  EXPECT_TRUE(title->activeSelf());
  EXPECT_EQ(title->GetComponent<ui::Text>()->text(), "CHEST");
}

TEST_F(MissionProgressTest, LettersCountOnlyInTheOrderOfTheWord) {
  Modules::newChallenge = true;
  // The third field is the word, the fourth the reward kind (1, keys) and the last the range for
  // the amount. Its upper end is excluded, so 2,5 gives 2, 3 or 4.
  AcceptChallenge("C01;1;RUN;1;2,5");
  EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"R", "U", "N"}));
  EXPECT_EQ(Modules::indexBonusChallenge, 1);
  EXPECT_GE(Modules::totalBonusChallenge, 2);
  EXPECT_LT(Modules::totalBonusChallenge, 5);
  const int keys = Modules::totalKey;
  Modules::UpdateValueChallenge();
  // The banner puts an asterisk after each letter already collected, so an untouched word reads
  // plainly.
  EXPECT_EQ(BannerLetters(), "RUN");

  EXPECT_EQ(Modules::CollectChallengeLetter("R", 0), PickupProgress::counted);
  EXPECT_EQ(BannerLetters(), "R*UN");
  EXPECT_EQ(Modules::CollectChallengeLetter("N", 2), PickupProgress::ignored);  // the third before the second
  EXPECT_EQ(Modules::CollectChallengeLetter("R", 0), PickupProgress::ignored);  // a stale first letter
  EXPECT_EQ(Modules::CollectChallengeLetter("N", 1), PickupProgress::ignored);  // not the word's second letter
  EXPECT_EQ(Modules::CollectChallengeLetter("U", 1), PickupProgress::counted);
  EXPECT_EQ(BannerLetters(), "R*U*N");
  EXPECT_TRUE(Modules::panelChallenge.get()->activeSelf());
  EXPECT_EQ(Modules::CollectChallengeLetter("N", 2), PickupProgress::completed);
  // The payout is the amount drawn when the challenge was loaded; collecting the last letter does
  // not draw again.
  EXPECT_EQ(Modules::totalKey, keys + Modules::totalBonusChallenge);
  EXPECT_FALSE(Modules::panelChallenge.get()->activeSelf());
  EXPECT_EQ(Modules::dataChallengeUse, "");
  EXPECT_EQ(Modules::dataChallengeOld, "C01;1;RUN;1;2,5");
  EXPECT_FALSE(Modules::newChallenge);
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataChallengeOld"), "C01;1;RUN;1;2,5");
}

// Each accept draws again. Comparing whole sets catches both a value that never comes up and one
// outside the range, such as the excluded upper end 204.
TEST_F(MissionProgressTest, TheChallengeRewardIsDrawnFromItsRangeAtEveryReload) {
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) {
    AcceptChallenge("C02;1;JUMP;0;200,204");
    drawn.insert(Modules::totalBonusChallenge);
  }
  EXPECT_EQ(drawn, (std::set<int>{200, 201, 202, 203}));
}

TEST_F(MissionProgressTest, ANewWordStartsFromNoLetters) {
  AcceptChallenge("C01;1;RUN;1;2,5");
  Modules::CollectChallengeLetter("R", 0);
  AcceptChallenge("C02;1;JUMP;1;2,5");
  EXPECT_TRUE(Modules::listTextColect.empty());
  // U is the right second letter of JUMP, so it would count if the R collected for the old word
  // were still in the list.
  EXPECT_EQ(Modules::CollectChallengeLetter("U", 1), PickupProgress::ignored);
  EXPECT_EQ(Modules::CollectChallengeLetter("J", 0), PickupProgress::counted);
}

TEST_F(MissionProgressTest, TheMissionBannerShowsTheItemIconAndProgress) {
  AcceptMission("M01;1;1;4;0;100");
  // Refreshes the banner without collecting anything, so it must show zero progress along with the
  // item's icon.
  Modules::UpdateValueMissions();
  EXPECT_EQ(TextOf(Modules::panelMissions, "TextMissions"), "0/4");
  EXPECT_TRUE(Modules::panelMissions.get()->FindDescendant("IconMissions")->GetComponent<ui::Image>()->sprite.valid());
}

}  // namespace
}  // namespace qm
