/*
 * Checks reminders and hands them to a backend: one records them in a map, the other turns them
 * into timers of the user's systemd manager. Both public scheduling forms settle the repeat
 * interval, run Check, and then call the backend's Schedule. The systemd backend builds argument
 * vectors and passes them to its runner, first cancelling the old timer and then creating the new
 * one under the same unit name. Detect supplies the program paths that these vectors start with.
 * RunProgram does the actual spawning, collects output and turns the way a program ended into a
 * status or an error text.
 */
#include "engine/platform/Notifications.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

extern char** environ;

namespace qm {

namespace fs = std::filesystem;

namespace {

// Longer than any reminder a game would want; keeps the calendar time inside DateTime's years.
constexpr int64_t kMaxDelaySeconds = int64_t{10} * 366 * 86400;
// What the desktop shows when the game ships no picture of that name.
constexpr std::string_view kFallbackIcon = "applications-games";

// The texts end up as C strings in an argument vector, where a NUL would cut them short.
bool HasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

}  // namespace

// ---- NotificationService

std::string NotificationService::Check(const Reminder& reminder) {
  if (reminder.id < 0) return "reminder identifier " + std::to_string(reminder.id) + " is negative";
  // The upper bound is inclusive: 316224000 s passes and 316224001 s is refused.
  if (reminder.delaySeconds < 1 || reminder.delaySeconds > kMaxDelaySeconds) {
    return "reminder delay " + std::to_string(reminder.delaySeconds) + " s is outside 1 s .. 10 years";
  }
  if (reminder.repeatSeconds < 0 || reminder.repeatSeconds > kMaxDelaySeconds) {
    return "reminder repeat interval " + std::to_string(reminder.repeatSeconds) + " s is outside 0 .. 10 years";
  }
  if (reminder.title.empty()) return "reminder title is empty";
  if (HasNul(reminder.title) || HasNul(reminder.text)) return "reminder title or text holds a NUL character";
  return {};
}

NotificationResult NotificationService::ScheduleOnce(Reminder reminder) {
  // Cleared before Check, so a leftover repeat value outside the range cannot get a one-shot
  // reminder refused.
  reminder.repeatSeconds = 0;
  if (std::string problem = Check(reminder); !problem.empty()) return {false, std::move(problem)};
  return Schedule(reminder);
}

NotificationResult NotificationService::ScheduleRepeating(Reminder reminder, int64_t repeatSeconds) {
  // Check accepts 0 as "fires once", so the repeating form has to refuse it here.
  if (repeatSeconds < 1) return {false, "repeat interval " + std::to_string(repeatSeconds) + " s is below 1 s"};
  reminder.repeatSeconds = repeatSeconds;
  if (std::string problem = Check(reminder); !problem.empty()) return {false, std::move(problem)};
  return Schedule(reminder);
}

// ---- RecordingNotifications

NotificationResult RecordingNotifications::Cancel(int id, bool* wasPending) {
  const bool erased = pending_.erase(id) > 0;
  if (wasPending) *wasPending = erased;
  return {true, {}};
}

NotificationResult RecordingNotifications::Schedule(const Reminder& reminder) {
  // Assignment through the key replaces an earlier reminder with the same identifier. Nothing here
  // fires entries, so one stays until it is cancelled or replaced.
  pending_[reminder.id] = reminder;
  return {true, {}};
}

// ---- Running a program without a shell

ProgramRun RunProgram(const std::vector<std::string>& argv, double timeoutSeconds) {
  ProgramRun result;
  if (argv.empty()) {
    result.error = "no program to run";
    return result;
  }
  // These pointers borrow the strings in argv, which must stay unchanged until the spawn returns.
  // The closing null marks the end of the vector.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps both original pipe ends out of the started program; the copies made by
  // dup2 below lose the flag and survive as its output streams.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  pid_t pid = 0;
  // posix_spawnp: a PATH search and an exec of the program itself; no shell sees the arguments.
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  // The parent's own write end goes too: read reports end of output only when no writer is left.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // posix_spawnp returns the error number instead of setting errno, so rc is what strerror gets.
  if (rc != 0) {
    ::close(pipeFds[0]);
    result.error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return result;
  }

  // Fixed once for the whole loop, so a program that keeps writing does not extend its time. The
  // steady clock ignores changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  bool timedOut = false;
  char buffer[512];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast drops fractions, so 0.4 ms left already counts as timed out.
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      // Zero from poll means the time ran out; a negative value is a poll failure, which ends the
      // reading without marking a timeout.
      timedOut = ready == 0;
      break;
    }
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // end of output: the program closed it, normally by exiting
    // The size is tested before appending, so the text can reach 16383 + 512 = 16895 bytes. Later
    // output is still read and dropped, because a full pipe would block the program.
    if (result.output.size() < 16 * 1024) result.output.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  // Must come before waitpid, which would otherwise wait for the program to end by itself. The
  // child is not reaped yet, so pid still belongs to it.
  if (timedOut) ::kill(pid, SIGKILL);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == ' ')) {
    result.output.pop_back();
  }
  // Tested first, since a program killed above would otherwise be reported as ended by a signal.
  // Both error branches leave exitStatus at -1.
  if (timedOut) {
    result.error = argv[0] + " did not finish within " + std::to_string(static_cast<int>(timeoutSeconds)) + " s";
  } else if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else {
    result.error = argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return result;
}

