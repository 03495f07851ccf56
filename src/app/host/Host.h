#pragma once
// The game host: builds the engine and its systems from the command line, loads the start scene
// and runs frames, headless (fixed frame time, as fast as possible) or in a window (real time).
#include <memory>
#include <optional>

#include "app/host/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/platform/Platform.h"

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
  // One frame of frameSeconds, with the script lines that are due first.
  void Step(double frameSeconds);

  LaunchOptions options_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Engine> engine_;
  std::optional<ScriptRunner> script_;
  bool quit_ = false;
  int exitStatus_ = 0;
};

}  // namespace qm::app
