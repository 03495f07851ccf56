// The game's logic per frame, everything but drawing: ten minutes of bot play (36,000 frames of
// 1/60 s) in the main scene, headless, the bot starting runs from the menu, playing them and going
// through the result pages after each game over as a player does. One case keeps the null
// renderer (the headless game's: the UI records its quads, nothing is drawn), the other has no
// renderer at all. The bot's own look at the lanes is not timed: it stands for the player.
//
// Reported in microseconds: p50_us, p99_us, max_us of the wall time (the goal: p99 at most 25 us),
// the same of the thread's processor time (cpu_...: on a busy machine the wall time also counts
// the moments another process had the core), and the number of runs the bot started.
// QM_BENCH_SLOWEST=N lists the N frames that took the most processor time on standard error, with
// the game phase, the engine's object count and its change over the frame, and the frame's start
// on the monotonic clock: under `perf record -k CLOCK_MONOTONIC`, `perf report --time A,B` shows
// where one slow frame went.
//
//   build/release/bench/bench_game_logic
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/BotPlayer.h"
#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebClient.h"
#include "engine/render/FrameTiming.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Modules.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kTenMinutes = 36000;
constexpr qm::Vec2 kScreen{480, 800};

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-logic-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The time this thread ran, so that a frame that lost the processor to another process on a busy
// machine does not read as a slow frame.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct SlowFrame {
  double startedAt;  // on the monotonic clock, as `perf record -k CLOCK_MONOTONIC` stamps its samples
  double seconds;
  double cpuSeconds;
  long long frame;
  qm::StatusGame phase;
  size_t objects;
  long long objectsChanged;  // objects now minus before the frame
};

void ListSlowest(std::vector<SlowFrame> frames) {
  const char* wanted = std::getenv("QM_BENCH_SLOWEST");
  const long n = wanted ? std::strtol(wanted, nullptr, 10) : 0;
  if (n <= 0) return;
  std::sort(frames.begin(), frames.end(),
            [](const SlowFrame& a, const SlowFrame& b) { return a.cpuSeconds > b.cpuSeconds; });
  for (size_t i = 0; i < frames.size() && i < static_cast<size_t>(n); ++i) {
    const SlowFrame& f = frames[i];
    std::fprintf(stderr, "%8.1f us (cpu %8.1f us)  at %.6f  frame %lld  %s  objects %zu (%+lld)\n", f.seconds * 1e6,
                 f.cpuSeconds * 1e6, f.startedAt, f.frame, std::string(qm::StatusGameName(f.phase)).c_str(), f.objects,
                 f.objectsChanged);
  }
}

void BM_GameLogic(benchmark::State& state) {
  const bool nullRenderer = state.range(0) != 0;
  TempFolder data;
  qm::PlatformOptions po;
  po.dataDir = data.path();
  po.headless = true;
  po.deviceId = "0123456789abcdef0123456789abcdef";
  po.now = "2026-01-01 12:00:00";
  std::unique_ptr<qm::Platform> platform = qm::Platform::Open(po);
  qm::Modules::ResetToDefaults();  // the other case's game left its state in the global fields
  qm::Engine engine;
  engine.random().Seed(7);
  engine.AddSystem(std::make_unique<qm::WebClient>());
  auto& input = engine.AddSystem(std::make_unique<qm::Input>(engine, kScreen));
  if (nullRenderer) {
    auto& renderer = engine.AddSystem(std::make_unique<qm::NullRenderer>(engine, kScreen));
    qm::ui::UiSystem::Of(engine).SetTarget(&renderer.canvas());
  }
  engine.AddSystem(std::make_unique<qm::AudioSystem>(qm::AudioOutput::None));
  qm::content::RegisterContent(engine);
  engine.LoadSceneNow(qm::content::kStartScene);
  // A new profile's first run is the guided one; the bot plays ordinary runs (as a script's
  // "0 set gameGuide NO" does, after the start scene is built and before its first frame).
  if (const qm::ScriptCommand* set = qm::ScriptCommands::Find("set")) set->run({"gameGuide", "NO"});
  qm::app::BotPlayer player;
  player.SetEnabled(true);
  for (int i = 0; i < 1200 && engine.activeScene() != qm::content::kMainScene; ++i) {
    player.BeforeFrame(engine, input);
    engine.Frame(kFrame);
  }
  if (engine.activeScene() != qm::content::kMainScene) {
    state.SkipWithError("the main scene did not load");
    return;
  }
  qm::FrameTiming timing(kTenMinutes), cpuTiming(kTenMinutes);
  std::vector<SlowFrame> frames;
  frames.reserve(kTenMinutes);
  for (auto _ : state) {
    player.BeforeFrame(engine, input);
    const size_t objectsBefore = engine.objectCount();
    const double cpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    engine.Frame(kFrame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ThreadCpuSeconds() - cpuStart;
    state.SetIterationTime(seconds);
    timing.Add(seconds, seconds);
    cpuTiming.Add(cpu, cpu);
    frames.push_back({std::chrono::duration<double>(start.time_since_epoch()).count(), seconds, cpu,
                      engine.time().frameCount, qm::Modules::statusGame, engine.objectCount(),
                      static_cast<long long>(engine.objectCount()) - static_cast<long long>(objectsBefore)});
  }
  const qm::FrameTimingSummary summary = timing.Summary();
  state.counters["p50_us"] = summary.p50Ms * 1000.0;
  state.counters["p99_us"] = summary.p99Ms * 1000.0;
  state.counters["max_us"] = summary.maxMs * 1000.0;
  const qm::FrameTimingSummary cpuSummary = cpuTiming.Summary();
  state.counters["cpu_p50_us"] = cpuSummary.p50Ms * 1000.0;
  state.counters["cpu_p99_us"] = cpuSummary.p99Ms * 1000.0;
  state.counters["cpu_max_us"] = cpuSummary.maxMs * 1000.0;
  state.counters["runs"] = player.runsStarted();
  ListSlowest(std::move(frames));
}

BENCHMARK(BM_GameLogic)
    ->ArgName("null_renderer")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kTenMinutes);

}  // namespace
