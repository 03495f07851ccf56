/*
 * Gives the runner's states their log names and reports each real change of state.
 */
#include "game/runner/StatusHero.h"

#include <array>

#include "engine/core/EventLog.h"

namespace qm {

std::string_view StatusHeroName(StatusHero status) {
  // Indexed by the enum's value, so the order must follow StatusHero.
  static constexpr std::array<std::string_view, 10> kNames = {"idle",  "run",  "jump",  "down",  "left",
                                                              "right", "fall", "fallA", "fallB", "fallC"};
  const int i = static_cast<int>(status);
  return i >= 0 && i < 10 ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

void HeroStatus::Set(StatusHero next) {
  if (next == value_) return;
  // Kept before value_ is overwritten, because the event needs both ends of the change.
  const StatusHero from = value_;
  value_ = next;
  if (EventLog::enabled())
    EventLog::Emit("hero_status", {{"from", StatusHeroName(from)}, {"to", StatusHeroName(next)}});
}

}  // namespace qm
