// Frames of a run in the game's main scene (track, runner, chaser, city, sky, interface) drawn by
// the GL renderer offscreen, at the phone's 480 x 800, 1280 x 720 and 1920 x 1080, at render
// scale 1, at a fixed 0.5 and with the automatic render scale (scale% 0). The bot plays: it starts the run the way a
// player starts it and steers the runner through lanes, jumps and rolls. Each frame ends with glFinish, so its time is
// the whole picture's. Reported: mean (Google Benchmark's time), p50_ms, p99_ms, fps and the render scale the frames
// ended at.
//
// Measure on two cores as the architecture page's figures are:
//   taskset -c 0,1 build/release/bench/bench_run_frame
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/host/BotPlayer.h"
#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebClient.h"
#include "engine/render/AutoRenderScale.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

void BM_RunFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  // Render scale in percent; 0: automatic.
  const bool automatic = state.range(2) == 0;
  const float fixedScale = static_cast<float>(state.range(2)) / 100.0f;
  TempFolder data;
  qm::PlatformOptions po;
  po.dataDir = data.path;
  po.headless = true;
  po.deviceId = "0123456789abcdef0123456789abcdef";
  po.now = "2026-01-01 12:00:00";
  std::unique_ptr<qm::Platform> platform = qm::Platform::Open(po);
  std::string error;
  auto window = qm::Window::Open(qm::WindowOptions::Offscreen(width, height), &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    qm::Engine engine;
    engine.AddSystem(std::make_unique<qm::WebClient>());
    auto& input = engine.AddSystem(
        std::make_unique<qm::Input>(engine, qm::Vec2{static_cast<float>(width), static_cast<float>(height)}));
    auto& renderer = engine.AddSystem(std::make_unique<qm::GlRenderer>(engine, *window));
    renderer.presentFrames = false;
    qm::ui::UiSystem::Of(engine).SetTarget(&renderer.canvas());
    engine.AddSystem(std::make_unique<qm::AudioSystem>(qm::AudioOutput::None));
    qm::content::RegisterContent(engine);
    engine.LoadSceneNow(qm::content::kStartScene);
    qm::app::BotPlayer player;
    player.SetEnabled(true);
    auto frame = [&] {
      player.BeforeFrame(engine, input);
      engine.Frame(kFrame);
      glFinish();
    };
    for (int i = 0; i < 1200 && engine.activeScene() != qm::content::kMainScene; ++i) frame();
    if (engine.activeScene() != qm::content::kMainScene) {
      state.SkipWithError("the main scene did not load");
      return;
    }
    qm::AutoRenderScale autoScale(0.5f, 1.0f);
    if (!automatic) renderer.SetRenderScale(fixedScale);
    auto timedFrame = [&] {
      const auto start = std::chrono::steady_clock::now();
      frame();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (automatic) renderer.SetRenderScale(autoScale.Update(seconds));
      return seconds;
    };
    // Into the run, past the camera's swing; the automatic scale settles meanwhile.
    for (int i = 0; i < 240; ++i) timedFrame();
    std::vector<double> times;
    for (auto _ : state) {
      const double seconds = timedFrame();
      state.SetIterationTime(seconds);
      times.push_back(seconds);
    }
    state.counters["p50_ms"] = Percentile(times, 0.50) * 1000.0;
    state.counters["p99_ms"] = Percentile(times, 0.99) * 1000.0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(times.size()), benchmark::Counter::kIsRate);
    state.counters["scale"] = renderer.renderScale();
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.SetLabel(renderer.glRendererName());
  }
}

BENCHMARK(BM_RunFrame)
    ->ArgNames({"w", "h", "scale%"})
    ->Args({480, 800, 100})
    ->Args({1280, 720, 100})
    ->Args({1920, 1080, 100})
    ->Args({1920, 1080, 50})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(600);

}  // namespace
