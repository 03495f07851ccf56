// One physics step of a lane track: a few hundred boxes (floor tiles and obstacles in the side
// lanes), fifty coin triggers in the middle lane and one dynamic runner standing on the floor.
// The moving case moves the whole track toward the runner every step, as a run does, so every
// collider follows its parent each step.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace qm;

constexpr int kFloorTiles = 100;
constexpr int kObstacles = 200;
constexpr int kCoins = 50;
constexpr float kTileLength = 6.0f;

struct TrackScene {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  GameObject* track = nullptr;
  GameObject* runner = nullptr;

  TrackScene() {
    Random random;
    random.Seed(7);
    track = &engine.CreateObject("Track");
    for (int i = 0; i < kFloorTiles; ++i) {
      GameObject& tile = engine.CreateObject("Tile", track);
      tile.transform().SetLocalPosition({0, -0.5f, kTileLength * static_cast<float>(i)});
      tile.AddComponent<BoxCollider>(Vec3(15, 1, kTileLength));
    }
    for (int i = 0; i < kObstacles; ++i) {
      GameObject& o = engine.CreateObject("Obstacle", track);
      const float lane = (i % 2 == 0) ? -5.0f : 5.0f;
      const float length = random.Range(1.0f, 20.0f);
      const float height = random.Range(1.0f, 6.0f);
      o.transform().SetLocalPosition({lane, 0.5f * height, random.Range(0.0f, kTileLength * kFloorTiles)});
      o.AddComponent<BoxCollider>(Vec3(3, height, length));
    }
    for (int i = 0; i < kCoins; ++i) {
      GameObject& c = engine.CreateObject("Coin", track);
      c.transform().SetLocalPosition({0, 1, 8.0f + 12.0f * static_cast<float>(i)});
      c.AddComponent<SphereCollider>(0.5f).SetTrigger(true);
    }
    runner = &engine.CreateObject("Runner");
    runner->transform().SetPosition({0, 0, 0});
    runner->AddComponent<Rigidbody>();
    GameObject& body = engine.CreateObject("RunnerCollider", runner);
    body.transform().SetLocalPosition({0, 1, 0});
    body.transform().SetLocalScale({1, 2, 1});
    body.AddComponent<BoxCollider>(Vec3(1.0f));
    for (int i = 0; i < 10; ++i) world.Simulate(0.02f);  // settle on the floor
  }
};

void BM_PhysicsStep_StaticTrack(benchmark::State& state) {
  TrackScene scene;
  for (auto _ : state) scene.world.Simulate(0.02f);
  state.counters["colliders"] = static_cast<double>(scene.world.colliderCount());
}
BENCHMARK(BM_PhysicsStep_StaticTrack)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_MovingTrack(benchmark::State& state) {
  TrackScene scene;
  // 20 units a second toward the runner; back and forth so that the track never runs out.
  const float stepMove = 20.0f * 0.02f;
  const int stepsPerLeg = static_cast<int>(kTileLength * (kFloorTiles - 10) / stepMove);
  int step = 0;
  float direction = -1.0f;
  Transform& t = scene.track->transform();
  for (auto _ : state) {
    t.SetLocalPosition(t.localPosition() + Vec3(0, 0, direction * stepMove));
    scene.world.Simulate(0.02f);
    if (++step == stepsPerLeg) {
      step = 0;
      direction = -direction;
    }
  }
  state.counters["colliders"] = static_cast<double>(scene.world.colliderCount());
}
BENCHMARK(BM_PhysicsStep_MovingTrack)->Unit(benchmark::kMicrosecond);

void BM_Raycast_DownOnTrack(benchmark::State& state) {
  TrackScene scene;
  RaycastHit hit;
  for (auto _ : state) benchmark::DoNotOptimize(scene.world.Raycast({0, 3, 0}, {0, -1, 0}, hit));
}
BENCHMARK(BM_Raycast_DownOnTrack)->Unit(benchmark::kMicrosecond);

}  // namespace
