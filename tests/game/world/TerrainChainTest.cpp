#include "TrackFixture.h"

namespace qm::test {
namespace {

class TerrainChain : public TrackFixture {
 protected:
  // A normal scene of six segments of different lengths, a second normal scene and a bonus scene.
  void BuildThreeScenes() {
    const float lengths[] = {10, 20, 30, 40, 50, 60};
    for (int i = 0; i < 6; ++i) DefineSegment({"N" + std::to_string(i), lengths[i], {}, 0, true, 0});
    for (int i = 0; i < 5; ++i) DefineSegment({"M" + std::to_string(i), 25.0f, {}, 0, true, 0});
    for (int i = 0; i < 6; ++i) DefineSegment({"B" + std::to_string(i), 15.0f, {}, 0, true, 0});
    BuildPool(
        {{"N0", "N1", "N2", "N3", "N4", "N5"}, {"M0", "M1", "M2", "M3", "M4"}, {"B0", "B1", "B2", "B3", "B4", "B5"}},
        {0, 1}, {2});
  }
};

TEST_F(TerrainChain, FreshProfilePlacesSegmentsEndToEndFromZero) {
  BuildThreeScenes();
  terrain->ResetTerrain();
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N0", "N1", "N2", "N3"}));
  EXPECT_EQ(ChainZ(), (std::vector<float>{0.0f, 15.0f, 40.0f, 75.0f}));
  EXPECT_EQ(terrain->runCodeTerrain, 4);
  for (const auto& t : terrain->listShowTerrain) EXPECT_TRUE(t->gameObject().activeSelf());
  // Nothing moves in the menu.
  Frames(10);
  EXPECT_EQ(ChainZ()[0], 0.0f);
}

TEST_F(TerrainChain, SavedPositionResumesWithItsVariantsInOrder) {
  // A0's variants are A4 and A5; A1's is A6. Every variant is drawn on every fresh choice.
  DefineSegment({"A0", 20, {"A4", "A5"}, 100});
  DefineSegment({"A1", 20, {"A6"}, 100});
  for (int i = 2; i < 8; ++i) DefineSegment({"A" + std::to_string(i), 20});
  BuildPool({{"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"}, {"A0", "A1", "A2", "A3"}}, {0, 1});
  Modules::indexTypeTerrain = 0;
  Modules::indexRunTerrain = 0;
  Modules::pointRunTerrain = -7.5f;
  Modules::listCodeTerrain = "A5;A6;A2";
  terrain->ResetTerrain();
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"A5", "A6", "A2", "A3"}));
  EXPECT_FLOAT_EQ(ChainZ()[0], -7.5f);
  EXPECT_EQ(terrain->listCodeTerrain, "");
  // The saved codes are used up: the snapshot hands the same chain back.
  Vec4 p = terrain->GetPointRunTerrain();
  EXPECT_EQ(p, Vec4(0.0f, 0.0f, -7.5f, 0.0f));
  EXPECT_EQ(terrain->listCodeTerrain, "A5;A6;A2;A3");
}

TEST_F(TerrainChain, AnUnknownSavedCodeGivesTheDefaultSegment) {
  DefineSegment({"A0", 20, {"A4"}, 0});
  for (int i = 1; i < 6; ++i) DefineSegment({"A" + std::to_string(i), 20});
  BuildPool({{"A0", "A1", "A2", "A3", "A4", "A5"}, {"A0", "A1", "A2", "A3"}}, {0, 1});
  Modules::listCodeTerrain = "ZZ;A1";
  terrain->ResetTerrain();
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"A0", "A1", "A2", "A3"}));
}

TEST_F(TerrainChain, VariantIsNeverTakenFromTheWindowTheSequenceWillPlace) {
  // A0 always wants A2, which the sequence itself places right after: the default stays.
  DefineSegment({"A0", 20, {"A2"}, 100});
  for (int i = 1; i < 4; ++i) DefineSegment({"A" + std::to_string(i), 20});
  BuildPool({{"A0", "A1", "A2", "A3"}, {"A0", "A1", "A2", "A3"}}, {0, 1});
  terrain->ResetTerrain();
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"A0", "A1", "A2", "A3"}));
}

