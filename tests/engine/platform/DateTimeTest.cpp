/*
 * Checks the calendar arithmetic, the text form and the clock built on them. Most values are made
 * with At and compared after a trip through Unix time, ticks or text, with the C library as the
 * reference for a long run of dates. A fixed Clock starts from option text and moves only through
 * Advance, while the system Clock is compared with the time read just before and after it. Bad
 * dates come back as empty optionals, or as a PlatformError when they arrive through the clock
 * option.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/PlatformError.h"

namespace qm {
namespace {

// Parts left out mean midnight. A bad date fails the test but does not stop it, so value_or
// supplies something to return.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  auto t = DateTime::Make(y, mo, d, h, mi, s, ms);
  EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d;
  return t.value_or(DateTime{});
}

TEST(DateTime, KnownEpochValues) {
  EXPECT_EQ(At(1970, 1, 1).ToUnixSeconds(), 0);
  EXPECT_EQ(At(2000, 3, 1).ToUnixSeconds(), 951868800);
  // One past the largest signed 32-bit value, so a narrower count would overflow here.
  EXPECT_EQ(At(2038, 1, 19, 3, 14, 8).ToUnixSeconds(), INT64_C(2147483648));
  EXPECT_EQ(At(1969, 12, 31, 23, 59, 59, 500).ToUnixMilliseconds(), -500);
  // Half a second before 1970 rounds down to -1. Cutting towards zero would give 0 and place it in
  // the wrong second.
  EXPECT_EQ(At(1969, 12, 31, 23, 59, 59, 500).ToUnixSeconds(), -1);
  EXPECT_EQ(At(1, 1, 1).Ticks(), 0);
  // 719162 days lie between year 1 and 1970, and a day has 864000000000 ticks of 100 ns, which
  // multiply to this number.
  EXPECT_EQ(At(1970, 1, 1).Ticks(), INT64_C(621355968000000000));
  EXPECT_EQ(DateTime::FromTicks(INT64_C(621355968000000000)), At(1970, 1, 1));
  EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_C(1709210096789)), At(2024, 2, 29, 12, 34, 56, 789));
}

// The loop steps by a day plus 3661 s, so the hour, minute and second change along with the date.
// ASSERT stops at the first mismatch instead of reporting thousands.
TEST(DateTime, AgreesWithTheCLibraryDayByDay) {
  // Every day from 1901 to 2099 against timegm/gmtime_r, an independent calendar implementation.
  for (std::time_t seconds = -2177452800; seconds < 4102444800; seconds += 86400 + 3661) {
    std::tm tm{};
    ASSERT_NE(gmtime_r(&seconds, &tm), nullptr);
    const DateTime t = DateTime::FromUnixSeconds(seconds);
    // tm counts years from 1900 and both months and days of the year from 0, hence the offsets.
    // Weekdays need none, as both sides start with Sunday as 0.
    ASSERT_EQ(t.year, tm.tm_year + 1900) << seconds;
    ASSERT_EQ(t.month, tm.tm_mon + 1) << seconds;
    ASSERT_EQ(t.day, tm.tm_mday) << seconds;
    ASSERT_EQ(t.hour, tm.tm_hour) << seconds;
    ASSERT_EQ(t.minute, tm.tm_min) << seconds;
    ASSERT_EQ(t.second, tm.tm_sec) << seconds;
    ASSERT_EQ(t.DayOfYear(), tm.tm_yday + 1) << seconds;
    ASSERT_EQ(t.DayOfWeek(), tm.tm_wday) << seconds;
    ASSERT_EQ(t.ToUnixSeconds(), seconds);
  }
}

TEST(DateTime, TicksRoundTripAcrossTheWholeRange) {
  // Covers both ends of the calendar, ordinary leap years, century years that are not leap (100,
  // 1900, 2100) and those that are (400, 1600, 2000).
  for (int year : {1, 4, 99, 100, 400, 1600, 1900, 2000, 2100, 9999}) {
    for (int month : {1, 2, 3, 12}) {
      // The last millisecond of a month, where an error of one unit would show up as the next
      // month.
      const DateTime t = At(year, month, DateTime::DaysInMonth(year, month), 23, 59, 59, 999);
      EXPECT_EQ(DateTime::FromTicks(t.Ticks()), t) << t.Format();
      EXPECT_EQ(DateTime::FromUnixMilliseconds(t.ToUnixMilliseconds()), t) << t.Format();
    }
  }
  // Out of range counts are held at the ends of the calendar.
  EXPECT_EQ(DateTime::FromTicks(-1), At(1, 1, 1));
  // This count lies more than 28000 years after 1970, so it is held at the last millisecond of
  // 9999.
  EXPECT_EQ(DateTime::FromUnixSeconds(INT64_C(900000000000)), At(9999, 12, 31, 23, 59, 59, 999));
}

TEST(DateTime, DayOfYearAndLeapYears) {
  EXPECT_EQ(At(2023, 12, 31).DayOfYear(), 365);
  EXPECT_EQ(At(2024, 12, 31).DayOfYear(), 366);
  // 31 + 29 + 1 = 61 in a leap year, and 31 + 28 + 1 = 60 in the next line.
  EXPECT_EQ(At(2024, 3, 1).DayOfYear(), 61);
  EXPECT_EQ(At(2023, 3, 1).DayOfYear(), 60);
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  // Make refuses a bad part and does not carry it over: 29 February 2023 does not become 1 March,
  // nor hour 24 the next midnight.
  EXPECT_FALSE(DateTime::Make(2023, 2, 29).has_value());
  EXPECT_TRUE(DateTime::Make(2024, 2, 29).has_value());
  EXPECT_FALSE(DateTime::Make(2024, 4, 31).has_value());
  EXPECT_FALSE(DateTime::Make(2024, 1, 1, 24).has_value());
  EXPECT_FALSE(DateTime::Make(2024, 0, 1).has_value());
  EXPECT_FALSE(DateTime::Make(10000, 1, 1).has_value());
}

TEST(DateTime, AddingTimeCrossesDaysMonthsAndYears) {
  EXPECT_EQ(At(2023, 12, 31, 23, 59, 59).AddSeconds(1), At(2024, 1, 1));
  EXPECT_EQ(At(2024, 2, 28, 12).AddSeconds(86400), At(2024, 2, 29, 12));
  EXPECT_EQ(At(2023, 2, 28, 12).AddSeconds(86400), At(2023, 3, 1, 12));
  // Fractions and negative amounts are allowed. A quarter second back from New Year leaves 750 ms
  // in the old year.
  EXPECT_EQ(At(2024, 1, 1).AddSeconds(-0.25), At(2023, 12, 31, 23, 59, 59, 750));
  EXPECT_EQ(At(2024, 1, 1).AddMilliseconds(1500), At(2024, 1, 1, 0, 0, 1, 500));
  // The result is the second time minus the first: one day of 86400 s plus 1.5 s. Swapping the
  // order makes it negative.
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(At(2024, 1, 1), At(2024, 1, 2, 0, 0, 1, 500)), 86401.5);
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(At(2024, 1, 2), At(2024, 1, 1)), -86400.0);
  // Seconds have to outrank milliseconds when comparing.
  EXPECT_LT(At(2024, 1, 1, 0, 0, 0, 1), At(2024, 1, 1, 0, 0, 1));
}

TEST(DateTime, FormatAndParse) {
  // The year is padded to four digits and the 890 ms are dropped.
  EXPECT_EQ(At(7, 3, 4, 5, 6, 7, 890).Format(), "0007-03-04 05:06:07");
  EXPECT_EQ(DateTime::Parse("2024-02-29 23:59:59"), At(2024, 2, 29, 23, 59, 59));
  const DateTime t = At(2031, 11, 9, 8, 7, 6);
  // Holds because t has no milliseconds; a time that had them would not come back equal.
  EXPECT_EQ(DateTime::Parse(t.Format()), t);
}

TEST(DateTime, ParseErrorsSayWhatIsWrong) {
  struct Case {
    std::string text;
    std::string problem;
  };
  // The shape is checked strictly first, down to a trailing space or a sign in place of a digit.
  // Only well-formed text gets as far as the messages about the day or the time.
  const std::vector<Case> cases = {
      {"", "of the form YYYY-MM-DD HH:MM:SS"},
      {"2024-1-01 00:00:00", "of the form"},
      {"2024-01-01T00:00:00", "of the form"},
      {"2024-01-01 00:00:00 ", "of the form"},
      {"2024-01-01 00:00", "of the form"},
      {"2024/01/01 00:00:00", "of the form"},
      {"+024-01-01 00:00:00", "of the form"},
      {"2024-02-30 00:00:00", "day that does not exist"},
      {"2023-02-29 10:00:00", "day that does not exist"},
      {"2024-13-01 00:00:00", "day that does not exist"},
      {"0000-01-01 00:00:00", "day that does not exist"},
      {"2024-01-01 24:00:00", "time of day that does not exist"},
      {"2024-01-01 00:60:00", "time of day that does not exist"},
      {"2024-01-01 00:00:60", "time of day that does not exist"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DateTime::ParseOrError(c.text, error).has_value()) << c.text;
    EXPECT_NE(error.find(c.problem), std::string::npos) << "'" << c.text << "': " << error;
    // The message quotes the input as given, so empty text appears as a pair of quotes.
    EXPECT_NE(error.find("'" + c.text + "'"), std::string::npos) << error;
  }
}

TEST(Clock, FixedClockMovesOnlyWithReportedTime) {
  Clock clock = Clock::FromOption("2024-12-31 23:59:58");
  ASSERT_TRUE(clock.IsFixed());
  EXPECT_EQ(clock.Now(), At(2024, 12, 31, 23, 59, 58));
  // 120 frames of 1/60 s make 2 s, which carries the clock over New Year. The exact match means
  // that rounding in the small steps must not add up to a visible millisecond.
  for (int frame = 0; frame < 120; ++frame) clock.Advance(1.0 / 60.0);
  EXPECT_EQ(clock.Now(), At(2025, 1, 1));
  // A negative or NaN step is ignored. Only the 1.25 s that follow count, giving 1 s and 250 ms.
  clock.Advance(-5.0);
  clock.Advance(std::nan(""));
  clock.Advance(1.25);
  EXPECT_EQ(clock.Now(), At(2025, 1, 1, 0, 0, 1, 250));
}

TEST(Clock, BadNowOptionIsAnError) {
  try {
    Clock::FromOption("2024-02-30 10:00:00");
    FAIL() << "expected an error";
  } catch (const PlatformError& e) {
    // The parser's message is kept whole, with the option's name put in front.
    EXPECT_EQ(std::string(e.what()), "--now: '2024-02-30 10:00:00' names a day that does not exist");
  }
}

TEST(Clock, SystemClockIsLocalTime) {
  const Clock clock;
  EXPECT_FALSE(clock.IsFixed());
  // Bracketed by the system time before and after, so no delay between the reads can fail it.
  const std::time_t before = std::time(nullptr);
  const DateTime now = clock.Now();
  const std::time_t after = std::time(nullptr);
  std::tm asTm{};
  asTm.tm_year = now.year - 1900;
  asTm.tm_mon = now.month - 1;
  asTm.tm_mday = now.day;
  asTm.tm_hour = now.hour;
  asTm.tm_min = now.minute;
  asTm.tm_sec = now.second;
  // Lets mktime work out for itself whether daylight saving time applies on that date.
  asTm.tm_isdst = -1;
  const std::time_t shown = std::mktime(&asTm);
  EXPECT_GE(shown, before - 1) << now.Format();
  EXPECT_LE(shown, after + 1) << now.Format();
}

}  // namespace
}  // namespace qm
