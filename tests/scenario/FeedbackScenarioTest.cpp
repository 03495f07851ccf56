// The run's sounds through the real headless game: the same seeded run with sound effects on and
// off. Off, nothing plays, not even the coins' chime; on, the coins climb in pitch.
#include <gtest/gtest.h>

#include <string>

#include "RunGame.h"

namespace qm::test {
namespace {

// With seed 7 the runner runs up the ramp in the middle lane and along a coin row on the roofs,
// then meets a barrier: coins, a crash and the game over, each with its sound.
GameRun PlayRun(TempDir& data, int volumeAction) {
  const std::string script = "3.3 set gameGuide NO\n3.3 set volumeAction " + std::to_string(volumeAction) + "\n" +
                             ClickPlayLine() + std::to_string(17.0 + kRunInPlayAt - 5.0) + " quit\n";
  const auto file = data.Write("script.txt", script);
  return RunGame({"--headless", "--log-events", "--seed", "7", "--data-dir", (data.path() / "profile").string(),
                  "--script", file.string()});
}

// Sound effects after `t`; the menu's music loop is no effect and has a switch of its own.
int SoundsAfter(const GameRun& run, double t) {
  int n = 0;
  for (const Json* e : run.Events("sound")) n += (*e)["t"].AsNumber() > t && !(*e)["loop"].AsBool() ? 1 : 0;
  return n;
}

TEST(FeedbackScenario, SoundEffectsOffSilenceTheWholeRunAndOnTheCoinsClimbInPitch) {
  TempDir on, off;
  const GameRun loud = PlayRun(on, 1);
  const GameRun quiet = PlayRun(off, 0);
  ASSERT_EQ(loud.exitStatus, 0) << loud.stderrText;
  ASSERT_EQ(quiet.exitStatus, 0) << quiet.stderrText;
  ASSERT_GE(quiet.Events("pickup").size(), 5u) << "the same run collects coins";
  EXPECT_EQ(quiet.Events("pickup").size(), loud.Events("pickup").size());
  EXPECT_EQ(SoundsAfter(quiet, 3.3), 0);
  EXPECT_TRUE(quiet.Events("coin_sound").empty());

  EXPECT_GE(SoundsAfter(loud, 3.3), 3);
  const auto chimes = loud.Events("coin_sound");
  ASSERT_GE(chimes.size(), 2u);
  EXPECT_NEAR((*chimes[0])["pitch"].AsNumber(), 0.75, 1e-4) << "a streak starts at the lowest pitch";
  bool climbed = false;
  for (size_t i = 1; i < chimes.size(); ++i) climbed = climbed || (*chimes[i])["pitch"].AsNumber() > 0.76;
  EXPECT_TRUE(climbed);
}

}  // namespace
}  // namespace qm::test
