// The headless game from its start scene to the main scene, on a real data folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "DiskConditions.h"
#include "RunGame.h"

namespace qm::test {
namespace {

std::vector<std::string> SavedKeys(const GameRun& run) {
  std::vector<std::string> keys;
  for (const Json* e : run.Events("save")) keys.push_back((*e)["key"].AsString());
  return keys;
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Late enough for the main scene to be up however many track segments the pool builds.
constexpr const char* kDumpInMainScene = "15 dump\n15.1 quit\n";

class StartupScenario : public ::testing::Test {
 protected:
  GameRun Start(const std::string& now, const std::string& script = kDumpInMainScene) {
    const auto file = data.Write("script-" + std::to_string(++runs) + ".txt", script);
    return RunGame({"--headless", "--log-events", "--data-dir", (data.path() / "profile").string(), "--device-id",
                    "a1b2c3d4e5", "--system-language", "English", "--now", now, "--config",
                    data.Write("settings.toml", "").string(), "--script", file.string()});
  }
  TempDir data;
  int runs = 0;
};

TEST_F(StartupScenario, ReadsTheProfileCountsTheLaunchAndReachesTheMainScene) {
  const GameRun run = Start("2026-03-14 09:00:00");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const std::vector<std::string> keys = SavedKeys(run);
  EXPECT_TRUE(Has(keys, "SaveTotalUseGame"));
  EXPECT_TRUE(Has(keys, "GetSkisYear"));  // the first launch stamps the timed rewards
  EXPECT_TRUE(Has(keys, "GetKeySecond"));
  ASSERT_TRUE(run.HasEvent("profile_loaded"));
  const auto scenes = run.Events("scene_loaded");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ((*scenes[0])["scene"].AsString(), "Start");
  EXPECT_EQ((*scenes[1])["scene"].AsString(), "MainGame");
  // The pool starts one second in; the main scene follows the full bar by 1.2 s.
  const Json* complete = run.FirstEvent("loading_complete");
  ASSERT_NE(complete, nullptr);
  EXPECT_GE((*complete)["t"].AsNumber(), 1.0);
  EXPECT_NEAR((*scenes[1])["t"].AsNumber() - (*complete)["t"].AsNumber(), 1.2, 0.02);
  const Json* dump = run.FirstEvent("dump");
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["engine"]["scene"].AsString(), "MainGame");
  const Json& modules = (*dump)["modules"];
  EXPECT_EQ(modules["totalUseGame"].AsNumber(), 1);
  EXPECT_EQ(modules["statusGame"].AsString(), "menu");
  EXPECT_EQ(modules["totalKey"].AsNumber(), 0);
  EXPECT_EQ(modules["totalHeadStart"].AsNumber(), 3);
  EXPECT_TRUE(modules["newMissions"].AsBool());
  EXPECT_EQ(modules["fbName"].AsString(), "No name");
  // Saved keys are named, their values never shown.
  for (const std::string& line : run.stdoutLines) {
    if (line.find("\"save\"") != std::string::npos) {
      EXPECT_EQ(line.find("2026"), std::string::npos) << line;
    }
  }
}

TEST_F(StartupScenario, SecondStartSeesTheFirstLaunch) {
  ASSERT_EQ(Start("2026-03-14 09:00:00").exitStatus, 0);
  const GameRun second = Start("2026-03-14 21:30:00");
  ASSERT_EQ(second.exitStatus, 0) << second.stderrText;
  const Json& modules = (*second.FirstEvent("dump"))["modules"];
  EXPECT_EQ(modules["totalUseGame"].AsNumber(), 2);
  EXPECT_FALSE(modules["newMissions"].AsBool());  // same calendar day
  const std::vector<std::string> keys = SavedKeys(second);
  EXPECT_TRUE(Has(keys, "SaveTotalUseGame"));
  EXPECT_FALSE(Has(keys, "GetSkisYear"));  // stamped on the first launch only
  EXPECT_FALSE(Has(keys, "SaveOldDay"));

  const GameRun nextDay = Start("2026-03-15 07:00:00");
  ASSERT_EQ(nextDay.exitStatus, 0) << nextDay.stderrText;
  EXPECT_EQ((*nextDay.FirstEvent("dump"))["modules"]["totalUseGame"].AsNumber(), 3);
  EXPECT_TRUE((*nextDay.FirstEvent("dump"))["modules"]["newMissions"].AsBool());
}

TEST_F(StartupScenario, EveryStartSchedulesTheReturnReminderInThePlayersLanguage) {
  // Saturday 09:00: four days on, at the schedule's 18:30, repeating at the same interval.
  const GameRun run = Start("2026-03-14 09:00:00", "3 quit\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto reminders = run.Events("reminder");
  ASSERT_EQ(reminders.size(), 1u);
  const Json& r = *reminders[0];
  EXPECT_EQ(r["backend"].AsString(), "record");
  EXPECT_TRUE(r["scheduled"].AsBool());
  EXPECT_EQ(r["days"].AsNumber(), 4);
  EXPECT_EQ(r["delay"].AsNumber(), 4 * 86400 + 9 * 3600 + 30 * 60);
  EXPECT_EQ(r["repeat"].AsNumber(), r["delay"].AsNumber());
  // After the profile has been read, so the reminder is worded in the player's language.
  ASSERT_TRUE(run.HasEvent("profile_loaded"));
  EXPECT_LE((*run.FirstEvent("profile_loaded"))["frame"].AsNumber(), r["frame"].AsNumber());
}

TEST_F(StartupScenario, ScriptSetsStateFieldsAndReportsPhaseChanges) {
  const GameRun run = Start("2026-03-14 09:00:00",
                            "2.5 set totalCoin 500\n2.5 set statusGame play\n2.6 set fbName \"Ann Lee\"\n"
                            "2.7 set statusGame over\n3 dump\n3.1 quit\n");  // state set in the start scene
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json& modules = (*run.FirstEvent("dump"))["modules"];
  EXPECT_EQ(modules["totalCoin"].AsNumber(), 500);
  EXPECT_EQ(modules["fbName"].AsString(), "Ann Lee");
  EXPECT_EQ(modules["statusGame"].AsString(), "over");
  const auto phases = run.Events("phase");
  ASSERT_EQ(phases.size(), 2u);
  EXPECT_EQ((*phases[0])["from"].AsString(), "menu");
  EXPECT_EQ((*phases[0])["to"].AsString(), "play");
  EXPECT_EQ((*phases[1])["to"].AsString(), "over");
}

TEST_F(StartupScenario, BadSetLinesStopTheRunBeforeItStarts) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"1 set totalCoins 5\n", "script:1: set: no field of Modules is named 'totalCoins'"},
      {"0 dump\n2 set totalCoin five\n", "script:2: set: 'five' is not an integer for 'totalCoin'"},
      {"1 set statusGame flying\n", "script:1: set: 'flying' is not a phase name"},
      {"1 set totalCoin\n", "script:1: 'set' takes"},
  };
  for (const Case& c : cases) {
    const GameRun run = Start("2026-03-14 09:00:00", c.script);
    EXPECT_EQ(run.exitStatus, 2) << c.script;
    EXPECT_NE(run.stderrText.find(c.error), std::string::npos) << run.stderrText;
    EXPECT_FALSE(run.HasEvent("scene_loaded"));
  }
}

