// Reminders: the recorded schedule, the systemd timer command lines (built, not run), the order
// of the commands a schedule runs, and starting programs without a shell.
#include "engine/platform/Notifications.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "TempFolder.h"

namespace qm {
namespace {

using Argv = std::vector<std::string>;

// A valid reminder that the tests alter one field at a time. The sound and inexact fields keep
// their defaults.
Reminder SampleReminder() {
  Reminder r;
  r.id = 1;
  // 345600 + 3600 = 349200 seconds, the figure that the repeating test expects in its command
  // line.
  r.delaySeconds = 4 * 86400 + 3600;
  r.title = "Quillmarsh";
  r.text = "Come back!";
  r.colorRgb = 0xFF4444;
  r.smallIcon = "notify_icon_small";
  r.largeIcon = "app_icon";
  return r;
}

TEST(RecordingNotifications, SchedulingTheSameIdentifierReplacesThePendingReminder) {
  RecordingNotifications service;
  Reminder first = SampleReminder();
  ASSERT_TRUE(service.ScheduleRepeating(first, 1000).ok);
  // Keeps identifier 1, so it replaces the first reminder although its delay, text and kind all
  // differ.
  Reminder second = SampleReminder();
  second.delaySeconds = 7200;
  second.text = "Second";
  ASSERT_TRUE(service.ScheduleOnce(second).ok);
  Reminder other = SampleReminder();
  other.id = 2;
  ASSERT_TRUE(service.ScheduleOnce(other).ok);

  // Three calls were accepted but only identifiers 1 and 2 are pending; the map is keyed by
  // identifier.
  ASSERT_EQ(service.Pending().size(), 2u);
  const Reminder& kept = service.Pending().at(1);
  EXPECT_EQ(kept.text, "Second");
  EXPECT_EQ(kept.delaySeconds, 7200);
  EXPECT_EQ(kept.repeatSeconds, 0);  // the one-shot form drops the old repeat

  // Cancelling something that is not pending still succeeds. The out parameter is what tells the
  // two cases apart.
  bool wasPending = false;
  ASSERT_TRUE(service.Cancel(1, &wasPending).ok);
  EXPECT_TRUE(wasPending);
  ASSERT_TRUE(service.Cancel(1, &wasPending).ok);
  EXPECT_FALSE(wasPending);
  EXPECT_EQ(service.Pending().count(1), 0u);
  EXPECT_EQ(service.Pending().count(2), 1u);
}

TEST(RecordingNotifications, RefusesRemindersThatCannotBeShown) {
  struct Case {
    const char* what;
    void (*edit)(Reminder&);
    const char* problem;
  };
  // Each case spoils one field of a valid reminder, so the refusal can come only from that field.
  // The NUL case passes the length 3 because a plain literal would end at the NUL and leave the
  // valid text "a".
  const Case cases[] = {
      {"no delay", [](Reminder& r) { r.delaySeconds = 0; }, "delay 0 s"},
      {"negative delay", [](Reminder& r) { r.delaySeconds = -5; }, "delay -5 s"},
      {"negative id", [](Reminder& r) { r.id = -1; }, "identifier -1"},
      {"no title", [](Reminder& r) { r.title.clear(); }, "title is empty"},
      {"NUL in text", [](Reminder& r) { r.text = std::string("a\0b", 3); }, "NUL"},
  };
  for (const Case& c : cases) {
    RecordingNotifications service;
    Reminder r = SampleReminder();
    c.edit(r);
    const NotificationResult result = service.ScheduleOnce(r);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_NE(result.error.find(c.problem), std::string::npos) << c.what << ": " << result.error;
    EXPECT_TRUE(service.Pending().empty()) << c.what;
  }
  // The repeat interval is an argument of its own: the reminder is valid here, and only the 0 is
  // refused.
  RecordingNotifications service;
  const NotificationResult noRepeat = service.ScheduleRepeating(SampleReminder(), 0);
  EXPECT_FALSE(noRepeat.ok);
  EXPECT_NE(noRepeat.error.find("repeat interval 0 s"), std::string::npos) << noRepeat.error;
}

// A systemd backend whose programs never run: every command is recorded and answered from a list.
class SystemdCommands : public ::testing::Test {
 protected:
  // Replaces what would touch the system: the program paths, the runner and the clock, which
  // always says 10:00 on 23 December 2026. The runner captures the fixture, so the service must
  // not outlive the test.
  SystemdNotifications MakeService() {
    SystemdNotifications::Programs programs{"/usr/bin/systemd-run", "/usr/bin/systemctl", "/usr/bin/notify-send"};
    return SystemdNotifications(
        programs,
        [this](const Argv& argv) {
          // Recorded before it is answered, so a command that gets a failing answer is in the list
          // too.
          ran.push_back(argv);
          // Without a queued answer a command succeeds with status 0. Tests therefore queue
          // answers only up to the last one that matters to them.
          ProgramRun answer;
          answer.exitStatus = 0;
          if (!answers.empty()) {
            answer = answers.front();
            // Answers are used up in order, one per command. One that is left over would go to the
            // next call's first command.
            answers.erase(answers.begin());
          }
          return answer;
        },
        [] { return *DateTime::Make(2026, 12, 23, 10, 0, 0); }, icons.Path());
  }

