// Between two runs through the real game: a run ends with a mystery box, the box page opens it,
// the shop sells an upgrade, the character page sells and selects another character, and its play
// button takes the player back to the next run. Everything is saved in the profile file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "ProfileFile.h"
#include "RunGame.h"

namespace qm::test {
namespace {

constexpr const char* kPages = "MainGame/PagesCanvas/";

std::string Click(double seconds, const std::string& path) {
  return std::to_string(seconds) + " click " + std::string(kPages) + path + "\n";
}

TEST(ShopScenario, ABoxFromARunThenAnUpgradeAndAnotherCharacterForTheNextRun) {
  TempDir data;
  // Seed 7's first stretch holds no box the runner reaches before the train, so the run's box
  // count stands in for the pickup; with the best score out of reach the box page follows the run.
  // The menu has no shop or character button yet, so the script opens those pages itself.
  std::string script = "4.5 set gameGuide NO\n4.6 set totalScore 1000000\n4.7 set totalCoin 30000\n";
  script += "5 set statusGame 2\n12 set totalMysteryBox 1\n17.5 swipe right\n18.7 swipe up\n";
  script += Click(24, "ContainOpenBox");  // opens the box
  script += Click(26, "ContainOpenBox");  // no box left: back to the menu
  script += "27 page shop\n";
  script += Click(28, "ContainShopItem/TabUpgrades");
  script += Click(28.5, "ContainShopItem/PanelUpgrades/Scroll/Viewport/Content/ItemupgradeJetpack/ButBuy");
  script += Click(29, "ContainShopItem/ButHome");
  script += "30 page hero\n";
  script += Click(31, "ContainHeroConstruct/PanelBuyHero/Scroll/Viewport/Content/ItemHero003");
  script += Click(31.5, "ContainHeroConstruct/PanelBuyHero/ButValue");
  script += Click(32, "ContainHeroConstruct/ButPlay");
  script += "33 dump\n34 quit\n";
  const auto file = data.Write("script.txt", script);
  const GameRun run = RunGame({"--headless", "--log-events", "--seed", "7", "--data-dir",
                               (data.path() / "profile").string(), "--script", file.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_TRUE(run.Events("click_failed").empty()) << "every button was there and pressable";

  const Json* over = run.FirstEvent("game_over");
  ASSERT_NE(over, nullptr);
  EXPECT_EQ((*over)["next"].AsString(), "openBox");
  ASSERT_EQ(run.Events("box_open").size(), 1u);
  EXPECT_EQ((*run.Events("box_open")[0])["boxesLeft"].AsNumber(), 0.0);

  const auto purchases = run.Events("purchase");
  ASSERT_EQ(purchases.size(), 2u);
  EXPECT_EQ((*purchases[0])["item"].AsString(), "upgradeJetpack");
  EXPECT_EQ((*purchases[0])["price"].AsNumber(), 500.0);
  EXPECT_EQ((*purchases[1])["item"].AsString(), "hero003");
  const Json* select = run.FirstEvent("select");
  ASSERT_NE(select, nullptr);
  EXPECT_EQ((*select)["code"].AsString(), "003");
  EXPECT_TRUE((*select)["bought"].AsBool());

  // Back on the menu, reset for the next run with the new choice.
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ((*dumps[0])["modules"]["codeHeroUse"].AsString(), "003");
  const auto resets = run.Events("menu_reset");
  ASSERT_FALSE(resets.empty());
  EXPECT_GT((*resets.back())["t"].AsNumber(), (*select)["t"].AsNumber()) << "play rebuilds the menu for the next run";

  const auto prefs = data.path() / "profile" / "prefs.sqlite";
  EXPECT_EQ(StoredValue(prefs, "SaveLevelRocket"), "1");
  EXPECT_EQ(StoredValue(prefs, "SaveBodyHero"), "003");
  EXPECT_EQ(StoredValue(prefs, "SaveCoin"), std::to_string(static_cast<int>((*purchases[1])["coinsLeft"].AsNumber())));
}

}  // namespace
}  // namespace qm::test
