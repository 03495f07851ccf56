// The settings and free-reward dialogs through the real headless game: settings changed in the
// dialog and the game quit from it (status 0, every change there at the next start), and a free
// key's cooldown that runs on across a restart, with the clock fixed by --now.
#include <gtest/gtest.h>

#include "RunGame.h"

namespace qm::test {
namespace {

constexpr const char* kMenu = "MainGame/UI/ContainMainGame/ContainUIMenu";
constexpr const char* kSetting = "MainGame/DialogCanvas/MesSetting/Box";

class SettingsScenario : public ::testing::Test {
 protected:
  GameRun Start(const std::string& now, const std::string& script) {
    const auto file = data.Write("script-" + std::to_string(++runs) + ".txt", script);
    return RunGame({"--headless", "--log-events", "--data-dir", (data.path() / "profile").string(), "--now", now,
                    "--config", data.Write("settings.toml", "").string(), "--script", file.string()});
  }
  static const Json& Modules(const GameRun& run) { return (*run.FirstEvent("dump"))["modules"]; }

  TempDir data;
  int runs = 0;
};

TEST_F(SettingsScenario, QuitFromTheSettingsEndsWithStatusZeroAndKeepsEveryChange) {
  const std::string script = std::string("4.2 click ") + kMenu + "/ButtonSetting\n" + "4.8 click " + kSetting +
                             "/RowMusic/Value\n" + "5.0 click " + kSetting + "/RowEffects/Value\n" + "5.2 click " +
                             kSetting + "/RowLocation/Value\n" + "5.4 click " + kSetting + "/ButtonQuitGame\n" +
                             "30 dump\n";
  const GameRun run = Start("2026-03-14 09:00:00", script);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_NE(run.FirstEvent("quit_requested"), nullptr);
  EXPECT_EQ(run.FirstEvent("dump"), nullptr) << "the game ended at the quit, long before 30 s";
  const Json* quit = run.FirstEvent("quit");
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ((*quit)["status"].AsNumber(), 0);
  EXPECT_EQ(run.Events("setting").size(), 3u);

  const GameRun next = Start("2026-03-14 09:05:00", "4 dump\n4.1 quit\n");
  ASSERT_EQ(next.exitStatus, 0) << next.stderrText;
  EXPECT_EQ(Modules(next)["volumeBackground"].AsNumber(), 0);
  EXPECT_EQ(Modules(next)["reducedEffect"].AsNumber(), 2);
  EXPECT_EQ(Modules(next)["useLocation"].AsNumber(), 1);
  EXPECT_EQ(Modules(next)["totalKey"].AsNumber(), 0) << "the rest of the profile is as it was";
}

TEST_F(SettingsScenario, AFreeKeysCooldownRunsOnAcrossARestart) {
  // The first launch stamps the free rewards at 09:00:00.
  ASSERT_EQ(Start("2026-03-14 09:00:00", "4 quit\n").exitStatus, 0);
  // 5 s later the game starts again; the dialog opens 4.2 s into it and is ready 15 s after the
  // stamp, without being opened again.
  const std::string script = std::string("4.2 click ") + kMenu + "/CounterKeys/ButtonKeyMenu\n" + "11 quit\n";
  const GameRun run = Start("2026-03-14 09:00:05", script);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto ticks = run.Events("cooldown");
  ASSERT_GE(ticks.size(), 6u);
  EXPECT_EQ((*ticks[0])["reward"].AsString(), "Key");
  EXPECT_FALSE((*ticks[0])["ready"].AsBool());
  EXPECT_NEAR((*ticks[0])["left"].AsNumber(), 15.0 - 5.0 - 4.2, 0.1);
  EXPECT_TRUE((*ticks.back())["ready"].AsBool());
  EXPECT_EQ((*ticks.back())["left"].AsNumber(), 0);
}

}  // namespace
}  // namespace qm::test
