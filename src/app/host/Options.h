#pragma once
// The command line of the game.
#include <optional>
#include <string>
#include <vector>

namespace qm::app {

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
  bool help = false;
  bool version = false;
};

struct OptionsResult {
  LaunchOptions options;
  std::string error;  // empty when the command line is fine
};

OptionsResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace qm::app
