// The return reminder: the day scan, the delay, the texts, and what a start leaves scheduled.
#include "game/services/CallNotifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Json.h"
#include "engine/platform/Notifications.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"

namespace qm {
namespace {

// 2026-12-23 is a Wednesday (weekday 3).
DateTime At(int day, int hour, int minute, int second) { return *DateTime::Make(2026, 12, day, hour, minute, second); }

// Seven entries; `allowed` has one letter per day from Monday, 'y' allowed, anything else not.
std::vector<DayOfWeek> Week(std::string_view allowed, const std::string& time = "19:00:00") {
  static const char* kNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  std::vector<DayOfWeek> week;
  for (size_t i = 0; i < allowed.size(); ++i) week.push_back({kNames[i % 7], allowed[i] == 'y', time});
  return week;
}

class CallNotificationsTest : public ::testing::Test {
 protected:
  CallNotificationsTest() {
    Modules::ResetToDefaults();
    EventLog::SetEnabled(true);
    EventLog::SetSink([this](const std::string& line) {
      if (auto j = Json::Parse(line); j && (*j)["event"].AsString() == "reminder") events.push_back(*j);
    });
  }
  ~CallNotificationsTest() override {
    EventLog::SetSink(nullptr);
    EventLog::SetEnabled(false);
    Modules::ResetToDefaults();
  }

  const Reminder* Pending() const {
    auto it = service.Pending().find(CallNotifications::kReminderId);
    return it == service.Pending().end() ? nullptr : &it->second;
  }

  CallNotifications calls;
  RecordingNotifications service;
  std::vector<Json> events;
};

TEST_F(CallNotificationsTest, WorkedExampleFourDaysLaterAtTheScheduleTime) {
  calls.dayOfWeek = Week("yyyyyyy");
  calls.ScheduleReminder(service, At(23, 10, 0, 0));  // Wednesday 10:00, schedule at 19:00
  EXPECT_EQ(calls.CountToDate(calls.minDate + 3), 0);
  const int expected = 4 * 86400 + 9 * 3600;
  EXPECT_EQ(calls.timeDelay, expected);
  const Reminder* r = Pending();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->delaySeconds, expected);
  EXPECT_EQ(r->repeatSeconds, expected);  // the repeat interval is the first delay, not a day or a week
  EXPECT_EQ(r->title, "Quillmarsh");
  EXPECT_EQ(r->text, AllLanguages::notifiContent[0]);
  EXPECT_EQ(r->colorRgb, 0xFF4444u);
  EXPECT_TRUE(r->sound && r->vibrate && r->lights);
  EXPECT_EQ(r->smallIcon, "notify_icon_small");
  EXPECT_EQ(r->largeIcon, "app_icon");
  EXPECT_FALSE(r->inexact);

  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0]["scheduled"].AsBool());
  EXPECT_FALSE(events[0]["cancelled"].AsBool());  // nothing was pending before the first start
  EXPECT_EQ(events[0]["delay"].AsNumber(), expected);
  EXPECT_EQ(events[0]["repeat"].AsNumber(), expected);
  EXPECT_EQ(events[0]["days"].AsNumber(), 4);
  EXPECT_EQ(events[0]["backend"].AsString(), "record");
}

TEST_F(CallNotificationsTest, TheTimeOfDayShortensOrLengthensTheDelay) {
  calls.dayOfWeek = Week("yyyyyyy");
  struct Case {
    DateTime now;
    std::string time;
    int seconds;  // SecondOnDate of the entry
  } cases[] = {
      {At(23, 20, 30, 15), "19:00:00", -(1 * 3600 + 30 * 60 + 15)},  // earlier in the day: shorter
      {At(23, 8, 15, 0), "19:00:00", 10 * 3600 + 45 * 60},           // later: longer
      {At(23, 19, 0, 0), "19:00:00", 0},
      {At(23, 9, 26, 53), "6:30 PM", 9 * 3600 + 3 * 60 + 7},
      {At(23, 9, 26, 53), "soon", -(9 * 3600 + 26 * 60 + 53)},  // unparsable: midnight of that day
      {At(23, 9, 26, 53), "", -(9 * 3600 + 26 * 60 + 53)},
  };
  for (const Case& c : cases) {
    calls.dayOfWeek = Week("yyyyyyy", c.time);
    EXPECT_EQ(calls.SecondOnDate(3, c.now), c.seconds) << c.time << " at " << c.now.Format();
    calls.ScheduleReminder(service, c.now);
    ASSERT_NE(Pending(), nullptr);
    EXPECT_EQ(Pending()->delaySeconds, 4 * 86400 + c.seconds) << c.time << " at " << c.now.Format();
  }
}

TEST_F(CallNotificationsTest, OneShotReminderHasNoRepeatAndMayBeShifted) {
  calls.dayOfWeek = Week("yyyyyyy");
  calls.loopRemind = false;
  calls.ScheduleReminder(service, At(23, 10, 0, 0));
  ASSERT_NE(Pending(), nullptr);
  EXPECT_EQ(Pending()->delaySeconds, 4 * 86400 + 9 * 3600);
  EXPECT_EQ(Pending()->repeatSeconds, 0);
  EXPECT_TRUE(Pending()->inexact);
  EXPECT_EQ(events.back()["repeat"].AsNumber(), 0);
}

