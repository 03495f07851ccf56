#pragma once
// The command line of the game.
#include <optional>
#include <string>
#include <vector>

namespace qm::app {

struct WindowSizeOption {
  int width = 0;
  int height = 0;
};

// The picture's render scale: a fixed fraction of the window, or automatic.
struct RenderScaleOption {
  bool automatic = false;
  double scale = 1.0;  // the fixed scale; the most the automatic mode goes up to
};

struct LaunchOptions {
  bool headless = false;
  std::string dataDir;
  std::string configFile;
  std::optional<unsigned long long> seed;
  double frameTime = 1.0 / 60.0;
  std::optional<double> seconds;
  std::string scriptFile;
  bool logEvents = false;
  std::string now;  // "YYYY-MM-DD HH:MM:SS"
  std::string deviceId;
  std::string systemLanguage;
  std::string screenshotFile;
  std::optional<double> screenshotAt;
  std::optional<WindowSizeOption> window;  // --window WxH
  bool fullscreen = false;
  std::optional<RenderScaleOption> renderScale;
  std::optional<long long> benchmarkFrames;  // windowed: measure this many frames, print, quit
  bool logFrameTiming = false;               // one frame_timing event per second
  bool bot = false;                          // the bot plays from the start
  bool soak = false;                         // headless bot play judged for growth (SoakMonitor)
  double soakEvery = 10.0;                   // seconds of game time between soak samples
  double soakWarmup = 60.0;                  // seconds of game time before the samples count
  bool help = false;
  bool version = false;
};

struct OptionsResult {
  LaunchOptions options;
  std::string error;  // empty when the command line is fine
};

OptionsResult ParseOptions(const std::vector<std::string>& args);
// "WIDTHxHEIGHT" with both sides within kMinWindowSide..kMaxWindowSide; nothing otherwise.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;
std::optional<WindowSizeOption> ParseWindowSize(const std::string& text);
// "auto" or a number within kMinRenderScale..1; nothing otherwise.
inline constexpr double kMinRenderScale = 0.25;
// Every measured frame is kept until the end: this bounds the memory that takes.
inline constexpr long long kMaxBenchmarkFrames = 1000000;
std::optional<RenderScaleOption> ParseRenderScale(const std::string& text);
const char* UsageText();

}  // namespace qm::app
