/*
 * Does calendar arithmetic by turning a date and time into one count of milliseconds since
 * 0001-01-01 and back. TotalMilliseconds and FromTotalMilliseconds are the two directions; ticks,
 * Unix times and additions go through them, and results are clamped to years 1 to 9999. Parsing
 * and Make check the fields, whereas the conversions from a DateTime take them as they are.
 */
#include "engine/platform/DateTime.h"

#include <cmath>
#include <cstdio>

namespace qm {

namespace {

constexpr int64_t kMillisecondsPerDay = 86'400'000;

// Days from 0001-01-01 to the given civil date (Gregorian calendar carried backwards).
int64_t DaysFromCivil(int year, int month, int day) {
  // Shift the year so that it starts in March: the leap day is then the last day of the year.
  const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  // Division rounds toward zero, so negative years are shifted first to get the floor: y = -1
  // gives era -1 and yearOfEra 399, never a negative year of era.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t monthFromMarch = (month + 9) % 12;
  // The fraction yields the days before each month counted from March: 0 for March, 31 for April,
  // 61 for May. February comes last, so its varying length affects no other month.
  const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era is 400 years or 146097 days. For 1970-01-01, y is 1969, era 4, yearOfEra 369 and
  // dayOfYear 306, so dayOfEra is 135080 and the sum 719468; less 306 that is 719162.
  const int64_t daysSince0000March1 = era * 146097 + dayOfEra;
  // 0000-03-01 lies 306 days before 0001-01-01.
  return daysSince0000March1 - 306;
}

// Exact inverse of DaysFromCivil; the two must change together, including the 306-day shift.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  const int64_t z = days + 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4 -
  // 1 = 145999 gives year 399, where plain division would give 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Undoes the month formula: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 / 153
  // = 1, April.
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

const int64_t kUnixEpochDays = DaysFromCivil(1970, 1, 1);
const int64_t kMinDays = 0;  // 0001-01-01
const int64_t kMaxDays = DaysFromCivil(9999, 12, 31);

int64_t TotalMilliseconds(const DateTime& t) {
  // Widening the hour first keeps the whole sum in 64 bits. Fields are not checked, so an hour of
  // 24 simply counts as the next midnight.
  return DaysFromCivil(t.year, t.month, t.day) * kMillisecondsPerDay +
         ((static_cast<int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

DateTime FromTotalMilliseconds(int64_t total) {
  const int64_t lowest = kMinDays * kMillisecondsPerDay;
  // The last millisecond of 9999-12-31. Clamping also makes the total non-negative, so the
  // divisions and remainders below give fields in range.
  const int64_t highest = (kMaxDays + 1) * kMillisecondsPerDay - 1;
  if (total < lowest) total = lowest;
  if (total > highest) total = highest;
  DateTime t;
  const int64_t days = total / kMillisecondsPerDay;
  int64_t rest = total % kMillisecondsPerDay;
  CivilFromDays(days, t.year, t.month, t.day);
  t.millisecond = static_cast<int>(rest % 1000);
  rest /= 1000;
  t.second = static_cast<int>(rest % 60);
  rest /= 60;
  t.minute = static_cast<int>(rest % 60);
  t.hour = static_cast<int>(rest / 60);
  return t;
}

// The caller must make sure that at + count lies within the text. On failure value holds the
// digits read so far.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& value) {
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Guards the table index; the 0 returned makes IsValid reject every day of such a month.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0 &&
         millisecond <= 999;
}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                                       int millisecond) {
  DateTime t{year, month, day, hour, minute, second, millisecond};
  if (!t.IsValid()) return std::nullopt;
  return t;
}

int64_t DateTime::Ticks() const { return TotalMilliseconds(*this) * kTicksPerMillisecond; }

// Parts of a millisecond are dropped: 19,999 ticks become 1 ms.
DateTime DateTime::FromTicks(int64_t ticks) { return FromTotalMilliseconds(ticks / kTicksPerMillisecond); }

int64_t DateTime::ToUnixMilliseconds() const { return TotalMilliseconds(*this) - kUnixEpochDays * kMillisecondsPerDay; }

int64_t DateTime::ToUnixSeconds() const {
  const int64_t ms = ToUnixMilliseconds();
  // For example, -1 ms gives -(1000 / 1000) = -1, and -1000 ms gives -(1999 / 1000) = -1 as well.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);  // floor, so the second containing the instant
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
  // Keep far-out inputs from overflowing; FromTotalMilliseconds clamps to the supported range.
  constexpr int64_t kLimit = INT64_C(400'000'000'000'000);
  // The limit is over 12,000 years, longer than the whole supported range, so cutting the input
  // here never changes the clamped result.
  if (milliseconds > kLimit) milliseconds = kLimit;
  if (milliseconds < -kLimit) milliseconds = -kLimit;
  return FromTotalMilliseconds(milliseconds + kUnixEpochDays * kMillisecondsPerDay);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  constexpr int64_t kLimit = INT64_C(400'000'000'000);
  // Must come before the multiplication by 1000, which could overflow otherwise.
  if (seconds > kLimit) seconds = kLimit;
  if (seconds < -kLimit) seconds = -kLimit;
  return FromUnixMilliseconds(seconds * 1000);
}

int DateTime::DayOfYear() const {
  return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1;
}

int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>((DaysFromCivil(year, month, day) + 1) % 7);
}

DateTime DateTime::AddMilliseconds(int64_t milliseconds) const {
  constexpr int64_t kLimit = INT64_C(400'000'000'000'000);
  if (milliseconds > kLimit) milliseconds = kLimit;
  if (milliseconds < -kLimit) milliseconds = -kLimit;
  return FromTotalMilliseconds(TotalMilliseconds(*this) + milliseconds);
}

DateTime DateTime::AddSeconds(double seconds) const {
  // NaN fails both limit comparisons below and would reach the integer cast, which is undefined
  // for it.
  if (std::isnan(seconds)) return *this;
  const double ms = std::round(seconds * 1000.0);
  constexpr double kLimit = 4e17;
  // Infinite or huge values are cut to a number int64_t can hold before the cast; AddMilliseconds
  // then narrows them further.
  return AddMilliseconds(static_cast<int64_t>(ms > kLimit ? kLimit : (ms < -kLimit ? -kLimit : ms)));
}

double DateTime::SecondsBetween(const DateTime& a, const DateTime& b) {
  return static_cast<double>(TotalMilliseconds(b) - TotalMilliseconds(a)) / 1000.0;
}

std::string DateTime::Format() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buffer;
}

std::optional<DateTime> DateTime::ParseOrError(std::string_view text, std::string& error) {
  constexpr std::string_view kShape = "YYYY-MM-DD HH:MM:SS";
// GCC 12 warns of an overlapping copy inside a string concatenation that has none (its bug 105651,
// optimised builds only).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
  const auto shapeError = [&] {
    error = "'" + std::string(text) + "' is not a date and time of the form " + std::string(kShape);
    return std::nullopt;
  };
#pragma GCC diagnostic pop
  // The exact length makes every fixed index below valid, so this test has to stay first.
  if (text.size() != kShape.size()) return shapeError();
  DateTime t;
  if (!ReadDigits(text, 0, 4, t.year) || text[4] != '-' || !ReadDigits(text, 5, 2, t.month) || text[7] != '-' ||
      !ReadDigits(text, 8, 2, t.day) || text[10] != ' ' || !ReadDigits(text, 11, 2, t.hour) || text[13] != ':' ||
      !ReadDigits(text, 14, 2, t.minute) || text[16] != ':' || !ReadDigits(text, 17, 2, t.second)) {
    return shapeError();
  }
  // ReadDigits accepts no sign, so only zero and too-large values remain to be caught. "2023-02-29
  // 00:00:00" has the right shape and fails here, as does year 0000. On success error is left
  // untouched.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) {
    error = "'" + std::string(text) + "' names a day that does not exist";
    return std::nullopt;
  }
  if (t.hour > 23 || t.minute > 59 || t.second > 59) {
    error = "'" + std::string(text) + "' names a time of day that does not exist";
    return std::nullopt;
  }
  return t;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  std::string ignored;
  return ParseOrError(text, ignored);
}

}  // namespace qm
