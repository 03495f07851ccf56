/*
 * Tells the local time from one of two sources, chosen by whether start_ is set: the system clock,
 * or a fixed start plus the seconds that Advance has summed.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>

#include "engine/platform/PlatformError.h"

namespace qm {

Clock Clock::FixedAt(const DateTime& start) {
  Clock clock;
  clock.start_ = start;
  return clock;
}

Clock Clock::FromOption(const std::optional<std::string_view>& option) {
  if (!option) return Clock();
  std::string error;
  std::optional<DateTime> start = DateTime::ParseOrError(*option, error);
  if (!start) throw PlatformError("--now: " + error);
  return FixedAt(*start);
}

DateTime Clock::Now() const {
  if (!start_) return SystemLocalNow();
  // Rounds the whole sum, not each step, so short frames are not lost: three steps of 0.0004 s
  // make 1 ms, where rounding each would give 0.
  return start_->AddMilliseconds(std::llround(elapsedSeconds_ * 1000.0));
}

void Clock::Advance(double seconds) {
  if (!start_ || !std::isfinite(seconds) || seconds <= 0.0) return;
  elapsedSeconds_ += seconds;
}

DateTime SystemLocalNow() {
  const auto now = std::chrono::system_clock::now();
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Rounds down before 1970 as well: -1 ms becomes second -1, which leaves 999 for the millisecond
  // field instead of a negative number.
  const std::time_t seconds = static_cast<std::time_t>(sinceEpoch >= 0 ? sinceEpoch / 1000 : (sinceEpoch - 999) / 1000);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return DateTime::FromUnixMilliseconds(sinceEpoch);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second shows as :59
  t.millisecond = static_cast<int>(sinceEpoch - static_cast<int64_t>(seconds) * 1000);
  return t;
}

}  // namespace qm