  // The commands in the order they were run, each with its program as the first element.
  std::vector<Argv> ran;
  std::vector<ProgramRun> answers;
  // Empty unless a test writes an icon into it, which decides between the shipped icon and the
  // themed one.
  test::TempFolder icons;
};

TEST_F(SystemdCommands, OneShotReminderIsATimerAtTheWallClockTimeThatRunsNotifySend) {
  SystemdNotifications service = MakeService();
  Reminder r = SampleReminder();
  // Widens the timer's accuracy to 15 minutes; the repeating test leaves this off and gets 1
  // second.
  r.inexact = true;
  // The first "--" ends the options of systemd-run, so that those of notify-send are not taken as
  // its own. The second does the same for notify-send before the title and the text.
  const Argv expected = {
      "/usr/bin/systemd-run",
      "--user",
      "--quiet",
      "--unit=quillmarsh-reminder-1",
      "--description=Quillmarsh reminder 1",
      "--on-calendar=2026-12-27 11:00:00",  // 10:00 on the 23rd plus four days and an hour
      "--timer-property=AccuracySec=15min",
      "--",
      "/usr/bin/notify-send",
      "--app-name=Quillmarsh",
      "--icon=applications-games",  // no app_icon.png in the icon folder
      "--urgency=normal",
      "--hint=string:sound-name:message-new-instant",
      "--",
      "Quillmarsh",
      "Come back!",
  };
  EXPECT_EQ(service.ScheduleCommand(r), expected);
}

TEST_F(SystemdCommands, RepeatingReminderRepeatsAfterEachFiringAndUsesTheShippedIcon) {
  // The name is the reminder's largeIcon plus ".png". The content is not a real picture: the file
  // only has to exist for its path to be used.
  icons.WriteFile("app_icon.png", "png");
  SystemdNotifications service = MakeService();
  Reminder r = SampleReminder();
  // The first firing is still a calendar time. The later ones are counted from the last
  // activation, hence --on-unit-active with the same 349200 seconds.
  r.repeatSeconds = r.delaySeconds;
  // Drops the sound hint from the command; no other argument takes its place.
  r.sound = false;
  r.title = "-rf";  // texts reach notify-send as texts, whatever they start with
  // Expected back unchanged, without added quotes or escapes: the command is a list of arguments,
  // and quoting would show up in the notification.
  r.text = "$(touch /tmp/x); `id` 'quoted' \"double\"";
  const Argv argv = service.ScheduleCommand(r);
  const Argv expected = {
      "/usr/bin/systemd-run",
      "--user",
      "--quiet",
      "--unit=quillmarsh-reminder-1",
      "--description=Quillmarsh reminder 1",
      "--on-calendar=2026-12-27 11:00:00",
      "--on-unit-active=349200s",
      "--timer-property=AccuracySec=1s",
      "--",
      "/usr/bin/notify-send",
      "--app-name=Quillmarsh",
      "--icon=" + (icons.Path() / "app_icon.png").string(),
      "--urgency=normal",
      "--",
      "-rf",
      "$(touch /tmp/x); `id` 'quoted' \"double\"",
  };
  EXPECT_EQ(argv, expected);
}

TEST_F(SystemdCommands, SchedulingStopsTheOldTimerClearsFailedUnitsThenStartsTheNewOne) {
  SystemdNotifications service = MakeService();
  ASSERT_TRUE(service.ScheduleOnce(SampleReminder()).ok);
  ASSERT_EQ(ran.size(), 3u);
  // systemd refuses a transient unit whose name is still loaded, so the old timer has to go before
  // the name can be used again.
  EXPECT_EQ(ran[0], (Argv{"/usr/bin/systemctl", "--user", "stop", "quillmarsh-reminder-1.timer"}));
  // systemd-run makes a timer and a service of the same name. A failed notify-send can leave the
  // service loaded, so both are reset.
  EXPECT_EQ(ran[1], (Argv{"/usr/bin/systemctl", "--user", "reset-failed", "quillmarsh-reminder-1.timer",
                          "quillmarsh-reminder-1.service"}));
  EXPECT_EQ(ran[2][0], "/usr/bin/systemd-run");
}

TEST_F(SystemdCommands, CancelTellsAPendingTimerFromNone) {
  SystemdNotifications service = MakeService();
  // Starts as true, so the false below proves that Cancel wrote it.
  bool wasPending = true;
  // Status 5 with "not loaded" from the stop means there was no timer, which is no error. The
  // second answer lets a further command fail with 1, and that must not fail the cancel either.
  answers = {ProgramRun{5, {}, "Unit quillmarsh-reminder-1.timer not loaded."}, ProgramRun{1, {}, {}}};
  ASSERT_TRUE(service.Cancel(1, &wasPending).ok);
  EXPECT_FALSE(wasPending);
  // Replaces the list, so nothing left from the first cancel is used here. A stop that succeeds
  // means the timer was there.
  answers = {ProgramRun{0, {}, {}}};
  ASSERT_TRUE(service.Cancel(1, &wasPending).ok);
  EXPECT_TRUE(wasPending);
}

TEST_F(SystemdCommands, FailuresNameTheCommandAndWhatItSaid) {
  SystemdNotifications service = MakeService();
  // Status 1, unlike the 5 for a unit that is not loaded, is a real failure of the stop and ends
  // the schedule.
  answers = {ProgramRun{1, {}, "Failed to connect to bus"}};
  NotificationResult result = service.ScheduleOnce(SampleReminder());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("stop quillmarsh-reminder-1.timer failed (1): Failed to connect to bus"),
            std::string::npos)
      << result.error;
  EXPECT_EQ(ran.size(), 1u);  // no timer is started when the old one may still be there

