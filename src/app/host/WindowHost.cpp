// The host's video side: which renderer and input a run gets, the real-time window loop,
// screenshots at --screenshot-at and F11 for fullscreen.
//
//   windowed                      a resizable window, GL renderer, SDL input, real-time frames
//   --headless                    null renderer, scripted input only, fixed frame time
//   --headless with --screenshot  an offscreen GL context (no display needed) that draws only the
//   (or a script that takes one)  frames a screenshot is due in
#include <chrono>
#include <iostream>
#include <thread>

#include "app/host/Host.h"
#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace qm::app {

namespace {
// The window of a phone game on a desktop: portrait, the UI's reference size.
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 800;
}  // namespace

bool Host::OpenVideo() {
  const bool wantsPictures = !options_.headless || !options_.screenshotFile.empty() || scriptTakesScreenshots_;
  Input& input = engine_->AddSystem(std::make_unique<Input>(*engine_, Vec2{kWindowWidth, kWindowHeight}));
  if (wantsPictures) {
    WindowOptions wo;
    wo.width = kWindowWidth;
    wo.height = kWindowHeight;
    wo.offscreen = options_.headless;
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
    renderer_ = &engine_->AddSystem(std::make_unique<NullRenderer>(*engine_, Vec2{kWindowWidth, kWindowHeight}));
  }
  renderer_->onScreenshot = [this](const Renderer::ScreenshotResult& r) {
    // A picture that was asked for and not written fails the run (the reason is already logged).
    if (!r.ok) RequestQuit(1);
  };
  ui::UiSystem::Of(*engine_).SetTarget(&renderer_->canvas());
  return true;
}

void Host::BeforeFrame() {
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

int Host::RunWindowed() {
  using Clock = std::chrono::steady_clock;
  Input* input = Input::Find(*engine_);
  Clock::time_point last = Clock::now();
  while (!quit_) {
    const Clock::time_point frameStart = Clock::now();
    const double elapsed = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    Step(elapsed);
    if (input && input->quitRequested()) RequestQuit(0);
    if (input && input->GetKeyDown(Key::F11)) window_->ToggleFullscreen();
    const bool vSync = Application::vSyncCount > 0;
    if (vSync != vSync_) {
      window_->SetVSync(vSync);
      vSync_ = vSync;
    }
    // Hold the target frame rate unless vertical sync paces the frames already.
    const int fps = Application::targetFrameRate;
    if (!vSync && fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
  }
  if (ScreenshotMissed() && exitStatus_ == 0) exitStatus_ = 1;
  EventLog::Emit("quit", {{"status", exitStatus_}});
  return exitStatus_;
}

}  // namespace qm::app
