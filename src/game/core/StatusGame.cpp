/*
 * Converts game phases to and from text and carries out phase changes. One name table, indexed by
 * the enum value, serves both directions and also names the phases in the change event.
 */
#include "game/core/StatusGame.h"

#include <array>

#include "engine/core/EventLog.h"
#include "engine/core/Script.h"

namespace qm {

namespace {
constexpr std::array<std::string_view, kStatusGameCount> kNames = {"menu",     "start", "play",        "pause",
                                                                   "flyScene", "over",  "bonusEffect", "stop"};
}

std::string_view StatusGameName(StatusGame status) {
  const auto i = static_cast<size_t>(status);
  return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

std::optional<StatusGame> ParseStatusGame(std::string_view text) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) return static_cast<StatusGame>(i);
  // Names are tried first, so a number is read only when no name matches: "2" gives play, while
  // "8" gives nothing.
  if (const auto n = ParseInteger(text); n && *n >= 0 && *n < kStatusGameCount) return static_cast<StatusGame>(*n);
  return std::nullopt;
}

void GamePhase::Set(StatusGame next) {
  // Setting the current phase again ends here, so the log holds real changes only.
  if (next == value_) return;
  const StatusGame from = value_;
  value_ = next;
  if (EventLog::enabled()) EventLog::Emit("phase", {{"from", StatusGameName(from)}, {"to", StatusGameName(next)}});
}

}  // namespace qm
