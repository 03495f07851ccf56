// Between two runs through the real game, by the player's own clicks and swipes: a run picks up a
// mystery box and ends against a barrier, the high-score page leads to the box page, which opens
// the box; the menu's shop sells an upgrade, the menu's character page sells and selects another
// character, and its play button starts the next run with that character. Everything is saved in
// the profile file.
#include <gtest/gtest.h>

#include <string>

#include "ProfileFile.h"
#include "RunGame.h"

namespace qm::test {
namespace {

constexpr const char* kPages = "MainGame/PagesCanvas/";
constexpr const char* kMenu = "MainGame/UI/ContainMainGame/ContainUIMenu/";

std::string Click(double seconds, const std::string& path) { return std::to_string(seconds) + " click " + path + "\n"; }

// Seed 7's track steered lane by lane for 43 s: through the first dozen segments, then from the
// right lane across to the left one past D10b's block, over its barrier and onto its mystery box
// (drawn on this seed). Left alone after that, the runner meets a barrier at 45.5 s.
constexpr const char* kCourseToTheBox =
    "6.1667 swipe left\n8.1167 swipe right\n10.2833 swipe up\n12.2833 swipe left\n14.2667 swipe down\n"
    "16.9 swipe up\n20.0167 swipe right\n22.1167 swipe left\n26.5 swipe down\n27.3833 swipe right\n"
    "27.6167 swipe right\n29.5167 swipe up\n30.8167 swipe left\n31.4667 swipe down\n31.9167 swipe left\n"
    "32.5667 swipe right\n32.8 swipe right\n36.2333 swipe left\n36.9833 swipe up\n38.1667 swipe right\n"
    "41.35 swipe left\n41.6 swipe left\n41.8 swipe up\n";

TEST(ShopScenario, ABoxFromARunThenAnUpgradeAndAnotherCharacterForTheNextRun) {
  TempDir data;
  // The profile of a player who has seen the guide and the first-play bonus, with coins to spend,
  // set before the menu's first reset lays out the track (while the guide is due, the segments laid
  // out then show no obstacles or pickups).
  std::string script = "0 set gameGuide NO\n0 set bonusFirst 1\n0 set totalCoin 30000\n";
  script += ClickPlayLine();
  script += kCourseToTheBox;
  // The game over (after the save-me offer, where there is one) shows the new best first.
  script += Click(52, std::string(kPages) + "ContainHighScore");  // on to the run's box
  script += Click(53, std::string(kPages) + "ContainOpenBox");    // opens it
  script += Click(55, std::string(kPages) + "ContainOpenBox");    // no box left: the leaderboard
  script += Click(56.5, std::string(kPages) + "ContainAchievement/ButShop");
  const std::string jetpack =
      std::string(kPages) + "ContainShopItem/PanelUpgrades/Scroll/Viewport/Content/ItemupgradeJetpack/AllElements/";
  script += Click(57.5, std::string(kPages) + "ContainShopItem/TabUpgrades");
  script += Click(58, jetpack + "ButDown");  // unfolds the card to read it
  script += Click(58.5, jetpack + "ButBuy");
  script += Click(59, std::string(kPages) + "ContainShopItem/ButHome");
  script += Click(60, std::string(kMenu) + "ButtonHero");
  script += Click(61, std::string(kPages) + "ContainHeroConstruct/PanelBuyHero/Scroll/Viewport/Content/ItemHero003");
  script += Click(61.5, std::string(kPages) + "ContainHeroConstruct/PanelBuyHero/ButValue");
  script += Click(62.5, std::string(kPages) + "ContainHeroConstruct/ButPlay");
  script += "65.5 dump\n66 quit\n";  // the second run, under way
  const auto file = data.Write("script.txt", script);
  const GameRun run = RunGame({"--headless", "--log-events", "--seed", "7", "--data-dir",
                               (data.path() / "profile").string(), "--script", file.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_TRUE(run.Events("click_failed").empty()) << "every button was there and pressable";

  bool boxPicked = false;
  for (const Json* pickup : run.Events("pickup")) boxPicked = boxPicked || (*pickup)["kind"].AsString() == "mysteryBox";
  EXPECT_TRUE(boxPicked) << "the run picked up the box";
  const auto overs = run.Events("game_over");
  ASSERT_EQ(overs.size(), 1u);
  EXPECT_EQ((*overs[0])["next"].AsString(), "highScore");
  ASSERT_EQ(run.Events("box_open").size(), 1u);
  EXPECT_EQ((*run.Events("box_open")[0])["boxesLeft"].AsNumber(), 0.0);

  const auto folds = run.Events("row_fold");
  ASSERT_EQ(folds.size(), 1u);
  EXPECT_EQ((*folds[0])["row"].AsString(), "ItemupgradeJetpack");
  EXPECT_TRUE((*folds[0])["open"].AsBool());

  const auto purchases = run.Events("purchase");
  ASSERT_EQ(purchases.size(), 2u);
  EXPECT_EQ((*purchases[0])["item"].AsString(), "upgradeJetpack");
  EXPECT_EQ((*purchases[0])["price"].AsNumber(), 500.0);
  EXPECT_EQ((*purchases[1])["item"].AsString(), "hero003");
  const Json* select = run.FirstEvent("select");
  ASSERT_NE(select, nullptr);
  EXPECT_EQ((*select)["code"].AsString(), "003");
  EXPECT_TRUE((*select)["bought"].AsBool());

  // The character page's play button rebuilt the menu and started the second run with the new
  // character, without a tap on the menu.
  const auto starts = run.Events("run_started");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ((*starts[0])["hero"].AsString(), "001");
  EXPECT_EQ((*starts[1])["hero"].AsString(), "003");
  EXPECT_GT((*starts[1])["t"].AsNumber(), (*select)["t"].AsNumber());
  const auto plays = run.Events("play_clicked");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_TRUE((*plays[0])["tap"].AsBool()) << "the first run from the menu's play button";
  EXPECT_FALSE((*plays[1])["tap"].AsBool()) << "the second at once, by the character page's play";
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ((*dumps[0])["modules"]["codeHeroUse"].AsString(), "003");
  EXPECT_EQ((*dumps[0])["run"]["phase"].AsString(), "play");

  const auto prefs = data.path() / "profile" / "prefs.sqlite";
  EXPECT_EQ(StoredValue(prefs, "SaveLevelRocket"), "1");
  EXPECT_EQ(StoredValue(prefs, "SaveBodyHero"), "003");
  EXPECT_NE(StoredValue(prefs, "SaveHeroUnlock").value_or("").find("003"), std::string::npos);
  EXPECT_EQ(StoredValue(prefs, "SaveCoin"), std::to_string(static_cast<int>((*purchases[1])["coinsLeft"].AsNumber())));
}

}  // namespace
}  // namespace qm::test
