#pragma once
// The game host: builds the engine and its systems from the command line, loads the start scene
// and runs frames, headless (fixed frame time, as fast as possible) or in a window (real time).
#include <memory>
#include <optional>

#include "app/host/BotPlayer.h"
#include "app/host/EmbeddedScoreServer.h"
#include "app/host/Options.h"
#include "app/host/SoakMonitor.h"
#include "app/host/WindowState.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Script.h"
#include "engine/platform/Platform.h"

namespace qm {
class AutoRenderScale;
class FrameTiming;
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
  // The game's own score server, unless the settings name a remote one; a failure is told and
  // the game goes on without it.
  void StartScoreServer();
  int RunHeadless();
  // WindowHost.cpp: the renderer and input of this run, the window loop and screenshots.
  bool OpenVideo();
  // After the data folder opens: the window the player had last time, and the render scale.
  void ApplyRememberedWindow();
  void MatchScreenToWindow();
  void ApplyRenderScale();
  int RunWindowed();
  // After each windowed frame: its timing, the automatic render scale, the per-second event and
  // the benchmark's count.
  void AfterWindowedFrame(double workSeconds, double intervalSeconds);
  // F11, and remembering what the player did to the window.
  void FollowWindow();
  int FinishBenchmark();
  void BeforeFrame();
  bool ScreenshotMissed() const;
  // One frame of frameSeconds, with the script lines that are due first.
  void Step(double frameSeconds);
  // --soak: a sample when one is due (printed as a soak_sample event), and the verdict at the end.
  void SampleSoak();
  int FinishSoak();

  LaunchOptions options_;
  std::unique_ptr<Platform> platform_;
  // Stopped before the platform closes: it writes into the data folder the platform holds.
  std::unique_ptr<EmbeddedScoreServer> scoreServer_;
  std::unique_ptr<Window> window_;  // outlives the engine: the GL renderer draws into it
  std::unique_ptr<Engine> engine_;
  DumpSection engineDump_;  // reads the engine, so it goes before it
  std::optional<ScriptRunner> script_;
  Renderer* renderer_ = nullptr;
  bool scriptTakesScreenshots_ = false;
  bool screenshotRequested_ = false;
  bool vSync_ = false;
  WindowState windowState_;        // what is remembered of the window
  double windowChangedAt_ = -1.0;  // real time of an unsaved change, -1 when none
  std::unique_ptr<AutoRenderScale> autoScale_;
  std::unique_ptr<FrameTiming> secondTiming_;  // frames since the last frame_timing event
  double secondStartedAt_ = 0.0;
  std::unique_ptr<FrameTiming> benchmarkTiming_;  // every measured frame of --benchmark-frames
  BotPlayer bot_;
  std::optional<SoakMonitor> soak_;
  bool benchmarkMeasuring_ = false;
  bool quit_ = false;
  int exitStatus_ = 0;
};

}  // namespace qm::app
