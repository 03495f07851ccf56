#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/DateTime.h"

namespace qm {

// The one local date-and-time source the game reads. Normally it is the system's local time. Tests
// and scripted runs fix it with --now: it then starts at that moment and moves only when the host
// reports the game's unscaled frame time through Advance, so a scripted run sees the same dates on
// every machine.
class Clock {
 public:
  // The system's local time.
  Clock() = default;
  // Starts at `start` and advances only through Advance.
  static Clock FixedAt(const DateTime& start);
  // From the --now option: the system clock when `option` is unset, else the fixed clock at the
  // parsed time. Throws PlatformError naming the bad text.
  static Clock FromOption(const std::optional<std::string_view>& option);

  DateTime Now() const;
  bool IsFixed() const { return start_.has_value(); }

  // The host calls this once per frame with the unscaled frame time; a fixed clock moves by it,
  // the system clock ignores it (real time passes on its own). Negative or non-finite values are
  // ignored.
  void Advance(double seconds);

 private:
  std::optional<DateTime> start_;
  double elapsedSeconds_ = 0.0;
};

// The system's current local time, to the millisecond.
DateTime SystemLocalNow();

}  // namespace qm
