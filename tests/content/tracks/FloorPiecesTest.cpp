// The bonus road's floor pieces as the track builder makes them: a touch by the runner makes the
// piece dip and bounce back, then drop away as a trap; placed again, the segment is whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Modules.h"
#include "game/world/BonusRoadDown.h"
#include "game/world/TerrainInformation.h"

namespace qm::content::tracks {
namespace {

constexpr double kDt = 0.01;

class FloorPieces : public ::testing::Test {
 protected:
  FloorPieces() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    EventLog::SetEnabled(true);
    EventLog::SetSink([this](const std::string& line) {
      if (line.find("\"event\":\"floor_drop\"") != std::string::npos) ++drops;
    });
    ParseTrackText(library, R"(scene road bonus
sequence F1
segment F1
  length 40
  floor lane=0 z=10..20
  floor lane=0 z=30..40 chance=0
  floor lane=1 z=0..40
)",
                   "road.track");
    RegisterTrackTemplates(engine, library);
    segment = &BuildSegment(engine, library.segments[0], nullptr);
    info = segment->GetComponent<TerrainInformation>();
    info->GetStart();
    engine.Frame(kDt);
  }
  ~FloorPieces() override {
    EventLog::SetSink(nullptr);
    EventLog::SetEnabled(false);
    Modules::ResetToDefaults();
  }

  std::vector<GameObject*> Pieces() const {
    std::vector<GameObject*> out;
    for (Transform* t : segment->FindChild("Floors")->transform().children()) out.push_back(&t->gameObject());
    return out;
  }
  // A body on the runner's layer dropped onto the road at x, 10 m along the middle of the piece.
  Rigidbody& DropRunnerAt(float x, float z) {
    GameObject& runner = engine.CreateObject("Runner");
    runner.SetLayer(Layers::kHero);
    runner.transform().SetPosition({x, 0.55f, z});
    runner.AddComponent<BoxCollider>(Vec3(0.9f, 1.0f, 0.9f));
    return runner.AddComponent<Rigidbody>();
  }
  static float Top(const GameObject& piece) { return piece.transform().position().y + 0.5f; }

  Engine engine;
  TrackLibrary library;
  GameObject* segment = nullptr;
  TerrainInformation* info = nullptr;
  int drops = 0;
};

TEST_F(FloorPieces, TheRoadIsSolidBetweenThePiecesInEveryLane) {
  const std::vector<GameObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  auto& physics = PhysicsWorld::Of(engine);
  // Along each lane, a ray down meets road everywhere, and a floor piece exactly where one is laid.
  for (int lane = -1; lane <= 1; ++lane) {
    for (float along = 0.5f; along < 40.0f; along += 1.0f) {
      RaycastHit hit;
      ASSERT_TRUE(physics.Raycast({5.0f * lane, 5.0f, along - 20.0f}, {0, -1, 0}, hit)) << lane << " " << along;
      EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
      const bool piece = hit.gameObject->GetComponent<BonusRoadDown>() != nullptr;
      const bool laid = (lane == 0 && ((along > 10 && along < 20) || along > 30)) || lane == 1;
      EXPECT_EQ(piece, laid) << lane << " " << along;
      EXPECT_EQ(hit.gameObject->layer(), Layers::kTerrain);
    }
  }
}