TEST_F(StartupScenario, SetIsRefusedOutsideHeadlessRuns) {
  const auto script = data.Write("windowed.txt", "1 set totalCoin 5\n");
  const GameRun run = RunGame({"--data-dir", data.str(), "--script", script.string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("script:1: 'set' works only with --headless"), std::string::npos) << run.stderrText;
}

// A phone whose storage is full: the game starts on the profile it has, tells the player once that
// progress cannot be saved, plays on, and the profile is whole when space comes back.
TEST(StartupOnAFullDisk, StartsTellsThePlayerOnceAndKeepsTheProfile) {
  SmallDisk disk(1024 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  TempDir files;
  const std::string settings = files.Write("settings.toml", "").string();
  const std::string script = files.Write("s.txt", "15 dump\n15.1 quit\n").string();
  const auto start = [&] {
    return RunGame({"--headless", "--log-events", "--data-dir", (disk.Path() / "profile").string(), "--device-id",
                    "a1b2c3d4e5", "--system-language", "German", "--now", "2026-03-14 09:00:00", "--config", settings,
                    "--script", script});
  };
  ASSERT_EQ(start().exitStatus, 0);
  disk.Fill();
  const GameRun full = start();
  ASSERT_EQ(full.exitStatus, 0) << full.stderrText;
  EXPECT_TRUE(full.HasEvent("save_failed"));
  const auto notices = full.Events("save_notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ((*notices[0])["language"].AsString(), "DE");
  const Json* dump = full.FirstEvent("dump");
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["engine"]["scene"].AsString(), "MainGame");
  EXPECT_EQ((*dump)["modules"]["totalUseGame"].AsNumber(), 2);

  disk.Free();
  const GameRun after = start();
  ASSERT_EQ(after.exitStatus, 0) << after.stderrText;
  EXPECT_FALSE(after.HasEvent("save_notice"));
  // The launch on the full disk could not be counted; the first one is still there.
  EXPECT_EQ((*after.FirstEvent("dump"))["modules"]["totalUseGame"].AsNumber(), 2);
  EXPECT_EQ((*after.FirstEvent("dump"))["modules"]["indexLanguage"].AsNumber(), 3);
}

}  // namespace
}  // namespace qm::test
