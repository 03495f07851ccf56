// Starting a run from the menu in the real headless game, and the camera that follows the runner
// across the lanes: no script sets the phase here, the player's own taps and keys do.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "RunGame.h"

namespace qm::test {
namespace {

// The main scene is up about 3.3 s after start and its opening fade is over before 4.2 s.
constexpr double kStart = 4.5;

class RunCameraScenario : public ::testing::Test {
 protected:
  GameRun Play(const std::string& steps, double until, std::vector<std::string> extra = {}) {
    const std::string script = "3.5 set gameGuide NO\n" + steps + std::to_string(until) + " quit\n";
    const auto file = data.Write("script.txt", script);
    std::vector<std::string> args{"--headless", "--log-events", "--seed",   "7",
                                  "--data-dir", data.str(),     "--script", file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args);
  }
  static double Num(const Json& j) { return j.AsNumber(); }
  TempDir data;
};

TEST_F(RunCameraScenario, ATapStartsTheRunAndTheCameraKeepsTheRunnerInViewAcrossLanes) {
  const std::string shot = (std::filesystem::path(data.str()) / "lane.png").string();
  const GameRun run = Play(
      "4.4 dump\n"
      "4.5 tap 240 400\n"
      "6.5 swipe left\n"
      "7.4 dump\n"
      "7.5 swipe right\n"
      "8.1 swipe right\n"
      "9.0 dump\n",
      9.1, {"--screenshot", shot, "--screenshot-at", "7.4"});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 3u);
  const Json& menu = *dumps[0];
  EXPECT_EQ(menu["modules"]["statusGame"].AsString(), "menu");
  EXPECT_FALSE(menu["camera"]["following"].AsBool());

  const Json* started = run.FirstEvent("play_clicked");
  ASSERT_NE(started, nullptr);
  EXPECT_TRUE((*started)["tap"].AsBool());
  EXPECT_NEAR(Num((*started)["t"]), kStart, 0.05);
  const Json* follow = run.FirstEvent("camera_follow");
  ASSERT_NE(follow, nullptr);
  const double swing = Num((*follow)["t"]) - Num((*started)["t"]);
  EXPECT_GT(swing, 0.3) << "the camera swings from the menu view first";
  EXPECT_LT(swing, 1.0);
  EXPECT_FALSE(run.HasEvent("hoverboard")) << "the starting tap is not half of a double tap";

  // After each lane change has settled the camera is right behind the runner.
  const double lanes[] = {-5.0, 5.0};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Json& d = *dumps[i + 1];
    EXPECT_EQ(d["modules"]["statusGame"].AsString(), "play");
    EXPECT_TRUE(d["camera"]["following"].AsBool());
    const double runnerX = Num(d["runner"]["x"]);
    const double cameraX = Num(d["camera"]["position"].AsArray()[0]);
    EXPECT_NEAR(runnerX, lanes[i], 0.01);
    EXPECT_LT(std::fabs(cameraX - runnerX), 1.0);
    // Behind and above the runner, looking down at it.
    EXPECT_GT(Num(d["camera"]["position"].AsArray()[1]), Num(d["runner"]["y"]) + 2.0);
    EXPECT_LT(Num(d["camera"]["position"].AsArray()[2]), Num(d["runner"]["z"]) - 3.0);
    EXPECT_GT(Num(d["camera"]["angles"].AsArray()[0]), 5.0);
  }
  EXPECT_TRUE(std::filesystem::exists(shot));
}

// Enter presses the menu's play button; Space and the swipe keys steer a run and start none.
TEST_F(RunCameraScenario, EnterStartsTheRunOnceAndOnlyFromTheMenu) {
  struct Case {
    const char* command;
    double startsAt;
  };
  for (const Case& c : {Case{"key enter", kStart}, Case{"key space", 5.0}, Case{"swipe up", 5.0}}) {
    SCOPED_TRACE(c.command);
    // Each case is a first start: from the third the menu offers the rate dialog over the tap.
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry);
    const GameRun run =
        Play("4.5 " + std::string(c.command) + "\n4.8 " + c.command + "\n5.0 tap 240 400\n7.1 dump\n", 7.2);
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const auto starts = run.Events("play_clicked");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(Num((*starts[0])["t"]), c.startsAt, 0.05);
    int toPlay = 0;
    for (const Json* p : run.Events("phase"))
      if ((*p)["to"].AsString() == "play") ++toPlay;
    EXPECT_EQ(toPlay, 1);
    EXPECT_FALSE(run.HasEvent("hoverboard")) << "no board outside a run";
    const Json* dump = run.FirstEvent("dump");
    ASSERT_NE(dump, nullptr);
    EXPECT_NE((*dump)["runner"]["statusHero"].AsString(), "idle") << "the runner is running";
  }
}

}  // namespace
}  // namespace qm::test
