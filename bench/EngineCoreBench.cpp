// The engine's own bookkeeping, without physics or drawing: destroying many objects at once, a
// frame over many started components, and delayed calls and routines firing among many waiting.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace {

using namespace qm;

struct Idle : ComponentOf<Idle> {
  int updates = 0;
  void Update() override { ++updates; }
  void Later() { ++updates; }
  QM_DELAYED_CALL(Idle, Later);
};

Routine EveryFrame() {
  for (;;) co_await NextFrame();
}

// N root objects, or N children of one parent, each with a component, destroyed in one frame.
void DestroyMany(benchmark::State& state, bool underOneParent) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    GameObject* parent = underOneParent ? &engine->CreateObject("Parent") : nullptr;
    std::vector<GameObject*> objects;
    objects.reserve(count);
    for (int i = 0; i < count; ++i) {
      GameObject& g = engine->CreateObject("Item", parent);
      g.AddComponent<Idle>();
      objects.push_back(&g);
    }
    engine->Frame(0.02);
    state.ResumeTiming();
    for (GameObject* g : objects) engine->Destroy(*g);
    engine->Frame(0.02);
    benchmark::DoNotOptimize(engine->objectCount());
    state.PauseTiming();
    engine.reset();  // the rest of the teardown is not what is measured
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_DestroyRoots(benchmark::State& state) { DestroyMany(state, false); }
void BM_DestroyChildrenOfOneParent(benchmark::State& state) { DestroyMany(state, true); }
BENCHMARK(BM_DestroyRoots)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyChildrenOfOneParent)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

// A steady frame (one physics step) over N started components, a tenth of them hidden: the walks
// a frame makes over the component list.
void BM_FrameOverStartedComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  for (int i = 0; i < count; ++i) {
    GameObject& g = engine.CreateObject("Item");
    g.AddComponent<Idle>();
    if (i % 10 == 0) g.SetActive(false);
  }
  engine.Frame(0.02);
  for (auto _ : state) engine.Frame(0.02);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOverStartedComponents)->Arg(1000)->Arg(10000);

// One delayed call fires per frame while N others wait, and one routine steps among N.
void BM_DelayedCallFiresAmongMany(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  Idle& idle = engine.CreateObject("Item").AddComponent<Idle>();
  for (int i = 0; i < count; ++i) idle.Invoke(Idle::kLater, 1e6f + static_cast<float>(i));
  for (auto _ : state) {
    idle.Invoke(Idle::kLater, 0.0f);
    engine.Frame(0.02);
  }
}
BENCHMARK(BM_DelayedCallFiresAmongMany)->Arg(100)->Arg(10000);

void BM_RoutinesStepEveryFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  Idle& idle = engine.CreateObject("Item").AddComponent<Idle>();
  for (int i = 0; i < count; ++i) idle.StartCoroutine(EveryFrame());
  for (auto _ : state) engine.Frame(0.02);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutinesStepEveryFrame)->Arg(100)->Arg(10000);

}  // namespace
