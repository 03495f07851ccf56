#pragma once
// The game phase: decides what every component does in a frame.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

enum class StatusGame : int32_t {
  menu = 0,         // a page is shown, no run in progress
  start = 1,        // play was pressed, the opening sequence runs
  play = 2,         // a run is in progress
  pause = 3,        // reserved: the pause dialog stops time instead
  flyScene = 4,     // the balloon carries the runner
  over = 5,         // a fatal crash ended the run
  bonusEffect = 6,  // moving into or out of the bonus road
  stop = 7,         // the online race ended and the runner was stopped for its result
};

inline constexpr int kStatusGameCount = 8;

std::string_view StatusGameName(StatusGame status);
// By name ("play") or by number ("2").
std::optional<StatusGame> ParseStatusGame(std::string_view text);

// The phase field of the global state. It reads and compares like a StatusGame; every assignment
// that changes the phase goes through Set, so each change is reported to the event log, however
// many happen in one frame.
class GamePhase {
 public:
  constexpr GamePhase() = default;
  constexpr explicit GamePhase(StatusGame initial) : value_(initial) {}
  GamePhase(const GamePhase& other) : value_(other.value_) {}
  GamePhase& operator=(const GamePhase& other) {
    Set(other.value_);
    return *this;
  }
  GamePhase& operator=(StatusGame next) {
    Set(next);
    return *this;
  }

  operator StatusGame() const { return value_; }  // NOLINT(google-explicit-constructor)
  StatusGame value() const { return value_; }
  void Set(StatusGame next);

 private:
  StatusGame value_ = StatusGame::menu;
};

}  // namespace qm
