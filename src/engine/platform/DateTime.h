#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// A calendar date and wall-clock time without a time zone (the game only ever deals in the
// player's local time). Years 1 to 9999 of the proleptic Gregorian calendar.
struct DateTime {
  int year = 1;
  int month = 1;   // 1..12
  int day = 1;     // 1..days in month
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int millisecond = 0;

  // Ticks are 100 ns steps since 0001-01-01 00:00:00, the engine's usual DateTime count.
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;

  // A validated value, or nothing for a date or time that does not exist (month 13, 30 February,
  // hour 24, ...).
  static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int millisecond = 0);
  bool IsValid() const;

  static int DaysInMonth(int year, int month);
  static bool IsLeapYear(int year);

  int64_t Ticks() const;
  static DateTime FromTicks(int64_t ticks);  // clamped to the supported range

  // Seconds and milliseconds since 1970-01-01 00:00:00 of the same wall clock.
  int64_t ToUnixSeconds() const;
  int64_t ToUnixMilliseconds() const;
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromUnixMilliseconds(int64_t milliseconds);

  int DayOfYear() const;  // 1..366
  int DayOfWeek() const;  // 0 = Sunday .. 6 = Saturday

  DateTime AddSeconds(double seconds) const;  // rounded to the millisecond
  DateTime AddMilliseconds(int64_t milliseconds) const;
  // b - a in seconds (negative when b is earlier).
  static double SecondsBetween(const DateTime& a, const DateTime& b);

  // "yyyy-MM-dd HH:mm:ss" (milliseconds are not shown).
  std::string Format() const;
  // Reads exactly "YYYY-MM-DD HH:MM:SS" (two-digit fields, four-digit year). Nothing on any
  // other text; ParseOrError says what is wrong.
  static std::optional<DateTime> Parse(std::string_view text);
  // The value, or an error message naming the problem in `error`.
  static std::optional<DateTime> ParseOrError(std::string_view text, std::string& error);

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace qm
