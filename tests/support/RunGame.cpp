/*
 * Starts the game as a child process, gathers its standard output and standard error through
 * pipes, and returns them as a GameRun. RunGame and PlaySeededRun both end in
 * RunGameWithEnvironment, which spawns the binary, reads until both pipes close or the deadline
 * passes, reaps the child and parses its output lines as JSON events. PlaySeededRun first builds a
 * timed script and stores it in the caller's TempDir, where the profile goes too.
 */
#include "RunGame.h"

#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

extern char** environ;

namespace qm::test {

// The pointers lead into this object's events vector, so they hold only while the GameRun lives
// and events is not changed.
std::vector<const Json*> GameRun::Events(std::string_view type) const {
  std::vector<const Json*> out;
  for (const Json& e : events)
    if (e["event"].AsString() == type) out.push_back(&e);
  return out;
}

const Json* GameRun::FirstEvent(std::string_view type) const {
  for (const Json& e : events)
    if (e["event"].AsString() == type) return &e;
  return nullptr;
}

std::filesystem::path GameBinary() {
  const char* dir = std::getenv("QM_BUILD_DIR");
  if (!dir) throw std::runtime_error("QM_BUILD_DIR is not set (run the tests through ctest)");
  return std::filesystem::path(dir) / "src" / "quillmarsh";
}

// A final newline adds no empty line, but blank lines between others are kept: "a\n\nb\n" gives
// "a", "" and "b".
static void SplitLines(const std::string& text, std::vector<std::string>& out) {
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

GameRun RunGame(const std::vector<std::string>& args, double timeoutSeconds) {
  return RunGameWithEnvironment(args, {}, timeoutSeconds);
}

GameRun RunGameWithEnvironment(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                               double timeoutSeconds) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  const std::string binary = GameBinary().string();
  std::vector<std::string> argvStore{binary};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argvStore's strings, so argvStore must not grow or change from here
  // until the spawn.
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The test's environment with the given NAME=value entries in place of their names.
  std::vector<std::string> envStore(environment.begin(), environment.end());
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // Names are compared up to the '=': a given LANG=C drops the inherited LANG=de, while
    // LANGUAGE=de is kept.
    for (const std::string& given : environment) replaced = replaced || given.substr(0, given.find('=')) == name;
    if (!replaced) envStore.emplace_back(entry);
  }
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copies of the write ends must go, or the reads below would never see end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  if (rc != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    throw std::runtime_error("cannot start " + binary);
  }
  std::string out, err;
  // Both pipes are watched together, since a child blocked on one full pipe would stall if only
  // the other were being read.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  bool timedOut = false;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    // A timeout or an interrupted poll goes back to the deadline check.
    if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    for (auto& f : fds) {
      if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP))) continue;
      char buf[65536];
      const ssize_t n = read(f.fd, buf, sizeof buf);
      if (n <= 0) {
        close(f.fd);
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        f.fd = -1;
        --open;
      } else {
        (f.fd == outPipe[0] ? out : err).append(buf, static_cast<size_t>(n));
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  GameRun run;
  // A timeout gives -2, a normal exit its own code, and death by signal 128 plus its number, so
  // SIGSEGV (11) gives 139.
  run.exitStatus = timedOut ? -2 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  run.stderrText = err;
  SplitLines(out, run.stdoutLines);
  for (const std::string& line : run.stdoutLines)
    if (auto j = Json::Parse(line); j && j->IsObject()) run.events.push_back(std::move(*j));
  return run;
}

std::filesystem::path PictureFolder(const TempDir& fallback) {
  const char* build = std::getenv("QM_BUILD_DIR");
  return build ? std::filesystem::path(build) : fallback.path();
}

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    auto candidate = base / ("quillmarsh-test-" + std::to_string(rd()));
    // create_directory returns false for a folder that already exists, so a name in use leads to
    // another draw, not to a shared folder.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ClickPlayLine(double seconds) { return std::to_string(seconds) + " click " + kPlayButton + "\n"; }

// A line without a space is copied as it is; otherwise the text before the first space must be a
// number, or std::stod throws. With delta 0.5, "6 quit" becomes "6.500000 quit".
std::string ShiftScript(const std::string& lines, double delta) {
  std::istringstream in(lines);
  std::string out, line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    if (line.empty() || space == std::string::npos) {
      out += line + "\n";
      continue;
    }
    out += std::to_string(std::stod(line.substr(0, space)) + delta) + line.substr(space) + "\n";
  }
  return out;
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& contents) const {
  const auto p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << contents;
  return p;
}

GameRun PlaySeededRun(const TempDir& data, const std::string& steps, double until) {
  // The first-play bonus has been given, so the save-me offer's end is the plain game over.
  const std::string settle = std::to_string(kClickPlayAt - 0.2);
  // Both settings land at 3.3 s, ahead of the click at 3.5 s. ShiftScript ends each line with a
  // newline, so quit gets its own line even if steps lacks a final one; the shift is 0 while
  // kRunInPlayAt is 5.0.
  const std::string script = settle + " set gameGuide NO\n" + settle + " set bonusFirst 1\n" + ClickPlayLine() +
                             ShiftScript(steps, kRunInPlayAt - 5.0) + std::to_string(until + kRunInPlayAt - 5.0) +
                             " quit\n";
  const auto file = data.Write("script.txt", script);
  return RunGame({"--headless", "--log-events", "--seed", "7", "--data-dir", (data.path() / "profile").string(),
                  "--script", file.string()});
}

}  // namespace qm::test
