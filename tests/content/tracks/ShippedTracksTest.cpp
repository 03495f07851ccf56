/*
 * Loads the track files the game ships and checks them as data, as built segments and as a running
 * chain. The library tests need no engine: they look at scene counts, obstacle kinds and rising
 * difficulty. The fixture loads the library for each of its tests, builds segments to check layers
 * and colliders, and fills the segment pool before a terrain controller runs the normal scenes.
 * The static Modules state is shared, so it is reset before and after each fixture test.
 */
#include <gtest/gtest.h>

#include "content/Assets.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackFormat.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/core/Modules.h"
#include "game/world/BarrierController.h"
#include "game/world/BarrierInformation.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace qm::content::tracks {
namespace {

// A load error becomes a test failure with the loader's message, and the caller gets an empty
// library instead of an exception. Loops over scenes or segments then do nothing, so the recorded
// failure is what marks the test.
TrackLibrary LoadShipped() {
  try {
    return LoadTrackFolder(AssetsDir() / "tracks", Tuning().chainLength);
  } catch (const TrackError& e) {
    ADD_FAILURE() << e.what();
    return {};
  }
}

// Every file the game ships loads, and together they form what the game expects.
TEST(ShippedTracks, LoadAndValidate) {
  const TrackLibrary lib = LoadShipped();
  ASSERT_GE(lib.NormalScenes().size(), 3u);
  EXPECT_GE(lib.BonusScenes().size(), 1u);
  for (int i : lib.NormalScenes()) EXPECT_GE(lib.scenes[i].codes.size(), 12u) << lib.scenes[i].name;
  // Every obstacle kind the runner's rules know appears somewhere.
  auto has = [&](ContentKind kind, const char* form) {
    // A null form accepts any form of the kind, as the ramp, wall and tunnel checks below use it.
    for (const SegmentLayout& s : lib.segments)
      for (const ContentSpec& c : s.contents)
        if (c.kind == kind && (!form || c.form == form)) return true;
    return false;
  };
  EXPECT_TRUE(has(ContentKind::Barrier, "jump"));
  EXPECT_TRUE(has(ContentKind::Barrier, "roll"));
  EXPECT_TRUE(has(ContentKind::Train, "parked"));
  EXPECT_TRUE(has(ContentKind::Train, "oncoming"));
  EXPECT_TRUE(has(ContentKind::Ramp, nullptr));
  EXPECT_TRUE(has(ContentKind::Wall, nullptr));
  EXPECT_TRUE(has(ContentKind::Slow, nullptr));
  EXPECT_TRUE(has(ContentKind::Platform, nullptr));
  EXPECT_TRUE(has(ContentKind::Tunnel, nullptr));
}

// Difficulty rises along each normal scene: its second half holds more solid obstacles than its
// first.
TEST(ShippedTracks, DifficultyRisesAlongEachScene) {
  const TrackLibrary lib = LoadShipped();
  for (int i : lib.NormalScenes()) {
    const SceneSpec& scene = lib.scenes[i];
    // Only the first twelve codes count: positions 0 to 5 are early, 6 to 11 late. A train weighs
    // 2 and any other obstacle 1, so two trains and a barrier score 5.
    const size_t half = 6;
    int early = 0, late = 0;
    for (size_t k = 0; k < 12 && k < scene.codes.size(); ++k)
      for (const ContentSpec& c : lib.FindSegment(scene.codes[k])->contents)
        if (IsObstacle(c.kind)) (k < half ? early : late) += c.kind == ContentKind::Train ? 2 : 1;
    EXPECT_GT(late, early) << scene.name;
  }
}

class ShippedTrackRun : public ::testing::Test {
 protected:
  Engine engine;
  // Loaded while the fixture is constructed, before SetUp makes the engine current and resets
  // Modules.
  TrackLibrary lib = LoadShipped();
  void SetUp() override {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    Modules::gameGuide = "NO";
  }
  void TearDown() override { Modules::ResetToDefaults(); }
};

TEST_F(ShippedTrackRun, SegmentsBuildWithTheirColliders) {
  for (const SegmentLayout& seg : lib.segments) {
    GameObject& root = BuildSegment(engine, seg, nullptr);
    auto* info = root.GetComponent<TerrainInformation>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->codeTerrain, seg.code);
    GameObject* ground = root.FindChild("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->layer(), Layers::kTerrain);
    EXPECT_EQ(ground->GetComponent<BarrierInformation>(), nullptr);
    for (BarrierController* b : root.GetComponentsInChildren<BarrierController>(true)) {
      GameObject& o = b->gameObject();
      EXPECT_EQ(o.layer(), Layers::kBarrier) << seg.code << " " << o.name();
      EXPECT_NE(o.GetComponent<BarrierInformation>(), nullptr);
      EXPECT_NE(o.GetComponent<BoxCollider>(), nullptr);
      EXPECT_GT(b->lengthBarrier, 0.0f);
    }
    engine.DestroyImmediate(root);
  }
}

// The pool of every shipped scene, built as at start-up, then every normal scene run for a while
// with the recommended tuning: the chain stays whole and moves at 20 m/s at the start speed.
TEST_F(ShippedTrackRun, EveryNormalSceneRuns) {
  RegisterTrackTemplates(engine, lib);
  GameObject& pool = engine.CreateObject("PoolTerrains");
  AddTerrainPool(pool, lib);
  auto* builder = pool.GetComponent<CreatePoolTerrains>();
  Modules::poolTerrains = &pool;
  builder->CallStart();
  int steps = 0;
  // The cap of 1000 ends the loop if the pool never reports completion.
  while (builder->GetPercent() < 1.0f && steps < 1000) {
    engine.Frame(0.02);
    ++steps;
  }
  int codes = 0;
  for (const SceneSpec& s : lib.scenes) codes += static_cast<int>(s.codes.size());
  // One frame builds one listed code, so a code listed twice costs two frames.
  EXPECT_EQ(steps, codes);
  GameObject& camera = engine.CreateObject("Main Camera");
  TerrainController& terrain = AddTerrainController(camera, lib);
  engine.Frame(0.02);
  for (int scene : lib.NormalScenes()) {
    // The scene index and speed are set before ResetTerrain, and play starts only after it.
    Modules::indexTypeTerrain = scene;
    Modules::statusGame = StatusGame::menu;
    Modules::speedGame = 0.78f;
    terrain.ResetTerrain();
    Modules::statusGame = StatusGame::play;
    const float z0 = terrain.listShowTerrain[0]->transform().position().z;
    engine.Frame(0.02);
    EXPECT_NEAR(z0 - terrain.listShowTerrain[0]->transform().position().z, 20.0f * 0.02f, 0.01f);
    // 50 frames of 0.02 s make a second, so this is 60 s of play.
    for (int f = 0; f < 50 * 60; ++f) {
      engine.Frame(0.02);
      ASSERT_EQ(terrain.listShowTerrain.size(), 4u) << lib.scenes[scene].name;
    }
    EXPECT_EQ(terrain.indexScenesNow, scene);
  }
}

}  // namespace
}  // namespace qm::content::tracks
