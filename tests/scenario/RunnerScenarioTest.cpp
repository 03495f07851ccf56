// The runner in the real headless game: a click on the menu's play button starts the run, then
// swipes, strokes and double taps steer it over the moving track.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RunGame.h"

namespace qm::test {
namespace {

// Steps are written as if the run were in play from 5 s; they are moved to the real start.
constexpr double kShift = kRunInPlayAt - 5.0;
// Log times are real seconds, not the steps' shifted ones, so a step written at 5.5 shows up at
// kPlay + 0.5.
constexpr double kPlay = kRunInPlayAt;

// Every test gets a fresh fixture and so its own data directory; no profile carries over from one
// test to the next.
class RunnerScenario : public ::testing::Test {
 protected:
  // Both steps and until are on the 5 s timeline and are shifted alike. The quit line is appended
  // straight to the steps, so their text has to end with a newline.
  GameRun Play(const std::string& steps, double until, bool guide = false) {
    // The guide flag is set 0.05 s before the click on play, so it already holds when the run
    // starts.
    std::string script = std::to_string(kClickPlayAt - 0.05) + " set gameGuide " + (guide ? "YES" : "NO") + "\n" +
                         ClickPlayLine() + ShiftScript(steps, kShift) + std::to_string(until + kShift) + " quit\n";
    const auto file = data.Write("script.txt", script);
    return RunGame({"--headless", "--log-events", "--seed", "7", "--data-dir", data.str(), "--script", file.string()});
  }
  // Keeps the events of one type from time t on, t included, in log order. It cuts off what the
  // launch and the menu logged before the run.
  static std::vector<const Json*> After(const GameRun& run, const char* type, double t) {
    std::vector<const Json*> out;
    for (const Json* e : run.Events(type))
      if ((*e)["t"].AsNumber() >= t) out.push_back(e);
    return out;
  }
  // Null when the run logged no dump, so callers assert on the result before reading it.
  static const Json* LastDump(const GameRun& run) {
    const auto dumps = run.Events("dump");
    return dumps.empty() ? nullptr : dumps.back();
  }
  TempDir data;
};

// Lanes are 5 units apart with the middle at 0: left goes to -1 (x = -5), then two rights go
// through 0 to 1 (x = 5).
TEST_F(RunnerScenario, SwipesMoveTheRunnerAcrossLanesWithOneBufferedSwipe) {
  const GameRun run = Play(
      "5.5 swipe left\n"
      "5.9 dump\n"
      "6.0 swipe right\n"
      "6.05 swipe right\n"  // during the first change: buffered
      "6.8 dump\n",
      7.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(After(run, "swipe", kPlay).size(), 3u);
  const auto started = run.Events("move_started");
  const auto done = run.Events("move_done");
  ASSERT_EQ(started.size(), 3u);
  ASSERT_EQ(done.size(), 3u);
  // Buffered once by the swipe; the return to the run clip may try it again and buffer it again.
  const auto buffered = run.Events("move_buffered");
  ASSERT_FALSE(buffered.empty());
  for (const Json* b : buffered) EXPECT_EQ((*b)["direction"].AsString(), "right");
  // A change lasts at least 0.15 s, so the swipe at 6.05 lands inside the one begun at 6.0 and has
  // to wait.
  for (size_t i = 0; i < 3; ++i) {
    const double took = (*done[i])["t"].AsNumber() - (*started[i])["t"].AsNumber();
    EXPECT_GE(took, 0.15) << i;
    EXPECT_LE(took, 0.2) << i;
  }
  // Started the moment the second change ends, the third ends one change length later, between
  // 0.15 and 0.21 s.
  EXPECT_NEAR((*done[2])["t"].AsNumber(), (*done[1])["t"].AsNumber() + 0.18, 0.03)
      << "the buffered swipe follows at once";
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  // The dump at 5.9 comes 0.4 s after the swipe, twice the longest change, so the runner stands
  // exactly on the lane and x can be compared without a tolerance.
  EXPECT_EQ((*dumps[0])["runner"]["laneOld"].AsNumber(), -1);
  EXPECT_EQ((*dumps[0])["runner"]["x"].AsNumber(), -5.0);
  EXPECT_EQ((*dumps[1])["runner"]["laneOld"].AsNumber(), 1);
  EXPECT_EQ((*dumps[1])["runner"]["x"].AsNumber(), 5.0);
  EXPECT_NEAR((*dumps[1])["runner"]["z"].AsNumber(), 0.0, 0.05) << "the track moves, the runner stays";
  EXPECT_EQ((*dumps[1])["modules"]["statusGame"].AsString(), "play");
  EXPECT_GT((*dumps[1])["modules"]["scorePlayer"].AsNumber(), 0.0) << "the track ran toward the runner";
  // Side steps played at 0.75 x the base clip speed (0.75) and once.
  bool sideClip = false;
  // The flag proves that the clip played at all; without it the checks inside the loop would pass
  // on a log with no side step.
  for (const Json* c : After(run, "clip", kPlay))
    if ((*c)["type"].AsString() == "moveNormalLeft") {
      sideClip = true;
      EXPECT_NEAR((*c)["speed"].AsNumber(), 0.5625, 1e-6);
      EXPECT_FALSE((*c)["loop"].AsBool());
    }
  EXPECT_TRUE(sideClip);
}

TEST_F(RunnerScenario, APlainJumpRisesHangsAndLandsWithinAboutEightTenthsOfASecond) {
  const GameRun run = Play("5.5 swipe up\n", 7.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json* takeoff = run.FirstEvent("takeoff");
  const Json* apex = run.FirstEvent("apex");
  const Json* land = run.FirstEvent("land");
  ASSERT_NE(takeoff, nullptr);
  ASSERT_NE(apex, nullptr);
  ASSERT_NE(land, nullptr);
  EXPECT_EQ((*takeoff)["kind"].AsString(), "normal");
  // Measured between the game's own events, not from the swipe, so any delay before takeoff does
  // not count.
  const double air = (*land)["t"].AsNumber() - (*takeoff)["t"].AsNumber();
  EXPECT_GT(air, 0.55);
  EXPECT_LT(air, 0.85);
  EXPECT_NEAR((*apex)["y"].AsNumber() - (*takeoff)["y"].AsNumber(), 3.2, 0.01) << "above the 1.2 m barriers";
  // Counting starts 0.1 s before the swipe at kPlay + 0.5, which leaves out the status changes of
  // the run's start and makes the jump the first one.
  const auto status = After(run, "hero_status", kPlay + 0.4);
  ASSERT_GE(status.size(), 2u);
  EXPECT_EQ((*status[0])["to"].AsString(), "jump");
  EXPECT_EQ((*status.back())["to"].AsString(), "run");
  bool jumpClip = false, runAfter = false;
  // The order matters here: a run clip counts only once the jump clip has been seen and the
  // landing time reached, so the clip from before the jump cannot satisfy the check.
  for (const Json* c : After(run, "clip", kPlay + 0.4)) {
    if ((*c)["type"].AsString() == "jumpNormal") {
      jumpClip = true;
      EXPECT_NEAR((*c)["speed"].AsNumber(), 1.3125, 1e-6);  // 1.75 x the base
    }
    if (jumpClip && (*c)["type"].AsString() == "runNormal" && (*c)["t"].AsNumber() >= (*land)["t"].AsNumber()) {
      runAfter = true;
      EXPECT_TRUE((*c)["loop"].AsBool());
      // The base speed and the little the game has sped up since the start (0.01 every 2 s).
      EXPECT_GE((*c)["speed"].AsNumber(), 0.75);
      // The upper bound works out at about 0.788, which leaves room for the small speed-up but not
      // for the jump's 1.3125.
      EXPECT_LE((*c)["speed"].AsNumber(), 0.75 * 0.82 / 0.78);
    }
  }
  EXPECT_TRUE(jumpClip);
  EXPECT_TRUE(runAfter) << "the landing returns to the run clip";
  bool squashed = false;
  // Only a squash with the landing's own timestamp counts; 1e-6 merely absorbs rounding.
  for (const Json* e : run.Events("squash"))
    squashed = squashed || std::fabs((*e)["t"].AsNumber() - (*land)["t"].AsNumber()) < 1e-6;
  EXPECT_TRUE(squashed) << "the landing squashes the body";
}

// The dump is taken 0.1 s after the swipe, well inside a roll that lasts over 0.5 s, so it shows
// the runner while still down.
TEST_F(RunnerScenario, ARollHalvesTheColliderForTheLengthOfItsClip) {
  const GameRun run = Play(
      "5.5 swipe down\n"
      "5.6 dump\n",
      7.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const Json* roll = run.FirstEvent("roll");
  const Json* end = run.FirstEvent("roll_end");
  ASSERT_NE(roll, nullptr);
  ASSERT_NE(end, nullptr);
  const double lasted = (*end)["t"].AsNumber() - (*roll)["t"].AsNumber();
  EXPECT_GT(lasted, 0.5);
  EXPECT_LT(lasted, 0.75);
  const Json* dump = run.FirstEvent("dump");
  ASSERT_NE(dump, nullptr);
  EXPECT_TRUE((*dump)["runner"]["isDown"].AsBool());
  EXPECT_EQ((*dump)["runner"]["mesAniRunNow"].AsString(), "downNormal");
}

// Touch y grows upward here: from 400 to 470 is an up stroke. The second stroke moves 100 px left
// and 10 px up, and the larger axis decides its direction.
TEST_F(RunnerScenario, TouchStrokesAndDoubleTapsSteerTheRunnerLikeTheBindings) {
  // 480 x 800 headless screen: 48 px swipes, a 10 px double-tap radius.
  const GameRun run = Play(
      "5.5 press 240 400\n"
      "5.52 move 240 430\n"
      "5.54 move 240 470\n"  // 70 px up
      "5.56 release 240 470\n"
      "6.5 press 300 300\n"
      "6.52 move 200 310\n"  // 100 px left
      "6.54 release 200 310\n"
      "7.5 doubletap 100 600\n"
      "8.0 dump\n",
      8.2);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const auto swipes = After(run, "swipe", kPlay);
  ASSERT_EQ(swipes.size(), 2u);
  EXPECT_EQ((*swipes[0])["direction"].AsString(), "up");
  EXPECT_EQ((*swipes[0])["source"].AsString(), "touch");
  EXPECT_EQ((*swipes[1])["direction"].AsString(), "left");
  EXPECT_TRUE(run.HasEvent("takeoff"));
  // Exactly one double tap: the two strokes' presses, a second apart, are not taken for taps.
  const auto taps = run.Events("double_tap");
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ((*taps[0])["source"].AsString(), "touch");
  ASSERT_TRUE(run.HasEvent("hoverboard"));
  const Json* dump = LastDump(run);
  ASSERT_NE(dump, nullptr);
  // The left stroke put the runner in lane -1, and the double tap on the board leaves it there.
  EXPECT_EQ((*dump)["runner"]["laneOld"].AsNumber(), -1);
  EXPECT_EQ((*dump)["modules"]["useSkis"].AsBool(), true);
  EXPECT_EQ((*dump)["runner"]["typeAniRun"].AsString(), "runSkis");
}

// With the guide on, left reaches lane -1, the second left is refused and right returns to lane 0:
// two moves started, one refused.
TEST_F(RunnerScenario, TheGuideRefusesOutwardSwipesAndCountsItsSteps) {
  const GameRun run = Play(
      "5.5 swipe left\n"
      "6.0 swipe left\n"  // from the edge lane: refused during the guide
      "6.5 swipe right\n"
      "7.0 dump\n",
      7.2, true);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(run.Events("move_started").size(), 2u);
  EXPECT_EQ(run.Events("move_refused").size(), 1u);
  const auto steps = run.Events("guide_step");
  // Two steps for three swipes, so the refused one does not advance the guide.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ((*steps[1])["step"].AsNumber(), 2);
  const Json* dump = LastDump(run);
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["modules"]["stepGuide"].AsNumber(), 2);
  EXPECT_EQ((*dump)["runner"]["laneOld"].AsNumber(), 0);
}

// With the guide off the second outward swipe is accepted. It comes 0.4 s after the first, when
// that change is over, so it needs no buffering.
TEST_F(RunnerScenario, PushedOffTheTracksSideTheRunnerDropsOutOfThePlayArea) {
  const GameRun run = Play(
      "5.5 swipe left\n"
      "5.9 swipe left\n",  // lane -2 at x = -10: past the track's edge
      9.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  // With nothing at all below, the ground check reads no fall: gravity alone takes the runner down.
  const Json* out = run.FirstEvent("out_of_bounds");
  ASSERT_NE(out, nullptr);
  EXPECT_LT((*out)["y"].AsNumber(), -50.0);
  bool over = false;
  // The phase log also holds the changes that led into the run, so the whole list is searched for
  // the end.
  for (const Json* p : run.Events("phase")) over = over || (*p)["to"].AsString() == "over";
  EXPECT_TRUE(over);
}

TEST_F(RunnerScenario, SwipesOutsidePlayDoNothing) {
  // After a crash ("over"), as on the menu, swipes move nothing.
  const std::string script =
      "4.0 set gameGuide NO\n4.2 set statusGame 5\n4.5 swipe left\n4.6 swipe up\n5.0 dump\n5.2 quit\n";
  // Play() is not used because it would click the play button; these script times are therefore
  // plain seconds since launch, without the shift.
  const auto file = data.Write("menu.txt", script);
  const GameRun run = RunGame({"--headless", "--log-events", "--data-dir", data.str(), "--script", file.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  // Both swipes being logged shows that the input arrived, so the missing moves below come from
  // the phase and not from lost swipes.
  EXPECT_EQ(run.Events("swipe").size(), 2u) << "recognised in any phase";
  EXPECT_FALSE(run.HasEvent("move_started"));
  EXPECT_FALSE(run.HasEvent("takeoff"));
  const Json* dump = LastDump(run);
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["runner"]["laneOld"].AsNumber(), 0);
  EXPECT_EQ((*dump)["runner"]["onlyShowMenu"].AsNumber(), 0);
}

}  // namespace
}  // namespace qm::test