TEST_F(TerrainChain, RunMovesRecyclesOnePerFrameAndScores) {
  BuildThreeScenes();
  terrain->numEditSpeed = 0.75f;
  terrain->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 10.0f;
  Modules::xPointPlayer = 2;
  Frames(50);  // one second
  // 0.75 * 10 * 1 * 2 per second.
  EXPECT_NEAR(Modules::scorePlayer, 15.0f, 1e-3f);
  EXPECT_EQ(ScoreText(), "0000015");
  EXPECT_NEAR(ChainZ()[0], -7.5f, 1e-4f);
  // N0 (10 long) is recycled once its centre is 0.5 * 10 + 15 behind: after 20 units.
  Frames(83);
  EXPECT_EQ(ChainCodes()[0], "N0");
  Frames(1);
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N1", "N2", "N3", "N4"}));
  EXPECT_FALSE(PoolObject(0, 0).gameObject().activeSelf());
  EXPECT_NEAR(ChainZ()[3] - ChainZ()[2], 0.5f * 40 + 0.5f * 50, 1e-3f);
}

TEST_F(TerrainChain, AtMostOneSegmentIsRecycledPerFrame) {
  BuildThreeScenes();
  terrain->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 10000.0f;  // far past two segments in one frame
  Frames(1);
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N1", "N2", "N3", "N4"}));
}

TEST_F(TerrainChain, SequenceWrapsAtTheSceneEndUnlessTheBonusRoadRuns) {
  BuildThreeScenes();
  Modules::indexRunTerrain = 4;
  terrain->ResetTerrain();
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N4", "N5", "N0", "N1"}));
  EXPECT_EQ(terrain->runCodeTerrain, 2);

  // With the bonus road on, the chain stops at the scene's end and only shrinks.
  Modules::useBonus = true;
  terrain->ResetTerrain();
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N4", "N5"}));
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 10000.0f;
  Frames(1);
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N5"}));
  Frames(2);
  EXPECT_TRUE(terrain->listShowTerrain.empty());
}

TEST_F(TerrainChain, GuidedRunLoopsOverTheFirstSegmentsWithoutScore) {
  BuildThreeScenes();
  Modules::gameGuide = "YES";
  terrain->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1000.0f;
  Frames(2);  // N0 falls behind and the sequence starts over
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N1", "N2", "N3", "N0"}));
  EXPECT_EQ(Modules::scorePlayer, 0.0f);
  // The snapshot wraps at the guided run's length too.
  EXPECT_EQ(terrain->GetPointRunTerrain().y, 1.0f);
}

TEST_F(TerrainChain, ScoreTextIsSevenDigitsRoundedHalvesToEven) {
  EXPECT_EQ(TerrainController::FormatScore(42.0f), "0000042");
  EXPECT_EQ(TerrainController::FormatScore(2.5f), "0000002");
  EXPECT_EQ(TerrainController::FormatScore(3.5f), "0000004");
  EXPECT_EQ(TerrainController::FormatScore(12345678.0f), "12345678");
}

TEST_F(TerrainChain, SpeedRampStepsInPlayClampsOnceAndKeepsWaitingOtherwise) {
  BuildThreeScenes();
  terrain->stepSpeedMove = 0.5f;
  terrain->timeChangeSpeed = 1.0f;
  Modules::speedGame = 1.0f;
  Modules::maxSpeedGame = 1.8f;
  terrain->ResetTerrain();
  Frames(60);  // menu: the ramp only waits
  EXPECT_EQ(Modules::speedGame, 1.0f);
  EXPECT_TRUE(terrain->IsInvoking(TerrainController::kUpdateSpeedMap));
  Modules::statusGame = StatusGame::play;
  Frames(50);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f);
  Frames(50);
  EXPECT_FLOAT_EQ(Modules::speedGame, 2.0f);
  Frames(50);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.8f);
  EXPECT_FALSE(terrain->IsInvoking(TerrainController::kUpdateSpeedMap));
  // Paused (time scale 0): nothing is due at all.
  terrain->ResetTerrain();
  engine.time().timeScale = 0.0f;
  Frames(200);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.8f);
  EXPECT_TRUE(terrain->IsInvoking(TerrainController::kUpdateSpeedMap));
}