std::optional<fs::path> FindProgram(std::string_view name, const Environment& env) {
  const std::string path = env.Get("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  size_t start = 0;
  // With "/usr/bin:/bin" (13 characters) the first entry ends at 8 and the second starts at 9 and
  // ends at 13; start then becomes 14 and the loop stops.
  while (start <= path.size()) {
    const size_t end = std::min(path.find(':', start), path.size());
    const std::string folder = path.substr(start, end - start);
    // Empty and relative entries would depend on the current folder, so they are skipped.
    if (!folder.empty() && fs::path(folder).is_absolute()) {
      fs::path candidate = fs::path(folder) / std::string(name);
      // X_OK also holds for a folder that may be entered, hence the second test.
      if (::access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

// ---- SystemdNotifications

SystemdNotifications::SystemdNotifications(Programs programs, ProgramRunner runner, std::function<DateTime()> now,
                                           fs::path iconFolder)
    : programs_(std::move(programs)),
      runner_(std::move(runner)),
      now_(std::move(now)),
      iconFolder_(std::move(iconFolder)) {}

// Stops at the first thing that is absent and names it in `why`, which is left alone on success.
std::optional<SystemdNotifications::Programs> SystemdNotifications::Detect(const Environment& env, std::string& why) {
  const std::optional<std::string> runtime = env.Get("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (!runtime || !fs::exists(fs::path(*runtime) / "systemd" / "private", ec)) {
    why = "no user systemd session (XDG_RUNTIME_DIR has no systemd/private)";
    return std::nullopt;
  }
  Programs programs;
  // Each slot points at a field of the local `programs`, so the path found lands directly in the
  // matching member.
  for (auto [name, slot] : {std::pair{"systemd-run", &programs.systemdRun}, std::pair{"systemctl", &programs.systemctl},
                            std::pair{"notify-send", &programs.notifySend}}) {
    std::optional<fs::path> found = FindProgram(name, env);
    if (!found) {
      why = std::string(name) + " is not installed";
      return std::nullopt;
    }
    *slot = found->string();
  }
  return programs;
}

// Scheduling, cancelling and resetting all find a timer by this name. Changing the format would
// leave timers pending under the old name out of Cancel's reach.
std::string SystemdNotifications::UnitName(int id) { return "quillmarsh-reminder-" + std::to_string(id); }

std::string SystemdNotifications::IconArgument(const std::string& name) const {
  std::error_code ec;
  // A name with a slash could point outside the icon folder, so it gets the fallback icon.
  if (!name.empty() && name.find('/') == std::string::npos && !iconFolder_.empty()) {
    const fs::path file = iconFolder_ / (name + ".png");
    // The path is made absolute because notify-send runs later from the timer's service, which
    // does not share the game's working folder.
    if (fs::is_regular_file(file, ec)) return fs::absolute(file, ec).string();
  }
  return std::string(kFallbackIcon);
}

std::vector<std::string> SystemdNotifications::ScheduleCommand(const Reminder& reminder) const {
  const DateTime first = now_().AddSeconds(static_cast<double>(reminder.delaySeconds));
  std::vector<std::string> argv = {
      programs_.systemdRun,
      "--user",
      "--quiet",
      "--unit=" + UnitName(reminder.id),
      "--description=Quillmarsh reminder " + std::to_string(reminder.id),
      // A wall-clock time, so the days the machine sleeps count toward the delay.
      "--on-calendar=" + first.Format(),
  };
  // Counted from the last activation of the service: 3600 gives "--on-unit-active=3600s". Without
  // this argument the timer has just its calendar time.
  if (reminder.repeatSeconds > 0) argv.push_back("--on-unit-active=" + std::to_string(reminder.repeatSeconds) + "s");
  // AccuracySec is the window within which systemd may place the firing; its default is one
  // minute, so the exact form has to ask for 1s.
  argv.push_back(std::string("--timer-property=AccuracySec=") + (reminder.inexact ? "15min" : "1s"));
  // Ends systemd-run's own options; what follows is the command the timer runs.
  argv.push_back("--");
  argv.push_back(programs_.notifySend);
  argv.push_back("--app-name=Quillmarsh");
  argv.push_back("--icon=" + IconArgument(reminder.largeIcon));
  argv.push_back("--urgency=normal");
  if (reminder.sound) argv.push_back("--hint=string:sound-name:message-new-instant");
  // The texts follow "--", so one that starts with a dash is still a text.
  argv.push_back("--");
  argv.push_back(reminder.title);
  argv.push_back(reminder.text);
  return argv;
}

std::vector<std::string> SystemdNotifications::CancelCommand(int id) const {
  return {programs_.systemctl, "--user", "stop", UnitName(id) + ".timer"};
}

std::vector<std::string> SystemdNotifications::ResetFailedCommand(int id) const {
  // Either unit may be the one in the failed state, so both are named.
  return {programs_.systemctl, "--user", "reset-failed", UnitName(id) + ".timer", UnitName(id) + ".service"};
}

NotificationResult SystemdNotifications::Cancel(int id, bool* wasPending) {
  // Set up front so the failure returns below leave a defined value.
  if (wasPending) *wasPending = false;
  const ProgramRun stop = runner_(CancelCommand(id));
  if (!stop.error.empty()) return {false, stop.error};
  // systemctl's status 5: no such unit loaded, so nothing was pending.
  if (stop.exitStatus != 0 && stop.exitStatus != 5) {
    return {false, "systemctl --user stop " + UnitName(id) + ".timer failed (" + std::to_string(stop.exitStatus) +
                       "): " + stop.output};
  }
  if (wasPending) *wasPending = stop.exitStatus == 0;
  // A reminder whose notification failed leaves failed units behind, which would block the name.
  runner_(ResetFailedCommand(id));
  // The outcome of reset-failed is not looked at: it also fails when there is no such unit, and
  // the timer is stopped by then.
  return {true, {}};
}

NotificationResult SystemdNotifications::Schedule(const Reminder& reminder) {
  // A transient unit's name can be taken only once: the old reminder goes first.
  if (NotificationResult cancelled = Cancel(reminder.id); !cancelled.ok) return cancelled;
  // From here on a failure does not bring the old reminder back, as it has already been cancelled.
  const ProgramRun run = runner_(ScheduleCommand(reminder));
  if (!run.error.empty()) return {false, run.error};
  if (run.exitStatus != 0) {
    return {false, "systemd-run --user failed (" + std::to_string(run.exitStatus) + "): " + run.output};
  }
  return {true, {}};
}

}  // namespace qm
