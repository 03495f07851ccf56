// One frame of the moving track: four shown segments of the shipped scenes with their obstacles,
// moved, recycled and restored as in a run at the start speed, with the physics world keeping
// their colliders in step (no runner: the cost of the track alone).
#include <benchmark/benchmark.h>

#include "content/Assets.h"
#include "content/tracks/TrackBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Modules.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace {

using namespace qm;

struct Track {
  Engine engine;
  content::tracks::TrackLibrary library;
  TerrainController* terrain = nullptr;

  Track() {
    engine.MakeCurrent();
    // The colliders of the ground and the obstacles follow the moving segments every step.
    PhysicsWorld::Of(engine);
    Modules::ResetToDefaults();
    Modules::gameGuide = "NO";
    library = content::tracks::LoadTrackFolder(content::AssetsDir() / "tracks", content::tracks::Tuning().chainLength);
    content::tracks::RegisterTrackTemplates(engine, library);
    GameObject& pool = engine.CreateObject("PoolTerrains");
    content::tracks::AddTerrainPool(pool, library);
    auto* builder = pool.GetComponent<CreatePoolTerrains>();
    Modules::poolTerrains = &pool;
    builder->CallStart();
    while (builder->GetPercent() < 1.0f) engine.Frame(0.02);
    GameObject& camera = engine.CreateObject("Main Camera");
    terrain = &content::tracks::AddTerrainController(camera, library);
    engine.Frame(0.02);
    terrain->ResetTerrain();
    Modules::statusGame = StatusGame::play;
  }
};

void BM_TrackChainFrame(benchmark::State& state) {
  Track track;
  long long recycled = 0;
  const TerrainInformation* first = track.terrain->listShowTerrain[0].get();
  for (auto _ : state) {
    track.engine.Frame(1.0 / 60.0);
    // Keep the run going at the start speed: a crash-free endless run.
    Modules::speedGame = 0.78f;
    const TerrainInformation* now = track.terrain->listShowTerrain[0].get();
    if (now != first) {
      ++recycled;
      first = now;
    }
  }
  state.counters["recycled"] = static_cast<double>(recycled);
  state.counters["segments"] = static_cast<double>(track.terrain->listShowTerrain.size());
}
BENCHMARK(BM_TrackChainFrame)->MinTime(2.0);

}  // namespace
