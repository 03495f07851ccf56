// A whole run through the real headless game: swipes steer the runner over a seeded track, it
// collects coins, crashes into an oncoming train, and the game over banks the run in the profile.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ProfileFile.h"
#include "RunGame.h"

namespace qm::test {
namespace {

constexpr const char* kHighScorePage = "MainGame/PagesCanvas/ContainHighScore";

class RunLifecycleScenario : public ::testing::Test {
 protected:
  GameRun Play(const std::string& steps, double until) { return PlaySeededRun(data, steps, until); }
  TempDir data;
};

// With seed 7 the runner takes the ramp onto the roofs in the middle lane, drops back to the track,
// changes to the right lane, jumps a barrier and meets the oncoming train there.
TEST_F(RunLifecycleScenario, ACollectedRunEndsAgainstAnOncomingTrainAndIsBankedInTheProfile) {
  const GameRun run = Play("15.9 dump\n17.5 swipe right\n18.7 swipe up\n26 click " + std::string(kHighScorePage) +
                               "\n27 click " + std::string(kLeaderboardHome) + "\n",
                           28.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  // On the roofs the coin row lies ahead, revealed; the counters are in the dump.
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  const Json& counters = (*dumps[0])["run"];
  EXPECT_EQ(counters["distanceEnemy"].AsNumber(), 2.0);
  EXPECT_EQ(counters["timeSaveMe"].AsNumber(), 0.0);
  EXPECT_GT(counters["score"].AsNumber(), 0.0);
  ASSERT_TRUE(counters["pickupsNear"].IsArray());
  ASSERT_FALSE(counters["pickupsNear"].AsArray().empty());
  EXPECT_EQ(counters["pickupsNear"].AsArray()[0]["kind"].AsString(), "coin");
  const auto coins = run.Events("pickup");
  ASSERT_GE(coins.size(), 10u);
  const auto crashes = run.Events("crash");
  ASSERT_EQ(crashes.size(), 1u);
  const auto contacts = run.Events("contact");
  bool hitTrain = false;
  for (const Json* c : contacts)
    hitTrain = hitTrain || ((*c)["object"].AsString() == "train-oncoming" && (*c)["outcome"].AsString() == "crash");
  EXPECT_TRUE(hitTrain);
  // The crash knocks the body flat for a moment and shakes the view.
  bool squashed = false, shaken = false;
  for (const Json* e : run.Events("squash"))
    squashed = squashed || std::fabs((*e)["t"].AsNumber() - (*crashes[0])["t"].AsNumber()) < 1e-6;
  for (const Json* e : run.Events("camera_shake"))
    shaken = shaken || std::fabs((*e)["t"].AsNumber() - (*crashes[0])["t"].AsNumber()) < 1e-6;
  EXPECT_TRUE(squashed);
  EXPECT_TRUE(shaken);
  // The menu played its own music, and the run the run's.
  bool menuMusic = false, runMusic = false;
  for (const Json* s : run.Events("sound")) {
    if (!(*s)["loop"].AsBool()) continue;
    menuMusic = menuMusic || (*s)["clip"].AsString() == "audioMenuMusic";
    runMusic = runMusic || (*s)["clip"].AsString() == "audioBackgrond";
  }
  EXPECT_TRUE(menuMusic);
  EXPECT_TRUE(runMusic);
  EXPECT_FALSE(run.Events("coin_sound").empty());
  const auto over = run.Events("game_over");
  ASSERT_EQ(over.size(), 1u);
  const int banked = static_cast<int>((*over[0])["coins"].AsNumber());
  EXPECT_EQ(banked, static_cast<int>(coins.size()));
  EXPECT_TRUE((*over[0])["newBest"].AsBool());
  EXPECT_GT((*over[0])["t"].AsNumber(), (*crashes[0])["t"].AsNumber() + 0.9) << "the crash plays before the end";
  // The new best shows its page; a tap on it leads to the leaderboard, whose home button to the menu.
  const Json* page = run.FirstEvent("page");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ((*page)["name"].AsString(), "ContainHighScore");
  EXPECT_TRUE((*page)["shown"].AsBool());
  const auto pages = run.Events("page");
  bool leaderboard = false;
  for (const Json* p : pages) leaderboard = leaderboard || (*p)["name"].AsString() == "ContainAchievement";
  EXPECT_TRUE(leaderboard);
  ASSERT_TRUE(run.HasEvent("menu_reset"));

  const auto prefs = data.path() / "profile" / "prefs.sqlite";
  EXPECT_EQ(StoredValue(prefs, "SaveCoin"), std::to_string(banked));
  const double score = (*over[0])["score"].AsNumber();
  EXPECT_EQ(StoredValue(prefs, "SaveScore"), std::to_string(static_cast<long>(std::nearbyint(score))));
  EXPECT_TRUE(StoredValue(prefs, "SaveIndexRunTerrain").has_value()) << "the track position is saved";
}

// The next run starts from the saved track position and a second game over adds its coins.
TEST_F(RunLifecycleScenario, AfterTheMenuResetANewRunBanksOnTopOfTheFirst) {
  const GameRun run = Play("17.5 swipe right\n18.7 swipe up\n26 click " + std::string(kHighScorePage) + "\n27 click " +
                               std::string(kLeaderboardHome) + "\n29 click " + std::string(kPlayButton) + "\n",
                           60.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto over = run.Events("game_over");
  ASSERT_EQ(over.size(), 2u);
  const int first = static_cast<int>((*over[0])["coins"].AsNumber());
  const int second = static_cast<int>((*over[1])["coins"].AsNumber());
  EXPECT_EQ((*over[1])["totalCoin"].AsNumber(), first + second);
  const auto prefs = data.path() / "profile" / "prefs.sqlite";
  EXPECT_EQ(StoredValue(prefs, "SaveCoin"), std::to_string(first + second));
  const auto restarts = run.Events("hero_restart");
  ASSERT_EQ(restarts.size(), 2u);
}

}  // namespace
}  // namespace qm::test
