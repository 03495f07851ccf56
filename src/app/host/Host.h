#pragma once
// The game host: builds the engine and its systems from the command line, loads the start scene
// and runs frames, headless (fixed frame time, as fast as possible) or in a window (real time).
#include <memory>
#include <optional>

#include "app/host/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/platform/Platform.h"

namespace qm {
class Renderer;
class Window;
}  // namespace qm

namespace qm::app {

class Host {
 public:
  explicit Host(LaunchOptions options);
  ~Host();

  // Runs until quit; returns the process exit status.
  int Run();
  void RequestQuit(int status = 0);
  Engine& engine() { return *engine_; }
  Platform& platform() { return *platform_; }
  const LaunchOptions& options() const { return options_; }

 private:
  void RegisterHostCommands();
  bool LoadScript();
  int RunHeadless();
  // WindowHost.cpp: the renderer and input of this run, the window loop and screenshots.
  bool OpenVideo();
  int RunWindowed();
  void BeforeFrame();
  bool ScreenshotMissed() const;
  // One frame of frameSeconds, with the script lines that are due first.
  void Step(double frameSeconds);

  LaunchOptions options_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Window> window_;  // outlives the engine: the GL renderer draws into it
  std::unique_ptr<Engine> engine_;
  std::optional<ScriptRunner> script_;
  Renderer* renderer_ = nullptr;
  bool scriptTakesScreenshots_ = false;
  bool screenshotRequested_ = false;
  bool vSync_ = false;
  bool quit_ = false;
  int exitStatus_ = 0;
};

}  // namespace qm::app
