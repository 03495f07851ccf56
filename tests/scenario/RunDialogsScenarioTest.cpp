// A first run through the real headless game as a player makes it: a click on play starts the run, the
// runner crashes, the save-me offer takes a key, the runner crashes again, the second offer (two
// keys) runs out, the first-play bonus box follows, its button banks the run and shows the new
// best score and the leaderboard, whose home button lands on the menu with the run's coins and the
// bonus in the profile.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ProfileFile.h"
#include "RunGame.h"

namespace qm::test {
namespace {

double Time(const Json* event) { return (*event)["t"].AsNumber(); }

// With seed 7 the runner, left to run straight, crashes into a barrier at about 8 s; revived, it
// moves left and back (stumbling on cones) and right into another barrier at about 17.7 s. Each
// offer opens a second after its crash.
TEST(RunDialogsScenario, ReviveWithAKeyThenLetTheSecondOfferRunOutAndLandOnTheMenuBanked) {
  TempDir data;
  const auto script = data.Write("script.txt",
                                 "3.2 set gameGuide NO\n"
                                 "3.2 set totalKey 5\n" +
                                     ClickPlayLine() +
                                     "9.5 click MainGame/DialogCanvas/MesSaveMe/Box/ButtonSaveMe\n"
                                     "11 swipe left\n"
                                     "14 swipe right\n"
                                     "17 swipe right\n"
                                     "23 click MainGame/DialogCanvas/MesBonusFirst/Box/ButtonClose\n"
                                     "24 click MainGame/PagesCanvas/ContainHighScore\n"
                                     "25 click " +
                                     std::string(kLeaderboardHome) +
                                     "\n"
                                     "26 dump\n"
                                     "26.1 quit\n");
  const auto profile = data.path() / "profile";
  const GameRun run = RunGame(
      {"--headless", "--log-events", "--seed", "7", "--data-dir", profile.string(), "--script", script.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_TRUE(run.Events("click_failed").empty());

  const auto crashes = run.Events("crash");
  const auto offers = run.Events("save_me_offer");
  ASSERT_EQ(crashes.size(), 2u);
  ASSERT_EQ(offers.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const double delay = (*crashes[i])["delay"].AsNumber();
    EXPECT_NEAR(Time(offers[i]) - Time(crashes[i]), delay, 0.05) << "the offer follows the crash's delay";
  }
  EXPECT_EQ((*offers[0])["price"].AsNumber(), 1.0);
  EXPECT_EQ((*offers[1])["price"].AsNumber(), 2.0) << "the second revive of a run costs two";

  const auto revives = run.Events("revive");
  ASSERT_EQ(revives.size(), 1u);
  EXPECT_TRUE((*revives[0])["paid"].AsBool());
  EXPECT_EQ((*revives[0])["totalKey"].AsNumber(), 4.0);
  EXPECT_EQ(run.Events("hero_restart").size(), 2u) << "the run's start and the revive";

  const auto ends = run.Events("save_me_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ((*ends[0])["reason"].AsString(), "timeout");
  EXPECT_NEAR(Time(ends[0]) - Time(offers[1]), 3.0, 0.1) << "three seconds to decide";
  ASSERT_TRUE(run.HasEvent("bonus_first"));
  EXPECT_GE(Time(run.FirstEvent("bonus_first")), Time(ends[0]));

  const auto over = run.Events("game_over");
  ASSERT_EQ(over.size(), 1u) << "one game over for the whole revived run";
  EXPECT_NEAR(Time(over[0]), 23.0, 0.05) << "after the bonus box's button";
  const int coins = static_cast<int>((*over[0])["coins"].AsNumber());
  int collected = 0;
  for (const Json* pickup : run.Events("pickup")) collected += (*pickup)["kind"].AsString() == "coin" ? 1 : 0;
  EXPECT_EQ(coins, collected) << "every coin of both parts of the run";
  EXPECT_EQ((*over[0])["totalCoin"].AsNumber(), 5000 + coins);
  EXPECT_TRUE((*over[0])["newBest"].AsBool());
  const Json* page = run.FirstEvent("page");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ((*page)["name"].AsString(), "ContainHighScore");
  EXPECT_TRUE((*page)["shown"].AsBool());
  const auto resets = run.Events("menu_reset");
  ASSERT_EQ(resets.size(), 2u) << "the launch's menu and the one after the run";
  EXPECT_GT(Time(resets.back()), Time(page)) << "the menu after the high-score page";

  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ((*dumps[0])["modules"]["statusGame"].AsString(), "menu");
  const auto prefs = profile / "prefs.sqlite";
  EXPECT_EQ(StoredValue(prefs, "SaveCoin"), std::to_string(5000 + coins));
  EXPECT_EQ(StoredValue(prefs, "SaveKey"), "4");
  EXPECT_EQ(StoredValue(prefs, "SaveBonusWinFirst"), "1;0;0");
}

}  // namespace
}  // namespace qm::test
