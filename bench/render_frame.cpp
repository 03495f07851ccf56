// One frame of the render demo scene (four track segments of 60 boxes, a figure, a tram, sky,
// fog, bend and particles) at 1280 x 720, offscreen, with the GL driver finishing each frame.
// Run it from a Release build: the frame rate and draw calls per frame go to the architecture page.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "tests/demo/DemoScene.h"

namespace {

void BM_RenderDemoFrame(benchmark::State& state) {
  qm::WindowOptions options;
  options.offscreen = true;
  options.width = static_cast<int>(state.range(0));
  options.height = static_cast<int>(state.range(1));
  std::string error;
  auto window = qm::Window::Open(options, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    qm::Engine engine;
    auto& renderer = engine.AddSystem(std::make_unique<qm::GlRenderer>(engine, *window));
    renderer.presentFrames = false;
    qm::demo::AddDemoScene(engine);
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);  // warm up: shader variants, buffers
    glFinish();
    for (auto _ : state) {
      engine.Frame(1.0 / 60);
      glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.SetLabel(renderer.glRendererName());
  }
}

BENCHMARK(BM_RenderDemoFrame)->Args({1280, 720})->Args({480, 800})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
