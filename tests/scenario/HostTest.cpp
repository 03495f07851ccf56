#include <gtest/gtest.h>

#include "RunGame.h"

namespace qm::test {
namespace {

TEST(Host, HeadlessRunLogsTheStartSceneAndQuitsAfterItsSeconds) {
  TempDir data;
  GameRun run = RunGame({"--headless", "--seconds", "2", "--log-events", "--data-dir", data.str()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json* loaded = run.FirstEvent("scene_loaded");
  ASSERT_NE(loaded, nullptr);
  const Json* quit = run.FirstEvent("quit");
  ASSERT_NE(quit, nullptr);
  EXPECT_NEAR((*quit)["t"].AsNumber(), 2.0, 0.02);
  EXPECT_EQ(run.Events("quit").size(), 1u);
}

TEST(Host, BadCommandLinesPrintUsageAndExitTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},      {"--seconds"},          {"--seconds", "soon"},   {"--frame-time", "0"},
      {"--seed", "-3"}, {"--now", "yesterday"}, {"--screenshot-at", "1"}};
  for (const auto& args : cases) {
    GameRun run = RunGame(args);
    EXPECT_EQ(run.exitStatus, 2) << args[0];
    EXPECT_NE(run.stderrText.find("usage:"), std::string::npos) << args[0];
  }
}

TEST(Host, MalformedScriptStopsTheRunBeforeItStarts) {
  TempDir dir;
  const auto script = dir.Write("bad.txt", "0.5 dump\n1 frobnicate\n");
  GameRun run = RunGame({"--headless", "--log-events", "--data-dir", dir.str(), "--script", script.string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("script:2: unknown command 'frobnicate'"), std::string::npos) << run.stderrText;
  EXPECT_FALSE(run.HasEvent("scene_loaded"));
}

TEST(Host, ScriptDumpsStateAndQuitsWithItsStatus) {
  TempDir dir;
  const auto script = dir.Write("s.txt", "0.5 dump\n1 quit 3\n");
  GameRun run = RunGame({"--headless", "--data-dir", dir.str(), "--script", script.string()});
  EXPECT_EQ(run.exitStatus, 3);
  const Json* dump = run.FirstEvent("dump");
  ASSERT_NE(dump, nullptr) << "dump prints even without --log-events";
  EXPECT_NEAR((*dump)["engine"]["unscaledTime"].AsNumber(), 0.5, 0.02);
}

TEST(Host, UnusableDataFolderIsAClearErrorAndStatusOne) {
  TempDir dir;
  const auto file = dir.Write("not-a-folder", "x");
  GameRun run = RunGame({"--headless", "--seconds", "0.1", "--data-dir", (file / "sub").string()});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.stderrText.find("not-a-folder"), std::string::npos) << run.stderrText;
}

}  // namespace
}  // namespace qm::test
