#pragma once
// Scenario scripts: lines of "<seconds> <command> [args]", seconds of unscaled game time since
// start. Commands are registered by whoever owns them (engine parts, the game), so the engine
// knows no game names. A whole script is checked before the run starts.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct ScriptCommand {
  using Args = std::vector<std::string>;
  std::string name;
  int minArgs = 0;
  int maxArgs = 0;  // -1: any number
  std::string usage;
  // Returns an error message, or an empty string when the arguments are fine.
  std::function<std::string(const Args&)> validate;
  std::function<void(const Args&)> run;
  // Only for headless runs (commands that put the game into a state a player could not reach).
  bool headlessOnly = false;
  // Its effect shows from the next frame on (a key the game reads then, a window the next frame
  // is drawn at), so the lines due after it wait for that frame: a slow frame that makes several
  // lines due at once keeps their order of effects.
  bool takesAFrame = false;
};

class ScriptCommands {
 public:
  // Registering a name again replaces its handler (an engine part that arrives later takes over).
  static void Register(ScriptCommand command);
  static const ScriptCommand* Find(std::string_view name);
  static std::vector<std::string> Names();
  static void Clear();
  // Whether this run is headless; the host sets it before it checks a script.
  static void SetHeadless(bool headless);
  static bool headless();
};

struct ScriptLine {
  double at = 0.0;
  int line = 0;
  std::string command;
  std::vector<std::string> args;
};

struct ScriptParseResult {
  std::vector<ScriptLine> lines;  // in time order; equal times keep file order
  std::string error;              // "script:LINE: what is wrong"; empty when fine
  bool ok() const { return error.empty(); }
};

// Splits on blanks; "double quoted" arguments may hold blanks. '#' starts a comment line.
ScriptParseResult ParseScript(std::string_view text);

// Runs the parsed lines as time goes by.
class ScriptRunner {
 public:
  explicit ScriptRunner(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {}
  // Runs every line due at or before the given time.
  void RunDue(double now);
  bool finished() const { return next_ >= lines_.size(); }

 private:
  std::vector<ScriptLine> lines_;
  size_t next_ = 0;
};

// Small parsing helpers for validators.
std::optional<double> ParseNumber(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);

}  // namespace qm
