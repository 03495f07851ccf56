// The host's video side: which renderer and input a run gets, the real-time window loop,
// screenshots at --screenshot-at, F11 for fullscreen, the remembered window, frame timing, the
// render scale and --benchmark-frames.
//
//   windowed                      a resizable window, GL renderer, SDL input, real-time frames
//   --headless                    null renderer, scripted input only, fixed frame time
//   --headless with --screenshot  an offscreen GL context (no display needed) that draws only the
//   (or a script that takes one)  frames a screenshot is due in; --window sets its size
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/host/Host.h"
#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/AutoRenderScale.h"
#include "engine/render/FrameTiming.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace qm::app {

namespace {
using Clock = std::chrono::steady_clock;

double RealSeconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The automatic render scale never goes below this: under it the picture turns to mush.
constexpr float kLowestAutoScale = 0.5f;
// A resize drag sends many sizes; the last one is remembered once it has held this long.
constexpr double kRememberAfter = 0.5;
// Frames the per-second event can cover (a second at 240 frames per second).
constexpr size_t kSecondWindow = 240;
}  // namespace

bool Host::OpenVideo() {
  const bool wantsPictures = !options_.headless || !options_.screenshotFile.empty() || scriptTakesScreenshots_;
  // The window opens before the data folder (a window that cannot open refuses the start), so it
  // opens hidden at the command line's size; ApplyRememberedWindow gives it the remembered one.
  const WindowState wanted = ChooseWindowState(options_, WindowState{});
  Input& input = engine_->AddSystem(std::make_unique<Input>(*engine_, Vec2{wanted.width, wanted.height}));
  if (wantsPictures) {
    WindowOptions wo = options_.headless ? WindowOptions::Offscreen(wanted.width, wanted.height) : WindowOptions{};
    wo.width = wanted.width;
    wo.height = wanted.height;
    wo.fullscreen = options_.headless && wanted.fullscreen;
    wo.hidden = true;
    wo.vSync = Application::vSyncCount > 0;
    std::string error;
    window_ = Window::Open(wo, &error);
    if (!window_) {
      std::cerr << "quillmarsh: " << error << "\n";
      return false;
    }
    auto gl = std::make_unique<GlRenderer>(*engine_, *window_);
    // Headless pictures: only the frames a screenshot is due in are drawn, and none is shown.
    gl->drawEveryFrame = !options_.headless;
    gl->presentFrames = !options_.headless;
    renderer_ = &engine_->AddSystem(std::move(gl));
    vSync_ = wo.vSync;
    const glm::ivec2 pixels = window_->drawableSize();
    input.SetScreenSize({static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
    if (!options_.headless) input.EnableSystemEvents();
  } else {
    renderer_ = &engine_->AddSystem(std::make_unique<NullRenderer>(
        *engine_, Vec2{static_cast<float>(wanted.width), static_cast<float>(wanted.height)}));
  }
  renderer_->onScreenshot = [this](const Renderer::ScreenshotResult& r) {
    // A picture that was asked for and not written fails the run (the reason is already logged).
    if (!r.ok) RequestQuit(1);
  };
  ui::UiSystem::Of(*engine_).SetTarget(&renderer_->canvas());
  return true;
}

void Host::ApplyRememberedWindow() {
  windowState_ = LoadWindowState(platform_->preferences());
  ApplyRenderScale();
  if (!window_ || options_.headless) return;
  const WindowState wanted = ChooseWindowState(options_, windowState_);
  window_->SetSize(wanted.width, wanted.height);
  window_->SetFullscreen(wanted.fullscreen);
  window_->Show();
  MatchScreenToWindow();
}

// The window's own notice of a new size reaches the canvas a frame later; a change the game makes
// itself is known at once, so the rest of this frame (and a script's next line) sees it already.
void Host::MatchScreenToWindow() {
  const glm::ivec2 pixels = window_->drawableSize();
  if (Input* input = Input::Find(*engine_))
    input->SetScreenSize({static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
}

void Host::ApplyRenderScale() {
  const Settings& settings = platform_->settings();
  RenderScaleOption choice{settings.GetBool(setting::kAutoRenderScale), settings.GetFloat(setting::kRenderScale)};
  if (options_.renderScale) choice = *options_.renderScale;
  // A headless picture is one frame: nothing for an automatic scale to follow.
  const bool automatic = choice.automatic && !options_.headless;
  const auto top = static_cast<float>(choice.scale);
  if (automatic) autoScale_ = std::make_unique<AutoRenderScale>(std::min(kLowestAutoScale, top), top);
  renderer_->SetRenderScale(top);
}

void Host::BeforeFrame() {
  if (bot_.enabled())
    if (Input* input = Input::Find(*engine_)) bot_.BeforeFrame(*engine_, *input);
  if (options_.screenshotFile.empty() || screenshotRequested_) return;
  if (engine_->time().unscaledTime + 1e-9 < options_.screenshotAt.value_or(0.0)) return;
  renderer_->RequestScreenshot(options_.screenshotFile);
  screenshotRequested_ = true;
}

bool Host::ScreenshotMissed() const {
  if (options_.screenshotFile.empty() || screenshotRequested_) return false;
  std::cerr << "quillmarsh: the run ended at " << engine_->time().unscaledTime
            << " s, before --screenshot-at; no screenshot was taken\n";
  return true;
}

void Host::FollowWindow() {
  Input* input = Input::Find(*engine_);
  const bool wasFullscreen = window_->fullscreen();
  if (input && input->GetKeyDown(Key::F11)) {
    window_->ToggleFullscreen();
    MatchScreenToWindow();
  }
  // A benchmark leaves the player's window as it was.
  if (options_.benchmarkFrames) return;
  WindowState now = windowState_;
  now.fullscreen = window_->fullscreen();
  // The size to come back to is the windowed one; going fullscreen keeps it.
  if (!now.fullscreen && !wasFullscreen) {
    const glm::ivec2 size = window_->windowSize();
    if (size.x >= kMinWindowSide && size.y >= kMinWindowSide && size.x <= kMaxWindowSide && size.y <= kMaxWindowSide) {
      now.width = size.x;
      now.height = size.y;
    }
  }
  if (now == windowState_) {
    if (windowChangedAt_ >= 0 && RealSeconds() - windowChangedAt_ >= kRememberAfter) {
      SaveWindowState(platform_->preferences(), windowState_);
      windowChangedAt_ = -1.0;
    }
    return;
  }
  windowState_ = now;
  windowChangedAt_ = RealSeconds();
}

void Host::AfterWindowedFrame(double workSeconds, double intervalSeconds) {
  renderer_->frameTiming().Add(workSeconds, intervalSeconds);
  if (autoScale_) renderer_->SetRenderScale(autoScale_->Update(workSeconds));
  if (options_.logFrameTiming) {
    if (!secondTiming_) {
      secondTiming_ = std::make_unique<FrameTiming>(kSecondWindow);
      secondStartedAt_ = RealSeconds();
    }
    secondTiming_->Add(workSeconds, intervalSeconds);
    if (RealSeconds() - secondStartedAt_ >= 1.0) {
      Json fields = FrameTimingJson(secondTiming_->Summary());
      fields.Set("renderScale", renderer_->renderScale());
      EventLog::EmitAlways("frame_timing", std::move(fields));
      secondTiming_->Clear();
      secondStartedAt_ = RealSeconds();
    }
  }
  if (!options_.benchmarkFrames) return;
  // Loading frames build pools and compile shaders: the measurement starts once the start scene
  // has handed over.
  if (!benchmarkMeasuring_) {
    if (engine_->activeScene() == content::kStartScene || engine_->activeScene().empty()) return;
    benchmarkMeasuring_ = true;
    benchmarkTiming_ = std::make_unique<FrameTiming>(static_cast<size_t>(*options_.benchmarkFrames));
    return;  // this frame loaded the scene
  }
  benchmarkTiming_->Add(workSeconds, intervalSeconds);
  if (benchmarkTiming_->count() >= static_cast<size_t>(*options_.benchmarkFrames)) RequestQuit(0);
}

int Host::FinishBenchmark() {
  const FrameTimingSummary s = benchmarkTiming_ ? benchmarkTiming_->Summary() : FrameTimingSummary{};
  const glm::ivec2 size = window_->drawableSize();
  char line[256];
  std::snprintf(line, sizeof line,
                "benchmark: %zu frames at %dx%d, render scale %.2f%s: %.1f fps, frame time p50 %.2f ms, "
                "p99 %.2f ms, max %.2f ms\n",
                s.frames, size.x, size.y, renderer_->renderScale(), autoScale_ ? " (automatic)" : "", s.fps, s.p50Ms,
                s.p99Ms, s.maxMs);
  std::cout << line << std::flush;
  Json fields = FrameTimingJson(s);
  fields.Set("width", size.x);
  fields.Set("height", size.y);
  fields.Set("renderScale", renderer_->renderScale());
  fields.Set("automaticScale", autoScale_ != nullptr);
  EventLog::EmitAlways("benchmark", std::move(fields));
  if (s.frames < static_cast<size_t>(*options_.benchmarkFrames)) {
    std::cerr << "quillmarsh: the run ended after " << s.frames << " of " << *options_.benchmarkFrames
              << " measured frames\n";
    return 1;
  }
  return 0;
}

int Host::RunWindowed() {
  Input* input = Input::Find(*engine_);
  Clock::time_point last = Clock::now();
  bool first = true;
  while (!quit_) {
    const Clock::time_point frameStart = Clock::now();
    const double interval = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    Step(interval);
    const double work = std::chrono::duration<double>(Clock::now() - frameStart).count();
    if (!first) AfterWindowedFrame(work, interval);
    first = false;
    if (input && input->quitRequested()) RequestQuit(0);
    FollowWindow();
    const bool vSync = Application::vSyncCount > 0;
    if (vSync != vSync_) {
      window_->SetVSync(vSync);
      vSync_ = vSync;
    }
    // Hold the target frame rate unless vertical sync paces the frames already; a benchmark runs
    // as fast as it can.
    const int fps = Application::targetFrameRate;
    if (!vSync && fps > 0 && !options_.benchmarkFrames)
      std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
  }
  if (windowChangedAt_ >= 0) SaveWindowState(platform_->preferences(), windowState_);
  if (options_.benchmarkFrames) {
    const int benchmarkStatus = FinishBenchmark();
    if (exitStatus_ == 0) exitStatus_ = benchmarkStatus;
  }
  if (ScreenshotMissed() && exitStatus_ == 0) exitStatus_ = 1;
  EventLog::Emit("quit", {{"status", exitStatus_}});
  return exitStatus_;
}

}  // namespace qm::app
