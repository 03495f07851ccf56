// Frames of a run in the game's main scene (track, runner, chaser, city, sky, interface) drawn by
// the GL renderer offscreen, at the phone's 480 x 800, 1280 x 720 and 1920 x 1080, at render
// scale 1, at a fixed 0.5 and with the automatic render scale (scale% 0). The bot plays: it starts the run the way a
// player starts it and steers the runner through lanes, jumps and rolls. Each frame ends with glFinish, so its time is
// the whole picture's. Reported: mean (Google Benchmark's time), p10_ms, p50_ms, p99_ms, fps, the render scale the
// frames ended at and cpu_ms, the CPU time of all the process's threads (the driver's rasterizer threads included) per
// frame, and the draw calls of the last frame and the most of any frame (the label says so when a frame went over the
// budget of 60). On a shared machine the other load moves p50 and p99 most; p10 and cpu_ms move least, so they are the
// figures to compare two builds by (run them back to back, several times).
//
// Measure on two cores as the architecture page's figures are:
//   taskset -c 0,1 build/release/bench/bench_run_frame
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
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
// Draw calls a frame of a run may take (sky, world, figures, effects and the interface).
constexpr int kDrawCallBudget = 60;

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

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// The main scene of the game played by the bot, on an offscreen window of the given size.
class BotRun {
 public:
  BotRun(int width, int height) {
    qm::PlatformOptions po;
    po.dataDir = data_.path;
    po.headless = true;
    po.deviceId = "0123456789abcdef0123456789abcdef";
    po.now = "2026-01-01 12:00:00";
    platform_ = qm::Platform::Open(po);
    window_ = qm::Window::Open(qm::WindowOptions::Offscreen(width, height), &error_);
    if (!window_) return;
    engine_ = std::make_unique<qm::Engine>();
    engine_->AddSystem(std::make_unique<qm::WebClient>());
    input_ = &engine_->AddSystem(
        std::make_unique<qm::Input>(*engine_, qm::Vec2{static_cast<float>(width), static_cast<float>(height)}));
    renderer_ = &engine_->AddSystem(std::make_unique<qm::GlRenderer>(*engine_, *window_));
    renderer_->presentFrames = false;
    qm::ui::UiSystem::Of(*engine_).SetTarget(&renderer_->canvas());
    engine_->AddSystem(std::make_unique<qm::AudioSystem>(qm::AudioOutput::None));
    qm::content::RegisterContent(*engine_);
    engine_->LoadSceneNow(qm::content::kStartScene);
    player_.SetEnabled(true);
    for (int i = 0; i < 1200 && engine_->activeScene() != qm::content::kMainScene; ++i) Frame();
    if (engine_->activeScene() != qm::content::kMainScene) error_ = "the main scene did not load";
  }
  ~BotRun() {
    engine_.reset();  // the renderer goes before its window
    window_.reset();
  }

  // Empty when the run is ready.
  const std::string& error() const { return error_; }
  qm::GlRenderer& renderer() { return *renderer_; }

  // One frame of the game and its picture, finished.
  void Frame() {
    player_.BeforeFrame(*engine_, *input_);
    engine_->Frame(kFrame);
    glFinish();
  }

 private:
  TempFolder data_;
  std::unique_ptr<qm::Platform> platform_;
  std::string error_;
  std::unique_ptr<qm::Window> window_;
  std::unique_ptr<qm::Engine> engine_;
  qm::Input* input_ = nullptr;
  qm::GlRenderer* renderer_ = nullptr;
  qm::app::BotPlayer player_;
};

// Frame times and the process's CPU time over the benchmark's iterations.
class FrameTimes {
 public:
  explicit FrameTimes(const benchmark::State& state) : cpuStart_(ProcessCpuSeconds()) {
    times_.reserve(static_cast<size_t>(state.max_iterations));
  }
  template <typename Fn>
  double Time(Fn&& fn, const qm::GlRenderer& renderer) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times_.push_back(seconds);
    maxDrawCalls_ = std::max(maxDrawCalls_, renderer.stats().drawCalls);
    return seconds;
  }
  void Report(benchmark::State& state, qm::GlRenderer& renderer) const {
    const double cpuSeconds = ProcessCpuSeconds() - cpuStart_;
    const double frames = static_cast<double>(std::max<size_t>(times_.size(), 1));
    state.counters["cpu_ms"] = cpuSeconds * 1000.0 / frames;
    state.counters["p10_ms"] = Percentile(times_, 0.10) * 1000.0;
    state.counters["p50_ms"] = Percentile(times_, 0.50) * 1000.0;
    state.counters["p99_ms"] = Percentile(times_, 0.99) * 1000.0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(times_.size()), benchmark::Counter::kIsRate);
    state.counters["scale"] = renderer.renderScale();
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["draw_calls_max"] = maxDrawCalls_;
    state.counters["triangles"] = renderer.stats().triangles;
    std::string label = renderer.glRendererName();
    if (maxDrawCalls_ > kDrawCallBudget)
      label += "; OVER THE DRAW-CALL BUDGET of " + std::to_string(kDrawCallBudget);
    state.SetLabel(label);
  }

 private:
  double cpuStart_;
  std::vector<double> times_;
  int maxDrawCalls_ = 0;
};

void BM_RunFrame(benchmark::State& state) {
  // Render scale in percent; 0: automatic.
  const bool automatic = state.range(2) == 0;
  BotRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!run.error().empty()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  qm::GlRenderer& renderer = run.renderer();
  qm::AutoRenderScale autoScale(0.5f, 1.0f);
  if (!automatic) renderer.SetRenderScale(static_cast<float>(state.range(2)) / 100.0f);
  auto timedFrame = [&](FrameTimes& times) {
    const double seconds = times.Time([&] { run.Frame(); }, renderer);
    if (automatic) renderer.SetRenderScale(autoScale.Update(seconds));
    return seconds;
  };
  // Into the run, past the camera's swing; the automatic scale settles meanwhile.
  FrameTimes warmUp(state);
  for (int i = 0; i < 240; ++i) timedFrame(warmUp);
  FrameTimes times(state);
  for (auto _ : state) state.SetIterationTime(timedFrame(times));
  times.Report(state, renderer);
}

// One picture of the run (at the same point of the same run every time) drawn again and again:
// the renderer's and the driver's cost alone, and with nothing changing from frame to frame the
// spread is the machine's. The figure to compare two renderer builds by.
void BM_RunPicture(benchmark::State& state) {
  BotRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!run.error().empty()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  for (int i = 0; i < 240; ++i) run.Frame();
  qm::GlRenderer& renderer = run.renderer();
  renderer.SetRenderScale(static_cast<float>(state.range(2)) / 100.0f);
  FrameTimes times(state);
  for (auto _ : state) {
    state.SetIterationTime(times.Time(
        [&] {
          renderer.DrawFrame();
          glFinish();
        },
        renderer));
  }
  times.Report(state, renderer);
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

BENCHMARK(BM_RunPicture)
    ->ArgNames({"w", "h", "scale%"})
    ->Args({1280, 720, 100})
    ->Args({1920, 1080, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(300);

}  // namespace
