/*
 * Checks how segment objects are built into a pool and how a segment's contents are gathered and
 * put back on a restart. Segments are defined first, then the pool is built from scene lists of
 * their codes, and an instance is picked by scene and place in that list. Tests disturb the
 * contents and compare them with the recorded origins after Restart. Restart(false) does the work
 * within the call, while Restart(true) spreads it over the following frames.
 */
#include "TrackFixture.h"

namespace qm::test {
namespace {

class SegmentPool : public TrackFixture {};

TEST_F(SegmentPool, BuildsOneObjectPerPhysicsStepAndReportsItsShare) {
  DefineSegment({"A"});
  DefineSegment({"B"});
  GameObject& p = engine.CreateObject("PoolTerrains");
  auto& b = p.AddComponent<CreatePoolTerrains>();
  b.listTypeTerrain = {{"A", "Seg-A"}, {"B", "Seg-B"}};
  b.listSceneTerrain = {ListCodeTerrain({"A", "B"}), ListCodeTerrain({"B", "A", "A"})};
  b.CallStart();
  // Counts entries across both scene lists, 2 + 3, not distinct codes.
  EXPECT_EQ(b.totalObject, 5);
  EXPECT_EQ(b.GetPercent(), 0.0f);
  std::vector<float> shares;
  for (int i = 0; i < 5; ++i) {
    // Read before the frame runs: the first scene's two objects are done after two frames, so its
    // list is there from i = 2.
    EXPECT_EQ(b.listUseTerrain.size(), i < 2 ? 0u : 1u) << "step " << i;
    engine.Frame(0.02);
    shares.push_back(b.GetPercent());
  }
  EXPECT_EQ(shares, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
  // The last scene's list is appended on the step that builds its last object.
  ASSERT_EQ(b.listUseTerrain.size(), 2u);
  EXPECT_EQ(b.listUseTerrain[1].listTerrain.size(), 3u);
  engine.Frame(0.02);
  EXPECT_EQ(p.childCount(), 5u);  // nothing more is built once complete
  for (size_t i = 0; i < p.childCount(); ++i) EXPECT_FALSE(p.GetChild(i)->activeSelf());
}

TEST_F(SegmentPool, TwoScenesListingOneCodeGetTwoObjects) {
  DefineSegment({"A"});
  DefineSegment({"B"});
  BuildPool({{"A", "B"}, {"B", "A"}}, {0, 1});
  TerrainInformation& a0 = PoolObject(0, 0);
  TerrainInformation& a1 = PoolObject(1, 1);
  EXPECT_EQ(a0.codeTerrain, "A");
  EXPECT_EQ(a1.codeTerrain, "A");
  EXPECT_NE(&a0, &a1);
  EXPECT_NE(&a0.gameObject(), &a1.gameObject());
}

TEST_F(SegmentPool, GatheringFollowsContainerOrder) {
  DefineSegment({"A", 20.0f, {}, 0, true, /*barriers*/ 2, /*alternatives*/ 3, /*coins*/ 4});
  BuildPool({{"A", "A", "A", "A"}});
  TerrainInformation& t = PoolObject(0, 0);
  ASSERT_EQ(t.listDisplays.size(), 6u);  // 2 barriers, then the 4 coins of the group
  EXPECT_EQ(t.listDisplays[0]->name(), "Barrier0");
  EXPECT_EQ(t.listDisplays[2]->name(), "Coin0");
  ASSERT_EQ(t.listInsteads.size(), 3u);
  // Entries 0 and 1 are barriers, so index 3 is the second coin.
  EXPECT_EQ(t.listOriginPointDisplays[3], Vec3(0.0f, 1.0f, 2.0f));
  EXPECT_EQ(t.listOriginPointInsteads[2], Vec3(5.0f, 0.0f, 2.0f));
}

TEST_F(SegmentPool, RestartAtOncePutsContentsBackAndHidesAlternatives) {
  DefineSegment({"A", 20.0f, {}, 0, true, 2, 2, 3});
  BuildPool({{"A", "A", "A", "A"}});
  // In the menu a barrier this near the runner would be refused on start, and startNow below would
  // stay false.
  Modules::statusGame = StatusGame::play;
  TerrainInformation& t = PoolObject(0, 0);
  t.gameObject().SetActive(true);
  t.listDisplays[0]->transform().SetLocalPosition({9, 9, 9});
  t.listDisplays[4]->SetActive(false);  // a coin that was collected
  t.listInsteads[1]->SetActive(true);
  t.Restart(false);
  EXPECT_EQ(t.listDisplays[0]->transform().localPosition(), t.listOriginPointDisplays[0]);
  EXPECT_TRUE(t.listDisplays[4]->activeSelf());
  EXPECT_FALSE(t.listInsteads[1]->activeSelf());
  EXPECT_TRUE(t.listDisplays[0]->GetComponent<BarrierController>()->startNow);
}

TEST_F(SegmentPool, SpreadRestartShowsOldContentsUntilReachedAndStartsOverOnASecondRestart) {
  // 25 alternatives and 40 contents (4 barriers and 36 coins) at 10 steps per frame.
  DefineSegment({"A", 40.0f, {}, 0, true, 4, 25, 36});
  BuildPool({{"A", "A", "A", "A"}});
  Modules::statusGame = StatusGame::play;
  TerrainInformation& t = PoolObject(0, 0);
  t.gameObject().SetActive(true);
  for (auto& o : t.listInsteads) o->SetActive(true);
  // Index 39 is the last of the 40 contents, moved away to show when the restart reaches it.
  t.listDisplays[39]->transform().SetLocalPosition({7, 7, 7});

  t.Restart(true);
  EXPECT_TRUE(t.startReset);
  EXPECT_TRUE(t.listInsteads[0]->activeSelf()) << "nothing changes before the next frame";
  engine.Frame(0.02);
  EXPECT_FALSE(t.listInsteads[9]->activeSelf());
  EXPECT_TRUE(t.listInsteads[10]->activeSelf());
  engine.Frame(0.02);
  EXPECT_EQ(t.runReset, 20);

  // A second restart before the first finished begins again with the alternatives.
  t.listInsteads[0]->SetActive(true);
  t.Restart(true);
  EXPECT_EQ(t.runReset, 0);
  EXPECT_EQ(t.typeReset, 0);
  engine.Frame(0.02);
  EXPECT_FALSE(t.listInsteads[0]->activeSelf());

  // Starts at 1 for the frame already run since the second restart.
  int frames = 1;
  while (t.startReset && frames < 20) {
    EXPECT_EQ(t.listDisplays[39]->transform().localPosition(), Vec3(7, 7, 7)) << "the last content is reached last";
    engine.Frame(0.02);
    ++frames;
  }
  // That makes 67 steps. Six frames cover 60 of them, which is 34 contents, so the last one falls
  // in the seventh.
  EXPECT_EQ(frames, 7);  // 25 + 1 switching step + 40 + 1 finishing step, 10 per frame
  EXPECT_EQ(t.listDisplays[39]->transform().localPosition(), t.listOriginPointDisplays[39]);
}

TEST_F(SegmentPool, TwoSidedDecorationFollowsTheEffectsLevelOnEveryPlacement) {
  DefineSegment({"A", 20.0f, {}, 0, true, 0, 0, 0, /*twoSide*/ true});
  BuildPool({{"A", "A", "A", "A"}});
  TerrainInformation& t = PoolObject(0, 0);
  for (int level : {0, 2, 1, 2}) {
    Modules::reducedEffect = level;
    // Set to the opposite of the expected result, so a restart that left it alone would fail.
    t.objectTwoSide->SetActive(level == 2);  // whatever it was before
    t.Restart(level % 2 == 0);
    // Read without a frame in between: the decoration is switched at once even when the rest is
    // spread out.
    EXPECT_EQ(t.objectTwoSide->activeSelf(), level != 2) << "level " << level;
  }
}

}  // namespace
}  // namespace qm::test