TEST_F(FloorPieces, ATouchedPieceDipsBouncesThenDropsAndIsWholeWhenItsSegmentIsPlacedAgain) {
  GameObject& piece = *Pieces()[0];
  auto& trap = *piece.GetComponent<BonusRoadDown>();
  const float top = Top(piece);
  GameObject& runner = DropRunnerAt(0.0f, -5.0f).gameObject();  // 15 m along: the middle of the first piece
  // Sink 0.2 s at 16, rise 0.4 s at 8, a pause of 0.1..0.5 s, then the trap for 2 s at 70.
  double t = 0.0, trapAt = -1.0, trapEnd = -1.0, dustGone = -1.0;
  float lowestBeforeTrap = top;
  Ref<GameObject> dust;
  for (; t < 5.0; t += kDt) {
    engine.Frame(kDt);
    if (trap.GetStatusTrap() && trapAt < 0.0) {
      trapAt = t;
      dust = engine.Find("FloorDust");  // the grit thrown up where it gave way
      ASSERT_TRUE(dust);
      EXPECT_NEAR(dust->transform().position().z, piece.transform().position().z, 1e-3f);
    }
    if (trapAt >= 0.0 && !dust && dustGone < 0.0) dustGone = t;
    if (!trap.GetStatusTrap() && trapAt >= 0.0 && trapEnd < 0.0) trapEnd = t;
    if (trapAt < 0.0) lowestBeforeTrap = std::min(lowestBeforeTrap, Top(piece));
  }
  EXPECT_TRUE(trap.statusRun);
  EXPECT_NEAR(top - lowestBeforeTrap, 3.2f, 0.2f);
  ASSERT_GT(trapAt, 0.0);
  EXPECT_GE(trapAt, 0.6 + 0.1 - 0.03);
  EXPECT_LE(trapAt, 0.6 + 0.5 + 0.05);
  EXPECT_NEAR(trapEnd - trapAt, 2.0, 0.05);
  EXPECT_NEAR(dustGone - trapAt, 0.3 + 0.9, 0.05);  // its burst and the longest life of its grit
  EXPECT_NEAR(Top(piece), top - 140.0f, 2.0f);      // the bounce came back; the trap stays where it ended
  EXPECT_EQ(drops, 1);
  EXPECT_LT(runner.transform().position().y, -5.0f);  // the runner fell through

  // The segment placed again: the piece is back at the road's height and waits for a new touch.
  engine.Destroy(runner);
  segment->SetActive(false);
  engine.Frame(kDt);
  segment->SetActive(true);
  info->Restart(false);
  EXPECT_FLOAT_EQ(Top(piece), top);
  EXPECT_FALSE(trap.statusRun);
  EXPECT_FALSE(trap.GetStatusTrap());
  DropRunnerAt(0.0f, -5.0f);
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_TRUE(trap.statusRun);
}

TEST_F(FloorPieces, OnlyTheRunnerStartsAPieceAndAPieceWithoutChanceNeverMoves) {
  const std::vector<GameObject*> pieces = Pieces();
  GameObject& never = *pieces[1];  // chance=0
  const float top = Top(never);
  DropRunnerAt(0.0f, 15.0f);  // 35 m along: the second piece
  GameObject& crate = engine.CreateObject("Crate");
  crate.transform().SetPosition({5.0f, 0.55f, 0.0f});  // on the lane 1 piece, not the runner
  crate.AddComponent<BoxCollider>(Vec3(1.0f));
  crate.AddComponent<Rigidbody>();
  for (int i = 0; i < 200; ++i) engine.Frame(kDt);
  EXPECT_FALSE(never.GetComponent<BonusRoadDown>()->statusRun);
  EXPECT_FLOAT_EQ(Top(never), top);
  EXPECT_FALSE(pieces[2]->GetComponent<BonusRoadDown>()->statusRun);
  EXPECT_EQ(drops, 0);
}

TEST_F(FloorPieces, HidingAPieceMidwayStopsItAndCancelsItsTrap) {
  GameObject& piece = *Pieces()[0];
  auto& trap = *piece.GetComponent<BonusRoadDown>();
  DropRunnerAt(0.0f, -5.0f);
  for (int i = 0; i < 80 && !trap.IsInvoking(BonusRoadDown::kStartTrap); ++i) engine.Frame(kDt);
  ASSERT_TRUE(trap.IsInvoking(BonusRoadDown::kStartTrap));
  segment->SetActive(false);
  segment->SetActive(true);
  EXPECT_FALSE(trap.IsInvoking(BonusRoadDown::kStartTrap));
  EXPECT_FALSE(trap.statusRun);
  EXPECT_FALSE(trap.startRunStart || trap.startRunEnd || trap.startRunTrap);
}

}  // namespace
}  // namespace qm::content::tracks
