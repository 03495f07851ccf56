// A mission and a challenge through the real headless game: its own score server offers them from
// its records of the day, the first fetch after the launch accepts them without a tap, a seeded
// run collects the mission items and the word's letters, and the rewards are in the profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProfileFile.h"
#include "RunGame.h"

namespace qm::test {
namespace {

// A straight track without obstacles: every segment has a mission item and a letter in the middle
// lane, where a runner left alone stays.
std::string PlainScene(const std::string& name, const std::string& prefix) {
  std::string text = "scene " + name + " normal\nsequence";
  for (int i = 1; i <= 4; ++i) text += " " + prefix + std::to_string(i);
  text += "\n";
  for (int i = 1; i <= 4; ++i) {
    text += "\nsegment " + prefix + std::to_string(i) + "\n  length 30\n";
    text += "  pickup missions lane=0 z=10\n  pickup challenge lane=0 z=20\n  coins row lane=1 z=5..25 step=4\n";
  }
  return text;
}

std::string BonusScene() {
  std::string text = "scene sky bonus\nsequence";
  for (int i = 1; i <= 6; ++i) text += " B" + std::to_string(i);
  text += "\n";
  for (int i = 1; i <= 6; ++i)
    text += "\nsegment B" + std::to_string(i) + "\n  length 40\n  coins row lane=0 z=5..35 step=3\n";
  return text + "  pickup boxBonus lane=0 z=38\n";  // the road ends with its chest
}

class MissionScenario : public ::testing::Test {
 protected:
  MissionScenario() {
    assets.Write("tracks/10-plain.track", PlainScene("plain", "P"));
    assets.Write("tracks/20-field.track", PlainScene("field", "F"));
    assets.Write("tracks/90-bonus.track", BonusScene());
    assets.Write("server/missions.txt", "M01;1;0;3;0;150\n");
    assets.Write("server/challenges.txt", "C01;1;RUN;1;2,3\n");
  }

  GameRun Play(double until) {
    const std::string script = "4 set gameGuide NO\n5 set statusGame 2\n" + std::to_string(until - 0.1) + " dump\n" +
                               std::to_string(until) + " quit\n";
    return RunGameWithEnvironment(
        {"--headless", "--log-events", "--seed", "7", "--frame-time", "0.02", "--now", "2026-12-25 10:00:00",
         "--data-dir", profile().string(), "--script", data.Write("script.txt", script).string()},
        {"QM_ASSETS_DIR=" + assets.str()}, 240.0);
  }
  std::filesystem::path profile() const { return data.path() / "profile"; }
  std::filesystem::path prefs() const { return profile() / "prefs.sqlite"; }

  TempDir data;
  TempDir assets;
};

std::vector<std::string> Steps(const GameRun& run, std::string_view event) {
  std::vector<std::string> steps;
  for (const Json* e : run.Events(event)) steps.push_back((*e)["step"].AsString());
  return steps;
}

TEST_F(MissionScenario, TheServersMissionIsCompletedInASeededRunAndPaidIntoTheProfile) {
  const GameRun run = Play(60.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const std::vector<std::string> mission = Steps(run, "mission");
  ASSERT_GE(mission.size(), 6u) << run.stderrText;
  EXPECT_EQ(std::vector<std::string>(mission.begin(), mission.begin() + 2),
            (std::vector<std::string>{"fetched", "accepted"}));
  EXPECT_EQ(std::vector<std::string>(mission.end() - 4, mission.end()),
            (std::vector<std::string>{"progress", "progress", "done", "paid"}));
  EXPECT_EQ((*run.Events("mission").back())["amount"].AsNumber(), 200.0);  // 150 coins round to the even 200
  const std::vector<std::string> challenge = Steps(run, "challenge");
  ASSERT_GE(challenge.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(challenge.end() - 5, challenge.end()),
            (std::vector<std::string>{"letter", "letter", "letter", "word_done", "paid"}));

  EXPECT_EQ(StoredValue(prefs(), "SaveCoin"), "200");
  const auto rewards = run.Events("reward");
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ((*rewards[1])["kind"].AsString(), "keys");
  EXPECT_EQ((*rewards[1])["amount"].AsNumber(), 2.0);  // drawn from 2 (included) to 3 (excluded)
  EXPECT_EQ(StoredValue(prefs(), "SaveKey"), std::to_string(static_cast<int>((*rewards[1])["total"].AsNumber())));
  EXPECT_EQ(StoredValue(prefs(), "SaveDataMissions"), "");
  EXPECT_EQ(StoredValue(prefs(), "SaveDataMissionsOld"), "M01;1;0;3;0;150");
  EXPECT_EQ(StoredValue(prefs(), "SaveDataChallengeOld"), "C01;1;RUN;1;2,3");

  // The next launch the same day: today's records are done, so the dialogs show nothing to take.
  const GameRun again = Play(6.0);
  ASSERT_EQ(again.exitStatus, 0) << again.stderrText;
  const std::vector<std::string> refused = Steps(again, "mission");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0], "refused");
  EXPECT_NE((*again.Events("mission")[0])["reason"].AsString().find("already completed today"), std::string::npos);
}

}  // namespace
}  // namespace qm::test
