// The headless game starts its own score server unless its settings name a remote one, and its
// score and mission addresses follow.
#include <gtest/gtest.h>

#include "RunGame.h"

namespace qm::test {
namespace {

// The profile is a subdirectory of data, so the settings and the script lie beside it and the
// game's own files can be checked apart from them. Both are written before the launch, as
// arguments of the call.
GameRun StartGame(const TempDir& data, const std::string& settings) {
  return RunGame({"--headless", "--log-events", "--data-dir", (data.path() / "profile").string(), "--device-id",
                  "a1b2c3d4e5", "--config", data.Write("settings.toml", settings).string(), "--script",
                  data.Write("script.txt", "2 dump\n2.1 quit\n").string()});
}

TEST(ScoreServerScenario, TheGameServesItsOwnScoresOnLoopbackByDefault) {
  TempDir data;
  const GameRun run = StartGame(data, "");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json* dump = run.FirstEvent("dump");
  ASSERT_NE(dump, nullptr);
  const std::string post = (*dump)["modules"]["linkPost"].AsString();
  const std::string prefix = "http://127.0.0.1:";
  // rfind with position 0 is a starts-with test. It must stop the test on failure, because the
  // cutting below relies on the prefix length.
  ASSERT_EQ(post.rfind(prefix, 0), 0u) << post;
  // The search starts behind the prefix to skip the slashes of the scheme. With port 8123, base
  // ends in 8123 and the next line parses just that number.
  const std::string base = post.substr(0, post.find('/', prefix.size()));
  EXPECT_GT(std::stoi(base.substr(prefix.size())), 0);
  EXPECT_EQ(post, base + "/PostScoreQM.php");
  EXPECT_EQ((*dump)["modules"]["linkGetMissions"].AsString(), base + "/GetMissions.php");
  EXPECT_TRUE(std::filesystem::exists(data.path() / "profile" / "scores.sqlite"));
  EXPECT_TRUE(std::filesystem::exists(data.path() / "profile" / "scores.key"));
}

// The path in the setting is kept and the script name is appended to it. The absent score database
// shows that no local server set up its storage.
TEST(ScoreServerScenario, ARemoteScoreServerInTheSettingsIsUsedInstead) {
  TempDir data;
  const GameRun run = StartGame(data, "scoreServer = \"https://scores.example.test/qm\"\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json* dump = run.FirstEvent("dump");
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["modules"]["linkPost"].AsString(), "https://scores.example.test/qm/PostScoreQM.php");
  EXPECT_FALSE(std::filesystem::exists(data.path() / "profile" / "scores.sqlite"));
}

TEST(ScoreServerScenario, AServerThatCannotStartLeavesTheGamePlayingWithoutIt) {
  TempDir data;
  // The bad key has to be in the profile before the launch, since the game meets it while starting
  // its server.
  data.Write("profile/scores.key", "damaged\n");
  const GameRun run = StartGame(data, "");
  // A failed server start is reported on stderr and in the event log, yet the script still runs to
  // its quit and the exit status stays 0.
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_NE(run.stderrText.find("scores.key is not a score server key"), std::string::npos) << run.stderrText;
  EXPECT_TRUE(run.HasEvent("score_server_unavailable"));
  const Json* dump = run.FirstEvent("dump");
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["modules"]["linkPost"].AsString(), "");
}

}  // namespace
}  // namespace qm::test