TEST_F(TerrainChain, SnapshotInABonusSceneStoresTheStartOfSceneZero) {
  BuildThreeScenes();
  Modules::indexTypeTerrain = 2;
  Modules::listCodeTerrain = "";
  terrain->ResetTerrain();
  EXPECT_EQ(terrain->GetPointRunTerrain(), Vec4(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(terrain->listCodeTerrain, "");
}

TEST_F(TerrainChain, SnapshotGivesTheOldestSegmentAndTheRunnersGround) {
  BuildThreeScenes();
  terrain->groundHeight = [] { return 2.25f; };
  Modules::indexRunTerrain = 1;
  terrain->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Frames(10);
  const float z0 = ChainZ()[0];
  EXPECT_EQ(terrain->GetPointRunTerrain(), Vec4(0.0f, 1.0f, z0, 2.25f));
  EXPECT_EQ(terrain->listCodeTerrain, "N1;N2;N3;N4");
  // From index 5 the chain wraps (N5 N0 N1 N2): 3 - 4 is read past the scene's end, as 5.
  Modules::indexRunTerrain = 5;
  terrain->ResetTerrain();
  EXPECT_EQ(terrain->GetPointRunTerrain().y, 5.0f);
}

TEST_F(TerrainChain, SnapshotWalksBackToASegmentTheMenuCanStandOn) {
  DefineSegment({"A0", 20});
  DefineSegment({"A1", 20, {}, 0, /*supportMenu*/ false});
  DefineSegment({"A2", 20, {}, 0, false});
  DefineSegment({"A3", 20, {}, 0, true});
  DefineSegment({"A4", 20});
  BuildPool({{"A0", "A1", "A2", "A3", "A4"}, {"A0", "A1", "A2", "A3"}}, {0, 1});
  Modules::indexRunTerrain = 2;
  terrain->ResetTerrain();  // chain A2 A3 A4 A0: the oldest cannot stand in the menu
  EXPECT_EQ(terrain->GetPointRunTerrain(), Vec4(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(terrain->listCodeTerrain, "");
  // A0 first, A1 next and still near: the menu starts at A0 with the codes kept.
  Modules::indexRunTerrain = 0;
  terrain->ResetTerrain();
  EXPECT_EQ(terrain->GetPointRunTerrain(), Vec4(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(terrain->listCodeTerrain, "A0;A1;A2;A3");
}

TEST_F(TerrainChain, NewSceneIsAnotherNormalSceneAtTheSamePosition) {
  BuildThreeScenes();
  Modules::indexRunTerrain = 3;
  terrain->ResetTerrain();
  EXPECT_EQ(terrain->runCodeTerrain, 1);  // 3, 4, 5, 0 placed
  terrain->SetNewScene(-1);
  EXPECT_EQ(terrain->indexScenesNow, 1);
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"M1", "M2", "M3", "M4"}));
  EXPECT_EQ(ChainZ()[0], 0.0f);
  EXPECT_FALSE(PoolObject(0, 3).gameObject().activeSelf());
  terrain->SetNewScene(-1);
  EXPECT_EQ(terrain->indexScenesNow, 0);
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"N5", "N0", "N1", "N2"}));  // and on at index 5
}

TEST_F(TerrainChain, GameOverDriftsTheTrackBackOnce) {
  BuildThreeScenes();
  terrain->ResetTerrain();
  Modules::statusGame = StatusGame::over;
  int frames = 0;
  while (!Modules::runGameOverEffect && frames < 100) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 13);  // 0.25 per frame until past 3.0
  EXPECT_FLOAT_EQ(ChainZ()[0], 3.25f);
  Frames(5);
  EXPECT_FLOAT_EQ(ChainZ()[0], 3.25f);
}

TEST_F(TerrainChain, MarkerCountsDownToTheBestAndHidesWhenPassed) {
  BuildThreeScenes();
  GameObject& panel = engine.CreateObject("PanelHighScoreNow");
  GameObject& text = engine.CreateObject("TextHighScore");
  text.AddComponent<ui::Text>();
  Modules::panelHighScoreNow = &panel;
  Modules::textHighScore = &text;
  Modules::totalScoreNow = 20.0f;
  terrain->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 10.0f;
  Frames(50);  // 7.5 points
  EXPECT_EQ(text.GetComponent<ui::Text>()->text(), "12");
  EXPECT_TRUE(panel.activeSelf());
  Frames(100);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(TerrainChain, StandsStillWhileTheBonusPanelCoversTheScreen) {
  BuildThreeScenes();
  terrain->ResetTerrain();
  GameObject& panel = engine.CreateObject("PanelBGEffectBonus");
  Modules::panelBGEffectBonus = &panel;
  Modules::statusGame = StatusGame::bonusEffect;
  Frames(10);
  EXPECT_EQ(ChainZ()[0], 0.0f);
  Modules::runAffterDownBonus = true;
  Frames(10);
  EXPECT_LT(ChainZ()[0], 0.0f);
}

}  // namespace
}  // namespace qm::test
