// What a rewarded video pays (by Modules::itemBonusViewAds) and the share text, on a real
// preference file.
#include <gtest/gtest.h>

#include <set>

#include "ProfileFixture.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"

namespace qm::test {
namespace {

class Rewards : public ProfileFixture {
 protected:
  // LoadData gives an empty string for a value that is missing or fails its check, and std::stoi
  // throws on that, so a reward that was never saved fails the test instead of reading as 0.
  int SavedInt(std::string_view key) { return std::stoi(SaveLoadData::LoadData(key)); }
};

TEST_F(Rewards, AHoverboardVideoPaysOneOrTwoBoardsUpToTheCap) {
  Modules::itemBonusViewAds = "Skis";
  std::set<int> paid;
  // The amount is drawn anew on each call, so the set gathers what 40 draws gave and must hold
  // both 1 and 2. Starting from 100 keeps the cap out of play.
  for (int i = 0; i < 40; ++i) {
    Modules::totalSkis = 100;
    const int amount = Modules::RewardKeysSkis();
    paid.insert(amount);
    EXPECT_EQ(Modules::totalSkis, 100 + amount);
    EXPECT_EQ(SavedInt(profile_key::kSaveSkis), Modules::totalSkis);
  }
  EXPECT_EQ(paid, (std::set<int>{1, 2}));
  // At 9998 boards the cap leaves 9999, whichever amount was drawn.
  for (int i = 0; i < 10; ++i) {
    // A draw of 1 lands exactly on 9999; a draw of 2 would give 10000 and is cut back.
    Modules::totalSkis = 9998;
    Modules::RewardKeysSkis();
    EXPECT_EQ(Modules::totalSkis, 9999);
  }
  EXPECT_EQ(SavedInt(profile_key::kSaveSkis), 9999);
}

TEST_F(Rewards, AKeyVideoPaysOneKeyWithoutACapAndOtherRewardsPayNothingHere) {
  Modules::itemBonusViewAds = "Key";
  // Far above the 9999 that limits boards, so a shared cap would show here.
  Modules::totalKey = 2000000;
  CaptureEvents();
  EXPECT_EQ(Modules::RewardKeysSkis(), 1);
  EXPECT_EQ(Modules::totalKey, 2000001);
  EXPECT_EQ(SavedInt(profile_key::kSaveKey), 2000001);
  // Without this flag the checks inside the loop would pass unnoticed when no reward event was
  // logged.
  bool logged = false;
  for (const Json& e : events())
    if (e["event"].AsString() == "reward") {
      logged = true;
      EXPECT_EQ(e["kind"].AsString(), "Key");
      EXPECT_EQ(e["amount"].AsNumber(), 1);
    }
  EXPECT_TRUE(logged);

  for (const char* other : {"DoubleCoins", ""}) {
    Modules::itemBonusViewAds = other;
    // Taken afresh for each kind, so the comparison does not depend on what the key reward above
    // left behind.
    const int keys = Modules::totalKey, boards = Modules::totalSkis, coins = Modules::totalCoin;
    EXPECT_EQ(Modules::RewardKeysSkis(), 0) << other;
    EXPECT_EQ(Modules::totalKey, keys);
    EXPECT_EQ(Modules::totalSkis, boards);
    EXPECT_EQ(Modules::totalCoin, coins);
  }
}

TEST_F(Rewards, TheShareTextCarriesTheBestScoreWithOneFullStop) {
  Modules::totalScore = 12345.0f;
  Modules::indexLanguage = 0;
  const std::string english = Modules::ClickShareFB();
  // The spaces on both sides prove that the float score is printed as a whole number, without
  // decimals.
  EXPECT_NE(english.find(" 12345 "), std::string::npos) << english;
  EXPECT_EQ(english.find(".."), std::string::npos) << english;
  EXPECT_TRUE(english.starts_with(std::string(AllLanguages::menuInforDetail[0]))) << english;
  Modules::indexLanguage = 3;
  const std::string german = Modules::ClickShareFB();
  EXPECT_NE(german.find(std::string(AllLanguages::menuInforDetail[3]) + ". "), std::string::npos) << german;
  EXPECT_TRUE(german.ends_with(std::string(AllLanguages::menuInforEnd[3]))) << german;
}

}  // namespace
}  // namespace qm::test