  ran.clear();
  // The stop and the reset succeed, so the third answer reaches systemd-run.
  answers = {ProgramRun{0, {}, {}}, ProgramRun{0, {}, {}}, ProgramRun{1, {}, "Unit already exists"}};
  result = service.ScheduleOnce(SampleReminder());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("systemd-run --user failed (1): Unit already exists"), std::string::npos) << result.error;

  // A run that never started has status -1 and its reason in the error field. That text is passed
  // on alone, without the "failed (1)" form used for programs that ran.
  answers = {ProgramRun{-1, "cannot start systemctl: No such file or directory", {}}};
  result = service.ScheduleOnce(SampleReminder());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "cannot start systemctl: No such file or directory");
}

TEST(RunProgram, PassesEveryArgumentAsItIsWithoutAShell) {
  // A shell would turn $(echo no) into "no" and the star into file names, and would split the
  // first text at its space.
  const ProgramRun run = RunProgram({"printf", "%s|%s|%s", "two words", "$(echo no)", "*"});
  ASSERT_TRUE(run.error.empty()) << run.error;
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, "two words|$(echo no)|*");
}

TEST(RunProgram, ReportsExitStatusMissingProgramsAndTimeOuts) {
  EXPECT_EQ(RunProgram({"false"}).exitStatus, 1);
  const ProgramRun missing = RunProgram({"quillmarsh-no-such-program"});
  EXPECT_NE(missing.error.find("cannot start quillmarsh-no-such-program"), std::string::npos) << missing.error;
  // A limit of 0.2 seconds against a sleep of 30: the call must return with an error rather than
  // wait for the program.
  const ProgramRun slow = RunProgram({"sleep", "30"}, 0.2);
  EXPECT_NE(slow.error.find("sleep did not finish"), std::string::npos) << slow.error;
  // An empty list has no first element to start, and is reported as an error like the others.
  EXPECT_TRUE(RunProgram({}).error.find("no program") != std::string::npos);
}

TEST(SystemdDetect, NeedsAUserManagerAndEveryProgram) {
  test::TempFolder root;
  std::string why;
  // The empty map stands in for the real environment, so a session on the machine running the test
  // makes no difference.
  EXPECT_FALSE(SystemdNotifications::Detect(Environment::FromMap({}), why));
  EXPECT_NE(why.find("no user systemd session"), std::string::npos) << why;

  // An empty plain file is enough: Detect looks for the path below XDG_RUNTIME_DIR and needs
  // nobody listening on it.
  root.WriteFile("run/systemd/private", "");
  // Puts an executable script into the folder that is to be the whole PATH.
  const auto tool = [&](const char* name) {
    const auto file = root.WriteFile(std::string("bin/") + name, "#!/bin/true\n");
    ::chmod(file.c_str(), 0755);
  };
  tool("systemd-run");
  tool("systemctl");
  // PATH holds this one folder, so tools installed on the machine are not found. The same
  // environment serves both calls below; only the files change between them.
  const Environment env =
      Environment::FromMap({{"XDG_RUNTIME_DIR", (root / "run").string()}, {"PATH", (root / "bin").string()}});
  EXPECT_FALSE(SystemdNotifications::Detect(env, why));
  EXPECT_EQ(why, "notify-send is not installed");

  tool("notify-send");
  const auto programs = SystemdNotifications::Detect(env, why);
  ASSERT_TRUE(programs);
  // The full paths are returned, so later commands do not depend on a PATH search.
  EXPECT_EQ(programs->notifySend, (root / "bin" / "notify-send").string());
  EXPECT_EQ(programs->systemdRun, (root / "bin" / "systemd-run").string());
}

}  // namespace
}  // namespace qm
