// Every ramp of the shipped tracks, driven in the real physics: the runner stands in the ramp's
// lane, the segment comes toward it at the start speed and at the top speed, and the runner must
// run up onto the roof it leads to and along it without a crash, staying on the track line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/Assets.h"
#include "content/runner/RunnerTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/world/TerrainInformation.h"

namespace qm::content::tracks {
namespace {

struct Drive {
  bool crashed = false;
  float highest = 0.0f;
  float farthestZ = 0.0f;  // the largest |z| the runner was carried
  std::string crashInto;
};

class RampRoutes : public ::testing::TestWithParam<float> {
 protected:
  RampRoutes() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    Modules::gameGuide = "NO";
    PhysicsWorld::Of(engine).gravity = {0.0f, -9.81f, 0.0f};
    EventLog::SetEnabled(true);
    EventLog::SetSink([this](const std::string& line) {
      if (line.find("\"event\":\"crash\"") != std::string::npos) crashed_ = true;
      if (line.find("\"outcome\":\"crash\"") != std::string::npos) crashLine_ = line;
    });
  }
  ~RampRoutes() override {
    EventLog::SetSink(nullptr);
    EventLog::SetEnabled(false);
    Modules::ResetToDefaults();
  }

  // The segment's near end starts a few metres ahead of the runner in the ramp's lane; it moves
  // until the far end of what the ramp leads to has passed the runner.
  Drive Run(const SegmentLayout& seg, const ContentSpec& ramp, float roofEnd) {
    crashed_ = false;
    crashLine_.clear();
    // The track the runner stands on until the segment arrives (the chain's previous segment).
    GameObject& before = engine.CreateObject("Before");
    before.SetLayer(Layers::kTerrain);
    before.transform().SetPosition({0.0f, -0.5f, -10.0f});
    before.AddComponent<BoxCollider>(Vec3(kTrackWidth, 1.0f, 26.0f));
    GameObject& segment = BuildSegment(engine, seg, nullptr);
    const float start = 3.0f;
    segment.transform().SetPosition({0.0f, 0.0f, start + 0.5f * seg.length});
    GameObject& runner = BuildRunner(engine, 0);
    auto* hero = runner.GetComponent<HeroController>();
    Modules::mainCharacter = &runner;
    const float x = ramp.x;
    runner.transform().SetPosition({x, 0.05f, 0.0f});
    Modules::statusGame = StatusGame::play;
    if (auto* info = segment.GetComponent<TerrainInformation>()) {
      info->GetStart();
      info->Restart(false);  // as the chain places it: every obstacle drawn and started
    }
    engine.Frame(1.0 / 60.0);
    hero->ReStart();
    hero->numberLaneOld = hero->numberLaneNew = ramp.lane;
    hero->transform().SetPosition({x, 0.05f, 0.0f});
    hero->oldPointBefore = hero->transform().position();
    Modules::distanceEnemy = 2;
    const float speed = Tuning().numEditSpeed * GetParam();
    const float travel = start + roofEnd + 2.0f;
    Drive d;
    const double dt = 1.0 / 60.0;
    for (float moved = 0.0f; moved < travel && !crashed_; moved += speed * static_cast<float>(dt)) {
      segment.transform().SetPosition(segment.transform().position() -
                                      Vec3(0.0f, 0.0f, speed * static_cast<float>(dt)));
      engine.Frame(dt);
      d.highest = std::max(d.highest, runner.transform().position().y);
      d.farthestZ = std::max(d.farthestZ, std::abs(runner.transform().position().z));
    }
    d.crashed = crashed_;
    d.crashInto = crashLine_;
    engine.DestroyImmediate(runner);
    engine.DestroyImmediate(segment);
    engine.DestroyImmediate(before);
    Modules::statusGame = StatusGame::menu;
    return d;
  }

  Engine engine;
  bool crashed_ = false;
  std::string crashLine_;
};

// The roof a ramp leads to: the parked train in its lane that starts where the ramp ends.
const ContentSpec* RoofOf(const SegmentLayout& seg, const ContentSpec& ramp) {
  for (const ContentSpec& c : seg.contents)
    if (c.kind == ContentKind::Train && c.form == "parked" && c.x == ramp.x && std::abs(c.nearZ() - ramp.farZ()) < 1.0f)
      return &c;
  return nullptr;
}

TEST_P(RampRoutes, EveryShippedRampLeadsOntoItsRoofInTheRealPhysics) {
  const TrackLibrary library = LoadTrackFolder(AssetsDir() / "tracks", Tuning().chainLength);
  int ramps = 0;
  for (const SegmentLayout& seg : library.segments) {
    for (const ContentSpec& c : seg.contents) {
      if (c.kind != ContentKind::Ramp || c.instead) continue;
      const ContentSpec* roof = RoofOf(seg, c);
      SCOPED_TRACE(seg.pos.Where() + " segment " + seg.code + " ramp at z " + std::to_string(c.z));
      ASSERT_NE(roof, nullptr) << "a ramp that leads onto no parked train";
      ++ramps;
      const Drive d = Run(seg, c, roof->farZ());
      EXPECT_FALSE(d.crashed) << d.crashInto;
      EXPECT_GT(d.highest, 4.5f) << "never reached the roof";
      EXPECT_LT(d.farthestZ, 0.01f) << "carried along the track";
    }
  }
  EXPECT_GE(ramps, 3);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RampRoutes, ::testing::Values(0.78f, 1.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return info.param < 1.0f ? std::string("StartSpeed") : std::string("TopSpeed");
                         });

}  // namespace
}  // namespace qm::content::tracks
