// Power-ups through the real headless game on a seeded track: the runner takes a magnet, whose
// pull brings in the coins around it, and then a jetpack, whose flight runs along the air coin
// trail; every coin is counted once, whichever way it came.
#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"

namespace qm::test {
namespace {

class PowerUpScenario : public ::testing::Test {
 protected:
  GameRun Play(const std::string& steps, double until) { return PlaySeededRun(data, steps, until); }
  static std::vector<const Json*> OfKind(const std::vector<const Json*>& events, const std::string& kind) {
    std::vector<const Json*> out;
    for (const Json* e : events)
      if ((*e)["kind"].AsString() == kind) out.push_back(e);
    return out;
  }
  TempDir data;
};

// With seed 7 the runner takes the magnet in the middle lane at about 7 s and the jetpack at
// about 10 s; the flight climbs to 20 m by about 13 s and hovers there along the air coin trail,
// whose coins the magnet pulls in, for at least 5 s from the pickup. What happens after the
// landing depends on the track; the coins are checked whenever they are counted.
TEST_F(PowerUpScenario, AMagnetAndAJetpackBringInCoinsEachCountedOnce) {
  const GameRun run = Play(
      "5.5 pickup magnet 0 30\n"
      "8 dump\n"
      "9 pickup jetpack 0 30\n"
      "15 dump\n",
      30.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto starts = run.Events("powerup_start");
  ASSERT_EQ(OfKind(starts, "magnet").size(), 1u);
  const auto jetpack = OfKind(starts, "jetpack");
  ASSERT_EQ(jetpack.size(), 1u);
  const auto landed = OfKind(run.Events("powerup_end"), "jetpack");
  ASSERT_EQ(landed.size(), 1u);
  const double takeOff = (*jetpack[0])["t"].AsNumber(), fall = (*landed[0])["t"].AsNumber();
  EXPECT_GE(fall - takeOff, 5.0) << "the jetpack lasts at least its shortest time";

  // The dump lists the active power-ups with the time left on their timers.
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  const Json& magnetOnly = (*dumps[0])["run"]["powerUps"];
  ASSERT_EQ(magnetOnly.AsArray().size(), 1u);
  EXPECT_EQ(magnetOnly.AsArray()[0]["kind"].AsString(), "magnet");
  EXPECT_GT(magnetOnly.AsArray()[0]["timeLeft"].AsNumber(), 0.0);
  const Json& flying = (*dumps[1])["run"]["powerUps"];
  ASSERT_EQ(flying.AsArray().size(), 2u);
  EXPECT_EQ(flying.AsArray()[1]["kind"].AsString(), "jetpack");
  EXPECT_GT(flying.AsArray()[1]["timeLeft"].AsNumber(), 0.0);
  EXPECT_FALSE(flying.AsArray()[0]["counting"].AsBool()) << "the magnet's time stands still in the flight";
  EXPECT_NEAR((*dumps[1])["runner"]["y"].AsNumber(), 20.0, 0.5);

  // Coins came in during the flight, pulled by the magnet; each arrival is one coin.
  int caught = 0;
  for (const Json* e : run.Events("magnet_pull")) caught += static_cast<int>((*e)["caught"].AsNumber());
  const auto coins = OfKind(run.Events("pickup"), "coin");
  const auto takenBy = [&](double t) {
    int n = 0;
    for (const Json* c : coins) n += (*c)["t"].AsNumber() <= t;
    return n;
  };
  EXPECT_GE(takenBy(fall) - takenBy(takeOff), 20);
  EXPECT_GE(caught, 20);
  EXPECT_GE(static_cast<int>(coins.size()), caught);
  // Every coin is counted once, by touch or by pull: the run's counter is the number of coins taken
  // so far, and a game over banks exactly that.
  for (const Json* d : dumps)
    EXPECT_EQ(static_cast<int>((*d)["run"]["coins"].AsNumber()), takenBy((*d)["t"].AsNumber()));
  for (const Json* over : run.Events("game_over"))
    EXPECT_EQ(static_cast<int>((*over)["coins"].AsNumber()), takenBy((*over)["t"].AsNumber()));
}

TEST_F(PowerUpScenario, ABadPickupLineStopsTheRunBeforeItStarts) {
  const auto file = data.Write("bad.txt", "1 pickup rocket 0 30\n");
  const GameRun run = RunGame({"--headless", "--data-dir", (data.path() / "p").string(), "--script", file.string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("script:1: pickup: 'rocket' is no pickup kind"), std::string::npos) << run.stderrText;
}

}  // namespace
}  // namespace qm::test
