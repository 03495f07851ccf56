/*
 * Starts real programs and sends real HTTP requests for the server tests, and cleans up what it
 * started. Commands are argument vectors passed straight to the spawn calls, so no shell quoting
 * applies. One path runs a program to its end and collects its output; the other leaves a child
 * running that is signalled and waited for later. The PostgreSQL cluster is built on the first
 * path: its folder must change owner before initdb runs, and the server must stop before the
 * folder is removed. Set-up failures throw, while a failed HTTP request comes back as a default
 * reply.
 */
#include "ServerTestSupport.h"

#include <fcntl.h>
#include <httplib.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

// Passed to both spawn calls, so a child inherits the test's own environment.
extern char** environ;

namespace qm::server::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUnprivilegedUser = "nobody";

// The result points into the strings of `args`, so `args` must outlive the spawn call and stay
// unmodified until then. The closing null pointer is how exec finds the end of the list.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// Folds both ways of ending into one number, as shells do: exit(2) gives 2, death by SIGKILL (9)
// gives 128 + 9 = 137.
int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Only root can switch users, so for anyone else the command passes through unchanged and runs as
// the current user. setpriv replaces itself with the program, so the spawned pid is the program's
// own and signals reach it directly.
std::vector<std::string> AsUser(const std::vector<std::string>& argv, const std::string& user) {
  if (user.empty() || geteuid() != 0) return argv;
  std::vector<std::string> wrapped = {"setpriv", "--reuid=" + user, "--regid=" + user, "--clear-groups", "--"};
  const passwd* entry = getpwnam(user.c_str());
  if (!entry) throw std::runtime_error("no user '" + user + "' to run PostgreSQL as");
  // Element 2 is the --regid option. The numeric group from the passwd entry replaces the user's
  // name there, because a group of that name need not exist: on Debian the group of "nobody" is
  // "nogroup".
  wrapped[2] = "--regid=" + std::to_string(entry->pw_gid);
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

// Changes the one path only, not what is inside it, so call it before the folder is filled.
void GiveTo(const fs::path& path, const std::string& user) {
  if (geteuid() != 0) return;
  const passwd* entry = getpwnam(user.c_str());
  if (!entry || chown(path.c_str(), entry->pw_uid, entry->pw_gid) != 0) {
    throw std::runtime_error("cannot give " + path.string() + " to " + user);
  }
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "qm-server-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  fs::remove_all(path_, ec);
}

fs::path TempFolder::Write(const std::string& name, const std::string& contents) const {
  const fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

fs::path PostgresBinDir() {
  fs::path best;
  int bestVersion = -1;
  std::error_code ec;
  // With `ec`, a missing folder yields an empty loop, and so an empty result, rather than an
  // exception.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    // Compared as numbers, since as text "9" would sort above "15". A name that doesn't start with
    // a number counts as 0.
    const int version = std::atoi(entry.path().filename().c_str());
    if (version > bestVersion && fs::exists(entry.path() / "bin" / "initdb") &&
        fs::exists(entry.path() / "bin" / "pg_ctl")) {
      best = entry.path() / "bin";
      bestVersion = version;
    }
  }
  return best;
}

std::vector<std::string> ChromiumCommand(const TempFolder& profile, std::vector<std::string> extra) {
  std::vector<std::string> command = {"chromium",
                                      "--headless",
                                      "--disable-gpu",
                                      "--no-first-run",
                                      "--hide-scrollbars",
                                      "--user-data-dir=" + profile.path().string(),
                                      "--disable-extensions"};
  // The sandbox needs an unprivileged user; under root (CI) chromium refuses to start without this.
  if (geteuid() == 0) command.push_back("--no-sandbox");
  command.insert(command.end(), extra.begin(), extra.end());
  return command;
}

ProcessResult RunProcess(const std::vector<std::string>& command, const std::string& asUser, double timeoutSeconds) {
  std::vector<std::string> args = AsUser(command, asUser);
  int pipeFds[2];
  // Close-on-exec, so only the child's standard output and error hold the pipe: a daemon it
  // leaves behind (the postmaster) must not keep the pipe open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  std::vector<char*> argv = Argv(args);
  pid_t pid = 0;
  // The "p" variant searches PATH, which lets bare names such as "setpriv" work.
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go, or the read below would never see end of file.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return {127, "cannot start " + args[0]};
  }
  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  pollfd fd{pipeFds[0], POLLIN, 0};
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Checked before every poll, so a child that keeps printing can't extend the deadline. Output
    // read so far is kept, and the status becomes 137 from the kill.
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      result.output += "\n[timed out]";
      break;
    }
    // A time-out or an interrupted poll goes back to the deadline check, which decides whether to
    // give up.
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.output.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitStatus = DecodeStatus(status);
  return result;
}

