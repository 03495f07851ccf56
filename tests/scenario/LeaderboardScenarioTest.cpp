// The leaderboard after a run through the real headless game: the play button starts the run, the
// game over (a new best) shows its page and then the leaderboard, which posts the score to the
// game's own score server and shows the player ranked first in the world table. Screenshots of
// the page stay in the build folder (leaderboard-*.png) to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunGame.h"

namespace qm::test {
namespace {

constexpr const char* kPage = "MainGame/PagesCanvas/ContainAchievement";

struct Language {
  const char* system;  // the device language, which a first start takes
  const char* code;
  const char* country;  // the guess from the device language, which the post carries
};

class LeaderboardScenario : public ::testing::TestWithParam<Language> {};

TEST_P(LeaderboardScenario, AGameOverPostsToTheEmbeddedServerAndTheWorldTableRanksThePlayerFirst) {
  TempDir data;
  const auto shot = PictureFolder(data) / ("leaderboard-" + std::string(GetParam().code) + ".png");
  // Seed 7's run meets the oncoming train at about 22 s and the save-me offer runs out 3 s later
  // (the first-play bonus has been given): a new best, so its page comes first. On
  // the leaderboard the player opens the world tab and watches the double-coins video (it loads in
  // 0.5 s and runs 5 s; its close button pays).
  const std::string steps =
      "17.5 swipe right\n18.7 swipe up\n27 click MainGame/PagesCanvas/ContainHighScore\n"
      "28 click " +
      std::string(kPage) + "/TabWorld\n29 click " + std::string(kPage) +
      "/PanelResult/ButDoubleCoin\n36 click ADSController/HouseAds/Card/ButtonClose\n"
      "38 screenshot \"" +
      shot.string() + "\"\n38 dump\n41 dump\n";
  const std::string settle = std::to_string(kClickPlayAt - 0.2);
  const std::string script = settle + " set gameGuide NO\n" + settle + " set bonusFirst 1\n" + ClickPlayLine() +
                             ShiftScript(steps, kRunInPlayAt - 5.0) + "42 quit\n";
  const GameRun run =
      RunGame({"--headless", "--log-events", "--seed", "7", "--system-language", GetParam().system, "--data-dir",
               (data.path() / "profile").string(), "--script", data.Write("script.txt", script).string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_TRUE(run.Events("click_failed").empty());

  const Json* country = run.FirstEvent("country");
  ASSERT_NE(country, nullptr);
  EXPECT_EQ((*country)["source"].AsString(), "language");
  EXPECT_EQ((*country)["code"].AsString(), GetParam().country);
  const Json* over = run.FirstEvent("game_over");
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE((*over)["newBest"].AsBool());
  const Json* post = run.FirstEvent("post_score");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ((*post)["status"].AsString(), "ok");
  bool worldTable = false;
  for (const Json* table : run.Events("table"))
    worldTable = worldTable || ((*table)["which"].AsString() == "world" && (*table)["rows"].AsNumber() == 1.0);
  EXPECT_TRUE(worldTable) << "the world table came with the one player";

  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  const Json& page = (*dumps.back())["leaderboard"];
  EXPECT_TRUE(page["shown"].AsBool());
  EXPECT_TRUE(page["statusPost"].AsBool());
  EXPECT_EQ(page["tab"].AsString(), "world");
  EXPECT_EQ(page["ownRank"].AsString(), "1");
  const Json& world = page["tables"]["world"]["rows"];
  ASSERT_EQ(world.Size(), 1u);
  EXPECT_EQ(world[0]["rank"].AsNumber(), 1.0);
  EXPECT_EQ(world[0]["name"].AsString(), (*dumps.back())["modules"]["fbName"].AsString());
  EXPECT_EQ(world[0]["score"].AsString(), std::to_string(static_cast<long>(std::lround((*over)["score"].AsNumber()))));
  EXPECT_TRUE(world[0]["own"].AsBool());
  EXPECT_FALSE(page["tables"]["world"]["loading"].AsBool());
  const Json& countryRows = page["tables"]["country"]["rows"];
  ASSERT_EQ(countryRows.Size(), 1u) << "the player's country, from the device language";
  EXPECT_TRUE(countryRows[0]["own"].AsBool());
  EXPECT_FALSE(page["doubleCoin"].AsBool()) << "the offer is used up";
  const Json* reward = run.FirstEvent("reward");
  ASSERT_NE(reward, nullptr) << "the video ran to its end and paid";
  EXPECT_EQ((*reward)["kind"].AsString(), "DoubleCoins");
  EXPECT_EQ((*dumps.back())["modules"]["totalCoin"].AsNumber(), 2.0 * (*over)["coins"].AsNumber());
  EXPECT_TRUE(std::filesystem::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(Languages, LeaderboardScenario,
                         ::testing::Values(Language{"English", "EN", "US"}, Language{"Arabic", "SA", "SA"},
                                           Language{"Japanese", "JP", "JP"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace qm::test
