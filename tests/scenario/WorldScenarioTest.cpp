// The balloon ride and the bonus road through the real headless game on the shipped track: the
// phases they pass, the world changing below and behind the cover, the fog of the ride, and the
// runner back on a normal track afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"

namespace qm::test {
namespace {

std::vector<std::string> Stages(const GameRun& run, const char* event) {
  std::vector<std::string> out;
  for (const Json* e : run.Events(event)) out.push_back((*e)["stage"].AsString());
  return out;
}

double TimeOf(const GameRun& run, const char* event, const std::string& stage) {
  for (const Json* e : run.Events(event))
    if ((*e)["stage"].AsString() == stage) return (*e)["t"].AsNumber();
  return -1.0;
}

// The phases the game passed through, each once per change, from the runner's phase changes as the
// dumps and the events see them.
std::vector<std::string> PhasesInDumps(const GameRun& run) {
  std::vector<std::string> out;
  for (const Json* d : run.Events("dump")) {
    const std::string phase = (*d)["run"]["phase"].AsString();
    if (out.empty() || out.back() != phase) out.push_back(phase);
  }
  return out;
}

std::string DumpEvery(double from, double to, double step) {
  std::string lines;
  for (double t = from; t < to; t += step) lines += std::to_string(t) + " dump\n";
  return lines;
}

class WorldScenario : public ::testing::Test {
 protected:
  TempDir data;
};

// Seed 7: the balloon lies 30 m ahead at 5.5 s and is taken at about 7 s; the 100 m climb at
// 20 m/s, 4 s at the top, the drop of about 4.5 s and the landing clip bring the runner back into
// play on another normal scene about 16 s later.
TEST_F(WorldScenario, TheBalloonCarriesTheRunnerUpWhileTheCityFadesAndTheWorldBelowChanges) {
  const GameRun run = PlaySeededRun(data, "5.5 pickup balloon 0 30\n" + DumpEvery(6.0, 30.0, 0.5), 30.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const std::vector<std::string> stages = Stages(run, "balloon");
  ASSERT_EQ(stages, (std::vector<std::string>{"up", "liftoff", "top", "drop", "down"}));
  const double up = TimeOf(run, "balloon", "up"), top = TimeOf(run, "balloon", "top");
  const double drop = TimeOf(run, "balloon", "drop"), down = TimeOf(run, "balloon", "down");
  EXPECT_NEAR(top - TimeOf(run, "balloon", "liftoff"), 5.0, 0.3);
  EXPECT_NEAR(drop - top, 4.0, 0.05);
  EXPECT_NEAR(down - drop, 4.5, 0.6);

  // Near the top the fog is at its closest and the city gone; after the landing both are back.
  double highest = 0.0;
  bool sawFaded = false, sawClearAfter = false, sceneChanged = false;
  int sceneBefore = -1;
  for (const Json* d : run.Events("dump")) {
    const double t = (*d)["t"].AsNumber();
    const double y = (*d)["runner"]["y"].AsNumber();
    highest = std::max(highest, y);
    if (t < up) sceneBefore = static_cast<int>((*d)["track"]["scene"].AsNumber());
    if (t > top + 0.5 && t < drop) {
      EXPECT_EQ((*d)["run"]["phase"].AsString(), "flyScene");
      EXPECT_EQ((*d)["fog"]["fogStart"].AsNumber(), 0.0);
      EXPECT_EQ((*d)["fog"]["fogEnd"].AsNumber(), 30.0);
      EXPECT_EQ((*d)["fog"]["cityAlpha"].AsNumber(), 0.0);
      sawFaded = true;
      sceneChanged = static_cast<int>((*d)["track"]["scene"].AsNumber()) != sceneBefore;
    }
    if (t > down + 1.5) {
      EXPECT_EQ((*d)["fog"]["cityAlpha"].AsNumber(), 1.0);
      EXPECT_FALSE((*d)["fog"]["enabled"].AsBool());
      sawClearAfter = true;
    }
  }
  EXPECT_NEAR(highest, 100.0, 0.5);
  EXPECT_TRUE(sawFaded);
  EXPECT_TRUE(sawClearAfter);
  EXPECT_TRUE(sceneChanged) << "a balloon ride lands on another normal scene";
  const std::vector<std::string> phases = PhasesInDumps(run);
  ASSERT_GE(phases.size(), 3u);
  EXPECT_EQ(phases[0], "play");
  EXPECT_EQ(phases[1], "flyScene");
  EXPECT_EQ(phases[2], "play");
}

// Seed 7: the bonus-road marker 30 m ahead at 5.5 s; the entry jump, the cover, the still view of
// the road's end, the fly-past back along it and its reversal, the run on the road, and whichever
// way it ends, the runner dropping back onto a normal scene from 20 m.
TEST_F(WorldScenario, TheBonusRoadIsFlownPastRunAndLeftForTheNormalTrack) {
  const GameRun run = PlaySeededRun(data, "5.5 pickup roadBonus 0 30\n" + DumpEvery(6.0, 40.0, 0.25), 40.0);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  const std::vector<std::string> stages = Stages(run, "bonus_road");
  ASSERT_GE(stages.size(), 6u) << run.stderrText;
  EXPECT_EQ(std::vector<std::string>(stages.begin(), stages.begin() + 6),
            (std::vector<std::string>{"pickup", "enter", "reverse", "run", "end", "back"}));
  const Json& enter = *run.Events("bonus_road")[1];
  const Json& reverse = *run.Events("bonus_road")[2];
  EXPECT_EQ(enter["chain"].AsArray().size(), 5u);
  EXPECT_EQ(reverse["chain"].AsArray()[0].AsString(), "R01");  // turned round at the road's start
  EXPECT_EQ(reverse["speedGame"].AsNumber(), enter["speedSaved"].AsNumber());
  const double entered = TimeOf(run, "bonus_road", "enter"), reversed = TimeOf(run, "bonus_road", "reverse");
  EXPECT_GT(reversed - entered, 1.5) << "the view stands still for timeShowChest first";
  EXPECT_LT(reversed - entered, 6.0);

  // While the road is built and flown past no score is made; the phase runs play, bonusEffect,
  // play on the road, bonusEffect off it, and play again on the normal track.
  double scoreAtEnter = -1.0;
  for (const Json* d : run.Events("dump")) {
    const double t = (*d)["t"].AsNumber();
    if (t > entered && scoreAtEnter < 0.0) scoreAtEnter = (*d)["run"]["score"].AsNumber();
    if (t > entered && t < reversed) {
      EXPECT_EQ((*d)["run"]["score"].AsNumber(), scoreAtEnter);
    }
  }
  const std::vector<std::string> phases = PhasesInDumps(run);
  ASSERT_GE(phases.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(phases.begin(), phases.begin() + 5),
            (std::vector<std::string>{"play", "bonusEffect", "play", "bonusEffect", "play"}));
  const Json& back = *run.Events("bonus_road")[5];
  EXPECT_NEAR(back["y"].AsNumber(), 20.0, 0.01);
  for (const Json* d : run.Events("dump")) {
    if ((*d)["t"].AsNumber() <= back["t"].AsNumber() + 0.3) continue;
    EXPECT_NE((*d)["track"]["scene"].AsNumber(), enter["scene"].AsNumber());
    EXPECT_EQ((*d)["track"]["runFront"].AsNumber(), 1.0);
    break;
  }
}

TEST_F(WorldScenario, WorldBendWandersWithinItsBoundsAndStaysFlatWhenTurnedOff) {
  const GameRun bent = PlaySeededRun(data, DumpEvery(6.0, 20.0, 1.0), 20.0);
  ASSERT_EQ(bent.exitStatus, 0) << bent.stderrText;
  bool moved = false;
  for (const Json* d : bent.Events("dump")) {
    const Json& bend = (*d)["bend"];
    ASSERT_TRUE(bend["on"].AsBool());
    const auto& b = bend["bounds"].AsArray();
    EXPECT_GE(bend["bendX"].AsNumber(), b[0].AsNumber());
    EXPECT_LE(bend["bendX"].AsNumber(), b[1].AsNumber());
    EXPECT_GE(bend["bendY"].AsNumber(), b[2].AsNumber());
    EXPECT_LE(bend["bendY"].AsNumber(), b[3].AsNumber());
    moved = moved || bend["bendX"].AsNumber() != 0.0;
  }
  EXPECT_TRUE(moved);

  TempDir flatData;
  const GameRun flat = PlaySeededRun(flatData, "0.1 set curvedWorld 0\n" + DumpEvery(6.0, 12.0, 1.0), 12.0);
  ASSERT_EQ(flat.exitStatus, 0) << flat.stderrText;
  for (const Json* d : flat.Events("dump")) {
    EXPECT_FALSE((*d)["bend"]["on"].AsBool());
    EXPECT_FALSE((*d)["render"]["bend"]["on"].AsBool()) << (*d)["render"].Dump();
  }
}

TEST_F(WorldScenario, TheSkyTurnsUnlessTheEffectsAreAtTheirLowest) {
  auto turned = [](const GameRun& run) {
    const auto dumps = run.Events("dump");
    return (*dumps.back())["render"]["skyRotation"].AsNumber() - (*dumps.front())["render"]["skyRotation"].AsNumber();
  };
  const GameRun high = PlaySeededRun(data, "6 dump\n8 dump\n", 8.5);
  ASSERT_EQ(high.exitStatus, 0) << high.stderrText;
  EXPECT_NEAR(turned(high), 2.0, 0.05);  // a degree a second
  TempDir lowData;
  const GameRun low = PlaySeededRun(lowData, "5.5 set reducedEffect 2\n6 dump\n8 dump\n", 8.5);
  ASSERT_EQ(low.exitStatus, 0) << low.stderrText;
  EXPECT_EQ(turned(low), 0.0);
}

}  // namespace
}  // namespace qm::test