// If a step throws, the destructor doesn't run, but the already built `folder_` still removes
// itself.
PostgresCluster::PostgresCluster() : bin_(PostgresBinDir()) {
  if (bin_.empty()) {
    throw std::runtime_error(
        "PostgreSQL's server binaries (initdb, pg_ctl) are not installed: run scripts/deps.sh "
        "(Debian package postgresql)");
  }
  GiveTo(folder_.path(), kUnprivilegedUser);
  data_ = folder_.path() / "data";
  const ProcessResult init = RunProcess({(bin_ / "initdb").string(), "-D", data_.string(), "-U", "qm", "-A", "trust",
                                         "-E", "UTF8", "--locale=C", "--no-sync"},
                                        kUnprivilegedUser);
  if (init.exitStatus != 0) throw std::runtime_error("initdb failed:\n" + init.output);
  // Only a Unix socket in this folder: nothing listens on the network, nothing clashes.
  std::ofstream(data_ / "postgresql.conf", std::ios::app)
      << "\nlisten_addresses = ''\nunix_socket_directories = '" << folder_.path().string()
      << "'\nport = 5432\nfsync = off\nfull_page_writes = off\nmax_connections = 200\n";
  const ProcessResult start = RunProcess({(bin_ / "pg_ctl").string(), "-D", data_.string(), "-l",
                                          (folder_.path() / "postgres.log").string(), "-w", "-t", "60", "start"},
                                         kUnprivilegedUser);
  // pg_ctl sends the server's own messages to postgres.log, so the cause of a failed start is
  // usually there; it's copied into the exception before the folder disappears.
  if (start.exitStatus != 0) {
    std::ifstream log(folder_.path() / "postgres.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    throw std::runtime_error("pg_ctl start failed:\n" + start.output + "\n" + text);
  }
}

PostgresCluster::~PostgresCluster() {
  // Waits for the stop (-w) because `folder_` is destroyed right after this body. Immediate mode
  // skips the orderly shutdown, which is fine for data about to be deleted.
  RunProcess({(bin_ / "pg_ctl").string(), "-D", data_.string(), "-m", "immediate", "-w", "-t", "60", "stop"},
             kUnprivilegedUser);
}

std::string PostgresCluster::ConnectionString() const {
  // libpq takes a host starting with a slash as a socket folder; the port then only selects the
  // socket file's name in it.
  return "host=" + folder_.path().string() + " port=5432 user=qm dbname=postgres";
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const fs::path& stderrFile) {
  std::vector<std::string> args = command;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv = Argv(args);
  // No PATH search here, unlike RunProcess, so the first argument must be a path to the program.
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
}

ChildProcess::~ChildProcess() {
  // Once reaped, the pid may belong to another process, so it must not be signalled again.
  if (reaped_ || pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
}

void ChildProcess::Signal(int signal) {
  if (!reaped_) kill(pid_, signal);
}

// Polls every 10 ms with WNOHANG, since waitpid has no time-out of its own. After a time-out the
// child is still unreaped, so Signal and the destructor continue to work on it.
int ChildProcess::Wait(double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      return DecodeStatus(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

HttpReply PostForm(int port, const std::string& path, const std::string& body, const std::string& contentType) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5, 0);
  client.set_read_timeout(10, 0);
  const httplib::Result result = client.Post(path, body, contentType);
  // No reply at all gives status 0; an HTTP error status such as 404 is still a reply and is
  // returned as is.
  if (!result) return {};
  return {result->status, result->body};
}

HttpReply Get(int port, const std::string& pathAndQuery, const std::string& acceptLanguage) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5, 0);
  client.set_read_timeout(10, 0);
  httplib::Headers headers;
  if (!acceptLanguage.empty()) headers.emplace("Accept-Language", acceptLanguage);
  const httplib::Result result = client.Get(pathAndQuery, headers);
  if (!result) return {};
  return {result->status, result->body};
}

std::string UrlEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum and the kHex index need non-negative values. Byte 0xC3 gives 12 and
  // 3, so "%C3"; a space becomes "%20".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    // An empty `out` means the first pair, so no separator leads the body.
    if (!out.empty()) out += '&';
    out += UrlEncode(key) + "=" + UrlEncode(value);
  }
  return out;
}

fs::path BuildDir() {
  const char* dir = std::getenv("QM_BUILD_DIR");
  if (!dir) throw std::runtime_error("QM_BUILD_DIR is not set (run the tests through ctest)");
  return dir;
}

fs::path SourceDir() {
  const char* dir = std::getenv("QM_SOURCE_DIR");
  if (!dir) throw std::runtime_error("QM_SOURCE_DIR is not set (run the tests through ctest)");
  return dir;
}

}  // namespace qm::server::test
