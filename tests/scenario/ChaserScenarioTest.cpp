// The chaser and the hoverboard in the real headless game: the chaser starts a run close behind
// the runner and falls back after the recovery; a double tap puts the runner on its board. The
// screenshots (chaser-near.png, board-run.png) stay in the build folder to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RunGame.h"

namespace qm::test {
namespace {

TEST(ChaserScenario, TheChaserFollowsCloseThenFallsBackAndADoubleTapPutsTheRunnerOnItsBoard) {
  TempDir data;
  const auto near = PictureFolder(data) / "chaser-near.png";
  const auto board = PictureFolder(data) / "board-run.png";
  std::filesystem::remove(near);
  std::filesystem::remove(board);
  // The steps after the menu are written as if the run began at 4.5 s.
  const std::string script = "3.3 set gameGuide NO\n3.4 dump\n" + ClickPlayLine() +
                             ShiftScript("5.4 screenshot " + near.string() +
                                             "\n"
                                             "5.5 dump\n"
                                             "7.0 doubletap\n"
                                             "8.0 screenshot " +
                                             board.string() +
                                             "\n"
                                             "8.1 dump\n"
                                             "11.0 dump\n"
                                             "11.1 quit\n",
                                         kRunInPlayAt - 4.5);
  const auto file = data.Write("script.txt", script);
  const GameRun run =
      RunGame({"--headless", "--log-events", "--seed", "7", "--data-dir", data.str(), "--script", file.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 4u);
  const Json& menu = (*dumps[0])["chaser"];
  EXPECT_TRUE(menu["visible"].AsBool()) << "it waits on the menu";
  EXPECT_EQ(menu["clip"].AsString(), "chaserIdle");
  const Json& running = (*dumps[1])["chaser"];
  EXPECT_TRUE(running["visible"].AsBool());
  EXPECT_EQ(running["clip"].AsString(), "chaserRun");
  EXPECT_LT(running["position"].AsArray()[2].AsNumber(), 0.0) << "behind the runner";
  EXPECT_GT(running["position"].AsArray()[2].AsNumber(), -4.0) << "close behind";

  std::vector<std::string> states;
  double restartAt = -1, farAt = -1;
  for (const Json* e : run.Events("chaser")) {
    states.push_back((*e)["state"].AsString());
    if (states.back() == "restart") restartAt = (*e)["t"].AsNumber();
    if (states.back() == "far") farAt = (*e)["t"].AsNumber();
  }
  ASSERT_GT(restartAt, 0.0);
  ASSERT_GT(farAt, 0.0) << "the recovery after the start sends it back";
  EXPECT_NEAR(farAt - restartAt, 5.0, 0.1);
  EXPECT_FALSE((*dumps[3])["chaser"]["visible"].AsBool()) << "hidden once it arrived far behind";

  const Json* ride = run.FirstEvent("hoverboard");
  ASSERT_NE(ride, nullptr);
  EXPECT_EQ((*ride)["state"].AsString(), "start");
  EXPECT_TRUE((*ride)["boardModel"].AsBool()) << "the chosen board is under the feet";
  EXPECT_TRUE((*dumps[2])["modules"]["useSkis"].AsBool());
  EXPECT_TRUE(run.HasEvent("camera_follow"));
  EXPECT_TRUE(std::filesystem::exists(near));
  EXPECT_TRUE(std::filesystem::exists(board));
}

}  // namespace
}  // namespace qm::test
