// The chain's side of the bonus road: built backwards and still, the fly-past with its speed ramp,
// the reversal at the road's start, the run to its end, and the way back to the normal scene.
#include <cmath>

#include "TrackFixture.h"
#include "engine/core/Log.h"

namespace qm::test {
namespace {

class BonusRoadChain : public TrackFixture {
 protected:
  // A normal scene of six 30 m segments, a second normal scene and a bonus scene of ten 20 m ones.
  void BuildScenes() {
    std::vector<std::string> normal, other, road;
    for (int i = 0; i < 6; ++i) {
      DefineSegment({"N" + std::to_string(i), 30.0f, {}, 0, true, 0});
      normal.push_back("N" + std::to_string(i));
    }
    for (int i = 0; i < 4; ++i) {
      DefineSegment({"M" + std::to_string(i), 30.0f, {}, 0, true, 0});
      other.push_back("M" + std::to_string(i));
    }
    for (int i = 0; i < 10; ++i) {
      DefineSegment({"B" + std::to_string(i), 20.0f, {}, 0, true, 0});
      road.push_back("B" + std::to_string(i));
    }
    BuildPool({normal, other, road}, {0, 1}, {2});
    city = &engine.CreateObject("City");
    Modules::panelFakeCity = city;
  }
  GameObject* city = nullptr;
  // Runs 0.02 s frames until the predicate holds; false after the time is up.
  template <class P>
  bool FramesUntil(P done, double seconds) {
    for (double t = 0.0; t < seconds; t += 0.02) {
      engine.Frame(0.02);
      if (done()) return true;
    }
    return false;
  }
};

TEST_F(BonusRoadChain, RoadIsBuiltBackwardsFromItsEndAndStandsStillUntilTheFlyPast) {
  BuildScenes();
  Modules::indexRunTerrain = 2;
  terrain->ResetTerrain();
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::useBonus = true;
  Modules::speedGame = 0.9f;
  terrain->SetBonusScene();
  EXPECT_EQ(terrain->indexScenesNow, 2);
  EXPECT_EQ(terrain->oldIndexScenesNow, 0);
  EXPECT_EQ(terrain->runFront, -1);
  EXPECT_EQ(terrain->maxShowTerrainFront, 5);
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"B9", "B8", "B7", "B6", "B5"}));
  EXPECT_EQ(ChainZ(), (std::vector<float>{0.0f, -20.0f, -40.0f, -60.0f, -80.0f}));
  EXPECT_EQ(terrain->runCodeTerrain, 4);
  EXPECT_FALSE(city->activeSelf());
  EXPECT_EQ(Modules::speedGame, 0.0f);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(PoolObject(0, i).gameObject().activeSelf()) << i;
  // Still for timeShowChest (1.5 s), then the ramp: 0.75 more every 0.25 s, ending at 10.5.
  Frames(74);  // 1.48 s
  EXPECT_EQ(Modules::speedGame, 0.0f);
  EXPECT_EQ(ChainZ()[0], 0.0f);
  std::vector<float> steps;
  float last = 0.0f;
  for (int i = 0; i < 300 && steps.size() < 20; ++i) {
    engine.Frame(0.02);
    if (Modules::speedGame > last) {
      steps.push_back(Modules::speedGame);
      last = Modules::speedGame;
    }
    if (terrain->runFront == 1) break;
  }
  ASSERT_GE(steps.size(), 14u);
  for (size_t i = 0; i < 14; ++i) EXPECT_NEAR(steps[i], 0.75f * static_cast<float>(i + 1), 1e-4f) << i;
  EXPECT_FALSE(terrain->IsInvoking(TerrainController::kUpdateSpeedBack));
  EXPECT_GT(ChainZ()[0], 0.0f);  // the view runs back along the road
  EXPECT_EQ(Modules::scorePlayer, 0.0f);
}