TEST_F(CallNotificationsTest, EveryStartReplacesTheReminderOfThePreviousStart) {
  calls.dayOfWeek = Week("yyyyyyy");
  calls.ScheduleReminder(service, At(23, 10, 0, 0));
  calls.ScheduleReminder(service, At(24, 12, 0, 0));
  ASSERT_EQ(service.Pending().size(), 1u);
  EXPECT_EQ(Pending()->delaySeconds, 4 * 86400 + 7 * 3600);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[1]["cancelled"].AsBool());
}

TEST_F(CallNotificationsTest, ReminderSpeaksThePlayersLanguage) {
  calls.dayOfWeek = Week("yyyyyyy");
  Modules::indexLanguage = 7;  // Japanese
  calls.ScheduleReminder(service, At(23, 10, 0, 0));
  ASSERT_NE(Pending(), nullptr);
  EXPECT_EQ(Pending()->text, AllLanguages::notifiContent[7]);
  EXPECT_EQ(Pending()->title, AllLanguages::notifiTitle[7]);
}

TEST_F(CallNotificationsTest, IndexPastTheListStopsWithoutAReminderAndTheOldOneStaysCancelled) {
  Reminder old;
  old.id = CallNotifications::kReminderId;
  old.delaySeconds = 100;
  old.title = "old";
  ASSERT_TRUE(service.ScheduleOnce(old).ok);
  // Sunday (weekday 0): m = 4; Thursday to Sunday are closed, so the scan runs to the end of the
  // list and the reminder would fall on day 8, whose entry 7 does not exist.
  calls.dayOfWeek = Week("yyynnnn");
  EXPECT_EQ(calls.CountToDate(4), 4);
  calls.timeDelay = 10;
  calls.ScheduleReminder(service, At(27, 10, 0, 0));
  EXPECT_EQ(Pending(), nullptr);
  EXPECT_EQ(calls.timeDelay, 10);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0]["cancelled"].AsBool());
  EXPECT_FALSE(events[0]["scheduled"].AsBool());
  EXPECT_NE(events[0]["error"].AsString().find("no entry for day 8"), std::string::npos)
      << events[0]["error"].AsString();
}

TEST_F(CallNotificationsTest, CountToDateScansForwardThenFromTheStartOfTheWeek) {
  struct Case {
    const char* week;
    int argument;
    int result;
  } cases[] = {
      {"yyyyyyy", 7, 0},   // the worked example: entry 6 allowed, entry 0 the first allowed
      {"nyyyyyy", 7, 1},   // ... the first allowed from the start is entry 1
      {"nnnnnnn", 7, 1},   // entry 6 closed: one step forward reaches the end of the list
      {"yyynnnn", 4, 4},   // forward over four closed days to the end of the list
      {"yyynnny", 4, 3},   // forward to Sunday
      {"yyyynyy", 5, 1},   // entry 4 closed, entry 5 open
      {"yyyyyyy", 10, 0},  // 10 wraps to 3
      {"nnyyyyy", 8, 2},   // 8 wraps to 1: entries 0 and 1 closed, entry 2 open
      {"yyyyyyy", 1, 0},   // m <= 1 with entry 0 allowed
      {"nnnnnnn", 1, 7},   // entry 0 closed, the scan runs to the end
      {"nnn", 4, 3},       // m - 1 just past the end and nothing allowed before it: m - 1
  };
  for (const Case& c : cases) {
    calls.dayOfWeek = Week(c.week);
    EXPECT_EQ(calls.CountToDate(c.argument), c.result) << c.week << " m=" << c.argument;
  }
}

TEST_F(CallNotificationsTest, CountToDateNeverLooksOutsideTheList) {
  calls.dayOfWeek = Week("yyyyyyy");
  EXPECT_EQ(calls.CountToDate(0), CallNotifications::kOutsideSchedule);  // entry -1
  calls.dayOfWeek = Week("nnn");                                         // a short list: m - 1 = 5 is past its end
  EXPECT_EQ(calls.CountToDate(6), CallNotifications::kOutsideSchedule);
  calls.dayOfWeek = Week("nny");
  EXPECT_EQ(calls.CountToDate(6), 2);  // ... unless an allowed entry comes first
  calls.dayOfWeek.clear();
  EXPECT_EQ(calls.CountToDate(4), CallNotifications::kOutsideSchedule);
  calls.ScheduleReminder(service, At(23, 10, 0, 0));
  EXPECT_EQ(Pending(), nullptr);
}

TEST(ParseTimeOfDay, ReadsClockTimesAndDateTimes) {
  struct Case {
    const char* text;
    int hour, minute, second;
  } good[] = {
      {"18:30", 18, 30, 0},        {"7:05:09", 7, 5, 9},   {" 19:00:00 ", 19, 0, 0}, {"6:30 PM", 18, 30, 0},
      {"12:05 am", 0, 5, 0},       {"12:00 PM", 12, 0, 0}, {"2026-01-01", 0, 0, 0},  {"2026-01-01 18:30:00", 18, 30, 0},
      {"2026-1-2T07:00", 7, 0, 0},
  };
  for (const Case& c : good) {
    const auto t = ParseTimeOfDay(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(t->hour, c.hour) << c.text;
    EXPECT_EQ(t->minute, c.minute) << c.text;
    EXPECT_EQ(t->second, c.second) << c.text;
  }
  for (const char* bad : {"", "soon", "18", "18:3", "24:00", "18:60", "18:30:61", "13:00 PM", "0:30 AM",
                          "18:30 tomorrow", "2026-02-30 10:00", "18h30"}) {
    EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
  }
}

}  // namespace
}  // namespace qm
