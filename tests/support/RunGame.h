#pragma once
// Runs the real game binary for scenario tests and collects what it printed.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace qm::test {

struct GameRun {
  int exitStatus = -1;
  std::vector<std::string> stdoutLines;
  std::vector<Json> events;  // every stdout line that parsed as a JSON object
  std::string stderrText;

  // Events of one type, in order.
  std::vector<const Json*> Events(std::string_view type) const;
  const Json* FirstEvent(std::string_view type) const;
  bool HasEvent(std::string_view type) const { return FirstEvent(type) != nullptr; }
};

// Path of the built game ($QM_BUILD_DIR/src/quillmarsh).
std::filesystem::path GameBinary();
// Runs the game with the arguments and waits for it (at most timeoutSeconds of wall time).
GameRun RunGame(const std::vector<std::string>& args, double timeoutSeconds = 120.0);
// The same with environment entries ("NAME=value") set or replaced for the game.
GameRun RunGameWithEnvironment(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                               double timeoutSeconds = 120.0);

// Scenario runs start the way a player does: a click on the menu's play button once the main scene
// is up. The run is in play at kRunInPlayAt (after the page's transition and the runner's intro),
// a whole number of frames and of physics steps after 5 s, so a run keeps its course when moved.
inline constexpr const char* kPlayButton = "MainGame/UI/ContainMainGame/ContainUIMenu/ButtonTapToPlay";
inline constexpr double kClickPlayAt = 3.5;
inline constexpr double kRunInPlayAt = 5.0;
// The leaderboard page after a game over: home goes back to the menu, play starts the next run.
inline constexpr const char* kLeaderboardHome = "MainGame/PagesCanvas/ContainAchievement/ButHome";
inline constexpr const char* kLeaderboardPlay = "MainGame/PagesCanvas/ContainAchievement/ButPlay";
// "SECONDS click <play button>\n".
std::string ClickPlayLine(double seconds = kClickPlayAt);
// The script lines with `delta` added to each line's time (lines keep their order and text).
std::string ShiftScript(const std::string& lines, double delta);

class TempDir;
// A headless run on seed 7 with events logged and its profile in data/profile: the guide is
// skipped, the first-play bonus counts as given, and the run starts at 5 s; then the steps (script lines), and the game
// quits at `until`.
GameRun PlaySeededRun(const TempDir& data, const std::string& steps, double until);

// A fresh folder under the system temp folder, removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Writes a file inside the folder and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

// Where scenario pictures are kept to be looked at: the build folder ($QM_BUILD_DIR, set by ctest),
// else `fallback`.
std::filesystem::path PictureFolder(const TempDir& fallback);

}  // namespace qm::test
