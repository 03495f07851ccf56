// The bot through the real headless game: on seeded tracks it outlives by far a runner that is
// started and never steered, it starts its runs the way a player does, it plays the same with
// the same seed, and the script turns it on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"

namespace qm::test {
namespace {

struct Played {
  GameRun run;
  double firstRunSeconds = 0.0;  // from the first run's start to its game over (or to the end)
};

class BotScenario : public ::testing::Test {
 protected:
  Played Play(const std::string& seed, const std::string& steps, double seconds, bool bot) {
    const auto file = data.Write("script-" + std::to_string(++runs) + ".txt", "0 set gameGuide NO\n" + steps);
    std::vector<std::string> args{"--headless", "--log-events", "--seed",      seed,        "--data-dir",
                                  Profile(),    "--script",     file.string(), "--seconds", std::to_string(seconds)};
    if (bot) args.push_back("--bot");
    Played p{RunGame(args, 300.0)};
    double start = -1.0, end = seconds;
    for (const Json& e : p.run.events) {
      if (e["event"].AsString() == "phase" && e["to"].AsString() == "play" && start < 0.0) start = e["t"].AsNumber();
      if (e["event"].AsString() == "game_over" && start >= 0.0) {
        end = e["t"].AsNumber();
        break;
      }
    }
    p.firstRunSeconds = start < 0.0 ? 0.0 : end - start;
    return p;
  }
  std::string Profile() const { return (data.path() / ("profile-" + std::to_string(runs))).string(); }
  // The bot's decisions with their times, as text.
  static std::vector<std::string> Decisions(const GameRun& run) {
    std::vector<std::string> out;
    for (const Json* e : run.Events("bot"))
      out.push_back(std::to_string((*e)["t"].AsNumber()) + " " + (*e)["decision"].AsString() + " " +
                    (*e)["reason"].AsString());
    return out;
  }
  TempDir data;
  int runs = 0;
};

TEST_F(BotScenario, OutlivesARunnerThatIsNeverSteeredOnSeededTracks) {
  for (const char* seed : {"7", "11", "3"}) {
    // The idle runner is started with the tap a player gives and then left alone; its first-play
    // bonus was given before, so its save-me offer runs out into the game over.
    const Played idle = Play(seed, "0 set bonusFirst 1\n5 tap 240 360\n", 90.0, false);
    ASSERT_EQ(idle.run.exitStatus, 0) << idle.run.stderrText;
    ASSERT_TRUE(idle.run.HasEvent("game_over")) << "seed " << seed << ": the unsteered runner never crashed";
    const Played bot = Play(seed, "", 90.0, true);
    ASSERT_EQ(bot.run.exitStatus, 0) << bot.run.stderrText;
    EXPECT_GT(bot.firstRunSeconds, 60.0) << "seed " << seed;
    EXPECT_GT(bot.firstRunSeconds, 5.0 * idle.firstRunSeconds) << "seed " << seed;
    // It steered with a finger's strokes on the run view, which the touch recogniser read.
    EXPECT_FALSE(bot.run.Events("swipe").empty());
    for (const Json* s : bot.run.Events("swipe")) EXPECT_EQ((*s)["source"].AsString(), "touch");
    const Json* start = bot.run.FirstEvent("bot");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ((*start)["decision"].AsString(), "start_run");
  }
}

TEST_F(BotScenario, TapsThroughTheResultPagesAndStartsTheNextRun) {
  // Five minutes see the bot crash at least once on this seed (measured: its first run ends after
  // about 195 s, the next starts 8 s later); the new-high-score page and the menu are left with taps.
  const Played p = Play("6", "", 300.0, true);
  ASSERT_EQ(p.run.exitStatus, 0) << p.run.stderrText;
  const auto overs = p.run.Events("game_over");
  ASSERT_GE(overs.size(), 1u);
  int runsStarted = 0;
  for (const Json* e : p.run.Events("phase"))
    if ((*e)["from"].AsString() == "menu" && (*e)["to"].AsString() == "start") ++runsStarted;
  EXPECT_EQ(runsStarted, static_cast<int>(overs.size()) + 1);
  bool continued = false;
  for (const Json* e : p.run.Events("bot")) continued = continued || (*e)["decision"].AsString() == "continue";
  EXPECT_TRUE(continued);
}

TEST_F(BotScenario, OneSeedPlaysTheSameTwice) {
  const Played a = Play("7", "", 60.0, true);
  const Played b = Play("7", "", 60.0, true);
  ASSERT_EQ(a.run.exitStatus, 0) << a.run.stderrText;
  ASSERT_EQ(b.run.exitStatus, 0) << b.run.stderrText;
  const auto first = Decisions(a.run);
  EXPECT_GT(first.size(), 10u);
  EXPECT_EQ(first, Decisions(b.run));
}

TEST_F(BotScenario, TheScriptTurnsItOnAndOff) {
  const Played p = Play("7", "2 bot on\n30 bot off\n", 45.0, false);
  ASSERT_EQ(p.run.exitStatus, 0) << p.run.stderrText;
  const auto decisions = p.run.Events("bot");
  ASSERT_FALSE(decisions.empty());
  for (const Json* e : decisions) EXPECT_LT((*e)["t"].AsNumber(), 30.0);

  const auto bad = data.Write("bad.txt", "1 bot maybe\n");
  const GameRun refused = RunGame({"--headless", "--data-dir", Profile(), "--script", bad.string()});
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_NE(refused.stderrText.find("bot: 'maybe' is not on or off"), std::string::npos) << refused.stderrText;
}

}  // namespace
}  // namespace qm::test
