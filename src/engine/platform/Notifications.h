#pragma once
// Local reminders: a notification the desktop shows later, even when the game is not running.
//
// Contract:
// - A reminder has an identifier; scheduling one replaces any pending reminder with the same
//   identifier, so at most one per identifier is ever pending. Cancel removes it (cancelling one
//   that is not pending is fine and reports nothing was pending).
// - A reminder fires `delaySeconds` after it is scheduled, then, when `repeatSeconds` > 0, again
//   every `repeatSeconds`. Delays must be at least one second.
// - Two backends. `SystemdNotifications` makes one transient timer of the user's own systemd
//   manager per identifier (unit "quillmarsh-reminder-ID"), which runs notify-send; its programs
//   are started with an argument vector (posix_spawn), never through a shell, and nothing outside
//   the user's session is touched. `RecordingNotifications` keeps the schedule in memory (headless
//   runs, tests, machines without a user systemd session).
// - Failures are returned as a text naming what went wrong; nothing throws.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/Environment.h"

namespace qm {

struct Reminder {
  int id = 1;
  int64_t delaySeconds = 0;
  int64_t repeatSeconds = 0;  // 0: fires once
  std::string title;
  std::string text;
  uint32_t colorRgb = 0;  // 0xRRGGBB
  bool sound = true;
  bool vibrate = true;
  bool lights = true;
  std::string smallIcon;  // resource names of the icons
  std::string largeIcon;
  bool inexact = false;  // the scheduler may move it a little to save power

  friend bool operator==(const Reminder&, const Reminder&) = default;
};

struct NotificationResult {
  bool ok = false;
  std::string error;  // why it failed, when !ok
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  // "systemd" or "record", for logs and events.
  virtual std::string_view Name() const = 0;
  // Removes the pending reminder with this identifier. `wasPending` (when given) tells whether one was.
  virtual NotificationResult Cancel(int id, bool* wasPending = nullptr) = 0;
  // One-shot form: fires once after delaySeconds (repeatSeconds is ignored).
  NotificationResult ScheduleOnce(Reminder reminder);
  // Repeating form: first after delaySeconds, then every repeatSeconds.
  NotificationResult ScheduleRepeating(Reminder reminder, int64_t repeatSeconds);

  // An empty text when the reminder may be scheduled, else what is wrong with it.
  static std::string Check(const Reminder& reminder);
  // Where the backend looks for the reminders' icons (NAME.png), if it shows any.
  virtual std::optional<std::filesystem::path> IconFolder() const { return std::nullopt; }

 protected:
  virtual NotificationResult Schedule(const Reminder& reminder) = 0;
};

class RecordingNotifications : public NotificationService {
 public:
  std::string_view Name() const override { return "record"; }
  NotificationResult Cancel(int id, bool* wasPending = nullptr) override;
  // The pending reminders by identifier.
  const std::map<int, Reminder>& Pending() const { return pending_; }

 protected:
  NotificationResult Schedule(const Reminder& reminder) override;

 private:
  std::map<int, Reminder> pending_;
};

// Runs a program with its arguments (argv[0] is the program) and waits for it, at most
// `timeoutSeconds`; returns its exit status, or an error text. Replaceable in tests.
struct ProgramRun {
  int exitStatus = -1;
  std::string error;   // set when the program could not be started, was killed or timed out
  std::string output;  // what it wrote to standard error and standard output
};
using ProgramRunner = std::function<ProgramRun(const std::vector<std::string>& argv)>;
ProgramRun RunProgram(const std::vector<std::string>& argv, double timeoutSeconds = 10.0);

class SystemdNotifications : public NotificationService {
 public:
  struct Programs {
    std::string systemdRun = "systemd-run";
    std::string systemctl = "systemctl";
    std::string notifySend;  // absolute path; the timer's service runs it without a PATH search
  };

  // `now` gives the system's local time, from which the first firing's calendar time is worked
  // out; `iconFolder` holds icons as NAME.png (a missing one falls back to a themed icon).
  SystemdNotifications(Programs programs, ProgramRunner runner, std::function<DateTime()> now,
                       std::filesystem::path iconFolder);

  // Whether this environment has a user systemd session with the programs a reminder needs; the
  // programs found, or why not in `why`.
  static std::optional<Programs> Detect(const Environment& env, std::string& why);

  std::string_view Name() const override { return "systemd"; }
  std::optional<std::filesystem::path> IconFolder() const override { return iconFolder_; }
  NotificationResult Cancel(int id, bool* wasPending = nullptr) override;

  static std::string UnitName(int id);  // "quillmarsh-reminder-ID"
  // The command lines, as argument vectors, without running them.
  std::vector<std::string> ScheduleCommand(const Reminder& reminder) const;
  std::vector<std::string> CancelCommand(int id) const;
  std::vector<std::string> ResetFailedCommand(int id) const;

 protected:
  NotificationResult Schedule(const Reminder& reminder) override;

 private:
  std::string IconArgument(const std::string& name) const;

  Programs programs_;
  ProgramRunner runner_;
  std::function<DateTime()> now_;
  std::filesystem::path iconFolder_;
};

// The searched PATH entry holding an executable `name`, or nothing.
std::optional<std::filesystem::path> FindProgram(std::string_view name, const Environment& env);

}  // namespace qm
