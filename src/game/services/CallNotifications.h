#pragma once
// The reminder that invites the player back. Every start of the game cancels the reminder of the
// previous start and schedules the next one: at least `minDate` days ahead, on a day the weekly
// schedule allows, at that day's time, titled and worded in the player's language.
//
// The schedule is a scene value: `dayOfWeek` entry k stands for the weekday k + 1 days after
// Sunday (entry 0 Monday ... entry 6 Sunday). A scan that would read past the list stops the
// scheduling with a warning and no new reminder (the old one stays cancelled).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/DateTime.h"

namespace qm {

class NotificationService;

// One day of the weekly schedule.
struct DayOfWeek {
  std::string dayName;  // for people reading the scene only
  bool alowRemind = true;
  std::string time;  // a time of day ("18:30", "6:30 PM", "2026-01-01 18:30:00"); only h:m:s count
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};

// Reads the time of day of a text that names a time or a date and time: "H:MM", "H:MM:SS", either
// with "AM"/"PM", optionally after a date "YYYY-MM-DD" (a date alone is midnight) and a space or
// "T". Nothing for any other text.
std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text);

class CallNotifications : public ComponentOf<CallNotifications> {
 public:
  static constexpr int kReminderId = 1;
  static constexpr uint32_t kColorRgb = 0xFF4444;  // RGBA (255, 68, 68, 255)
  static constexpr std::string_view kSmallIcon = "notify_icon_small";
  static constexpr std::string_view kLargeIcon = "app_icon";
  // What CountToDate returns when its scan would have to look outside the schedule.
  static constexpr int kOutsideSchedule = -1;

  std::vector<DayOfWeek> dayOfWeek;
  int minDate = 4;
  int timeDelay = 10;  // seconds until the reminder, set by the scheduling
  bool loopRemind = true;

  void Start() override;

  // The scheduling against a given service and moment (Start passes the platform's).
  void ScheduleReminder(NotificationService& service, const DateTime& now);

  // Days to add to minDate so the reminder lands on an allowed day; kOutsideSchedule when the scan
  // would look outside the list.
  int CountToDate(int minDateRemind) const;
  // Seconds from now's time of day to the time of schedule entry `index` (negative when that time is
  // earlier in the day); an unparsable time counts as midnight. `index` must lie inside the list.
  int SecondOnDate(int index, const DateTime& now) const;

 private:
  bool InSchedule(int index) const { return index >= 0 && index < static_cast<int>(dayOfWeek.size()); }
};

}  // namespace qm
