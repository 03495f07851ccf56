// The `click` script command in the real game: the menu's settings button, a path that is
// not there, and a click line without a path.
#include <gtest/gtest.h>

#include "RunGame.h"

namespace qm::test {
namespace {

TEST(UiScenario, ClickPressesAButtonByPathAndReportsMissingOnes) {
  TempDir dir;
  const auto script = dir.Write("click.txt",
                                "4.2 click MainGame/UI/ContainMainGame/ContainUIMenu/ButtonSetting\n"
                                "4.3 click MainGame/UI/ContainMainGame/NoSuchButton\n"
                                "4.4 quit\n");
  GameRun run = RunGame({"--headless", "--log-events", "--data-dir", dir.str(), "--script", script.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto clicks = run.Events("ui_click");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ((*clicks[0])["path"].AsString(), "MainGame/UI/ContainMainGame/ContainUIMenu/ButtonSetting");
  const Json* failed = run.FirstEvent("click_failed");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ((*failed)["path"].AsString(), "MainGame/UI/ContainMainGame/NoSuchButton");
  EXPECT_EQ((*failed)["reason"].AsString(), "no such object");
}

TEST(UiScenario, ClickWithoutAPathStopsTheRunBeforeItStarts) {
  TempDir dir;
  const auto script = dir.Write("bad.txt", "1 click\n");
  GameRun run = RunGame({"--headless", "--data-dir", dir.str(), "--script", script.string()});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("script:1: 'click' takes an object path"), std::string::npos) << run.stderrText;
}

}  // namespace
}  // namespace qm::test
