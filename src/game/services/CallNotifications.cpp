/*
 * Turns the weekly schedule into one pending reminder. Start hands the platform's notification
 * service and clock to ScheduleReminder, which cancels the old reminder, asks CountToDate how many
 * days to add to minDate, adds the time of day from SecondOnDate and passes the resulting delay to
 * the service. The times come from the scene as text and are read by ParseTimeOfDay, whose helpers
 * move a shared Cursor along the text. Both success and failure end in the same report step, which
 * feeds the event log and warns when nothing was scheduled.
 */
#include "game/services/CallNotifications.h"

#include <cctype>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Platform.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"

namespace qm {

namespace {

constexpr int kSecondsPerDay = 86400;

// A small cursor over the text, for the handful of forms ParseTimeOfDay accepts.
struct Cursor {
  std::string_view text;
  size_t at = 0;

  bool Done() const { return at >= text.size(); }
  void SkipSpaces() {
    while (!Done() && text[at] == ' ') ++at;
  }
  bool Take(char c) {
    if (Done() || text[at] != c) return false;
    ++at;
    return true;
  }
  // 1..maxDigits digits.
  std::optional<int> Number(size_t minDigits, size_t maxDigits) {
    size_t digits = 0;
    int value = 0;
    // The cast matters: std::isdigit is undefined for negative values, which a plain char can hold
    // for non-ASCII text. Callers ask for at most four digits, so value cannot overflow.
    while (!Done() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(text[at]))) {
      value = value * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    // The digits already read stay consumed on failure, so a caller that wants to try another form
    // must work on a copy, as SkipDate does.
    if (digits < minDigits) return std::nullopt;
    return value;
  }
};

// Moves past a leading "YYYY-MM-DD" of a real date; leaves the cursor alone otherwise.
bool SkipDate(Cursor& c) {
  Cursor probe = c;
  const auto year = probe.Number(4, 4);
  if (!year || !probe.Take('-')) return false;
  const auto month = probe.Number(1, 2);
  if (!month || !probe.Take('-')) return false;
  const auto day = probe.Number(1, 2);
  if (!day || !DateTime::Make(*year, *month, *day)) return false;
  c = probe;
  return true;
}

std::optional<TimeOfDay> ReadClock(Cursor& c) {
  TimeOfDay t;
  const auto hour = c.Number(1, 2);
  if (!hour || !c.Take(':')) return std::nullopt;
  const auto minute = c.Number(2, 2);
  if (!minute) return std::nullopt;
  // Starts at 0 so that "6:30" passes without seconds. Once a second colon is taken, exactly two
  // digits must follow, so "6:30:" fails.
  std::optional<int> second = 0;
  if (c.Take(':')) second = c.Number(2, 2);
  if (!second) return std::nullopt;
  t = {*hour, *minute, *second};
  c.SkipSpaces();
  const auto marker = [&](char first) {
    const size_t start = c.at;
    if ((c.Take(first) || c.Take(static_cast<char>(std::tolower(first)))) && (c.Take('M') || c.Take('m'))) return true;
    // An "A" or "P" without its "M" is put back; the leftover letter then makes ParseTimeOfDay
    // reject the text.
    c.at = start;
    return false;
  };
  const bool am = marker('A');
  const bool pm = !am && marker('P');
  if (am || pm) {
    if (t.hour < 1 || t.hour > 12) return std::nullopt;
    // The remainder maps 12 to 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12 and
    // 6 PM gives 18.
    t.hour = t.hour % 12 + (pm ? 12 : 0);
  }
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

}  // namespace

std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text) {
  Cursor c{text};
  c.SkipSpaces();
  const bool hasDate = SkipDate(c);
  // Midnight stands unless a clock is read, which covers a date alone. With "2026-01-01x" it also
  // stays midnight, but the unread "x" fails the Done check below.
  std::optional<TimeOfDay> time = TimeOfDay{};
  if (hasDate) {
    const bool separated = c.Take('T') || c.Take(' ');
    c.SkipSpaces();
    if (separated && !c.Done()) time = ReadClock(c);
  } else {
    time = ReadClock(c);
  }
  c.SkipSpaces();
  if (!time || !c.Done()) return std::nullopt;
  return time;
}

int CallNotifications::CountToDate(int minDateRemind) const {
  int m = minDateRemind;
  // Wraps into the next week once: minDate 4 on a Friday (5) gives 9, then 2, which is entry 1,
  // Tuesday.
  if (m >= 8) m -= 7;
  if (m - 1 < 0) return kOutsideSchedule;
  const int count = static_cast<int>(dayOfWeek.size());
  // Forward from entry m - 1 to the first allowed entry or the end of the list.
  int k = -1;
  while (m + k < count && !dayOfWeek[static_cast<size_t>(m + k)].alowRemind) ++k;
  // k started at -1, so k + 1 is the number of entries passed over. With m = 3, entries 2 and 3
  // barred and entry 4 allowed, k ends at 1 and the result is 2.
  if (k != -1) return k + 1;
  // Entry m - 1 is allowed or past the end: the first allowed entry from the start of the week.
  for (int i = 0; i <= m - 2; ++i) {
    if (!InSchedule(i)) return kOutsideSchedule;
    if (dayOfWeek[static_cast<size_t>(i)].alowRemind) return i;
  }
  return m <= 1 ? 0 : m - 1;
}

int CallNotifications::SecondOnDate(int index, const DateTime& now) const {
  const TimeOfDay at = ParseTimeOfDay(dayOfWeek.at(static_cast<size_t>(index)).time).value_or(TimeOfDay{});
  // For an entry at 18:30:00 and a present time of 20:00:00 this is -7200 + 1800 = -5400.
  return (at.hour - now.hour) * 3600 + (at.minute - now.minute) * 60 + (at.second - now.second);
}

void CallNotifications::Start() {
  Platform& platform = Platform::Current();
  ScheduleReminder(platform.notifications(), platform.clock().Now());
}

void CallNotifications::ScheduleReminder(NotificationService& service, const DateTime& now) {
  bool cancelled = false;
  // A failed cancel is only logged, and scheduling goes on.
  if (NotificationResult r = service.Cancel(kReminderId, &cancelled); !r.ok) {
    log::Warning("reminder " + std::to_string(kReminderId) + " could not be cancelled: " + r.error);
  }
  Json event = Json::MakeObject();
  event.Set("id", kReminderId);
  event.Set("backend", std::string(service.Name()));
  event.Set("cancelled", cancelled);
  // Moves the event away when it emits, so it may run once per call and all other fields must be
  // set before it.
  const auto report = [&](bool scheduled, const std::string& problem) {
    if (!problem.empty()) log::Warning("no reminder scheduled: " + problem);
    if (!EventLog::enabled()) return;
    event.Set("scheduled", scheduled);
    if (!problem.empty()) event.Set("error", problem);
    EventLog::Emit("reminder", std::move(event));
  };

  const int r = CountToDate(minDate + now.DayOfWeek());
  const int n = r + minDate;
  // r is tested first because with r = -1 and minDate 4, n would be 3 and n - 1 would still look
  // like a valid entry.
  if (r == kOutsideSchedule || !InSchedule(n - 1)) {
    report(false, "the weekly schedule has no entry for day " + std::to_string(r == kOutsideSchedule ? -1 : n) + " (" +
                      std::to_string(dayOfWeek.size()) + " entries, minDate " + std::to_string(minDate) + ")");
    return;
  }
  // With n = 4 and a time of day 5400 seconds earlier than now, the delay is 345600 - 5400 =
  // 340200 seconds.
  timeDelay = n * kSecondsPerDay + SecondOnDate(n - 1, now);
  log::Debug("=====\nRimind after: " + std::to_string(n) + " days count down: " + std::to_string(timeDelay) +
             " secs\n======");

  const int language = Modules::indexLanguage;
  // An index outside the language tables falls back to the first language.
  const bool known = language >= 0 && static_cast<size_t>(language) < AllLanguages::languageCount;
  Reminder reminder;
  reminder.id = kReminderId;
  reminder.delaySeconds = timeDelay;
  reminder.title = std::string(AllLanguages::notifiTitle[known ? language : 0]);
  reminder.text = std::string(AllLanguages::notifiContent[known ? language : 0]);
  reminder.colorRgb = kColorRgb;
  reminder.smallIcon = std::string(kSmallIcon);
  reminder.largeIcon = std::string(kLargeIcon);
  reminder.inexact = !loopRemind;
  const NotificationResult done =
      loopRemind ? service.ScheduleRepeating(reminder, timeDelay) : service.ScheduleOnce(reminder);
  event.Set("days", n);
  event.Set("delay", timeDelay);
  event.Set("repeat", loopRemind ? timeDelay : 0);
  report(done.ok, done.ok ? std::string() : done.error);
}

}  // namespace qm