TEST_F(BonusRoadChain, ReversesAtTheStartRunsToTheEndAndReturnsWhereTheNormalSceneWas) {
  BuildScenes();
  Modules::indexRunTerrain = 2;
  terrain->ResetTerrain();
  ASSERT_EQ(ChainCodes(), (std::vector<std::string>{"N2", "N3", "N4", "N5"}));
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::useBonus = true;
  Modules::speedGame = 8.0f;
  const int savedIndex = Modules::indexRunTerrain;
  terrain->SetBonusScene();
  ASSERT_TRUE(FramesUntil([&] { return Modules::startBonusRoad; }, 60.0));
  // Codes 3, 2, 1, 0 were left after code 4 went; turned round, with code 4 again after code 3.
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"B0", "B1", "B2", "B3", "B4"}));
  EXPECT_EQ(terrain->runCodeTerrain, 5);
  EXPECT_EQ(terrain->runFront, 1);
  EXPECT_EQ(Modules::speedGame, 8.0f);
  const std::vector<float> z = ChainZ();
  for (size_t i = 1; i < z.size(); ++i) EXPECT_NEAR(z[i] - z[i - 1], 20.0f, 1e-3f);

  // Forward to the end: score accrues, the chain never wraps to the road's start and only shrinks.
  Modules::statusGame = StatusGame::play;
  std::vector<std::string> seen;
  ASSERT_TRUE(FramesUntil(
      [&] {
        for (const std::string& code : ChainCodes())
          if (std::find(seen.begin(), seen.end(), code) == seen.end()) seen.push_back(code);
        return terrain->listShowTerrain.size() < 5;
      },
      120.0));
  EXPECT_EQ(seen.back(), "B9");
  EXPECT_GT(Modules::scorePlayer, 0.0f);
  FramesUntil([&] { return terrain->listShowTerrain.empty(); }, 120.0);
  EXPECT_TRUE(terrain->listShowTerrain.empty());

  // Off the road: the normal scene again, going on after the segments that were shown, and the
  // saved track position untouched.
  Modules::useBonus = false;
  terrain->SetNewScene(-1);
  EXPECT_EQ(terrain->indexScenesNow, 0);
  EXPECT_EQ(terrain->oldIndexScenesNow, -1);
  EXPECT_EQ(terrain->runFront, 1);
  EXPECT_EQ(terrain->maxShowTerrainFront, 4);
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N0", "N1", "N2", "N3"}));
  EXPECT_TRUE(city->activeSelf());
  EXPECT_EQ(Modules::indexRunTerrain, savedIndex);
}

TEST_F(BonusRoadChain, SnapshotOnTheRoadStoresNoRoadAndAResetEndsIt) {
  BuildScenes();
  terrain->ResetTerrain();
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::useBonus = true;
  terrain->SetBonusScene();
  EXPECT_EQ(terrain->GetPointRunTerrain(), Vec4(0.0f, 0.0f, 0.0f, 0.0f));
  terrain->ResetTerrain();
  EXPECT_EQ(terrain->indexScenesNow, 0);
  EXPECT_EQ(terrain->oldIndexScenesNow, -1);
  EXPECT_EQ(terrain->runFront, 1);
  EXPECT_FALSE(terrain->IsInvoking(TerrainController::kUpdateSpeedBack));
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N0", "N1", "N2", "N3"}));
  EXPECT_TRUE(city->activeSelf());
}

TEST_F(BonusRoadChain, WithoutABonusSceneTheChainStaysAndSaysWhy) {
  DefineSegment({"N0", 30.0f, {}, 0, true, 0});
  BuildPool({{"N0", "N0", "N0", "N0"}}, {0}, {});
  terrain->ResetTerrain();
  log::Capture capture;
  terrain->SetBonusScene();
  EXPECT_EQ(capture.Count({"no bonus scene"}), 1u);
  EXPECT_EQ(terrain->runFront, 1);
  EXPECT_EQ(terrain->listShowTerrain.size(), 4u);
}

}  // namespace
}  // namespace qm::test
