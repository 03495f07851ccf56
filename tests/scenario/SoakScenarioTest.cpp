// A short soak through the real headless game: the bot plays, a sample of memory, objects and
// routines is printed every second of game time, and the verdict holds. The hour-long soak is
// scripts/soak.sh; this one checks the same invariants on twenty seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunGame.h"

namespace qm::test {
namespace {

TEST(SoakScenario, TwentySecondsOfBotPlayHoldWithSamplesEverySecond) {
  TempDir data;
  const auto script = data.Write("soak.txt", "0 set gameGuide NO\n");
  const GameRun run =
      RunGame({"--headless", "--soak", "--seconds", "20", "--soak-every", "1", "--soak-warmup", "5", "--seed", "7",
               "--data-dir", (data.path() / "profile").string(), "--script", script.string()},
              300.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto samples = run.Events("soak_sample");
  ASSERT_EQ(samples.size(), 21u) << "one at 0 s and one after every second up to 20 s";
  const Json& last = *samples.back();
  EXPECT_GE(last["at"].AsNumber(), 20.0 - 1e-6);
  EXPECT_GT(last["objects"].AsNumber(), 100.0) << "the main scene is up";
  EXPECT_GT(last["heapKb"].AsNumber(), 1000.0);
  EXPECT_GT(last["residentKb"].AsNumber(), last["heapKb"].AsNumber() / 2) << "both figures are read";
  EXPECT_GE(last["runs"].AsNumber(), 1.0) << "the bot started a run";
  const Json* verdict = run.FirstEvent("soak");
  ASSERT_NE(verdict, nullptr);
  EXPECT_TRUE((*verdict)["held"].AsBool()) << (*verdict)["failure"].AsString();
  EXPECT_EQ((*verdict)["samples"].AsNumber(), 21.0);
}

TEST(SoakScenario, ASoakThatCannotBeJudgedIsRefusedBeforeItStarts) {
  TempDir data;
  const auto profile = data.path() / "profile";
  const GameRun run = RunGame({"--headless", "--soak", "--seconds", "30", "--data-dir", profile.string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("leave nothing to judge in --seconds 30"), std::string::npos) << run.stderrText;
  EXPECT_FALSE(std::filesystem::exists(profile)) << "nothing was started";
}

}  // namespace
}  // namespace qm::test
