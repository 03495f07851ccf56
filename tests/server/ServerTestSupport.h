#pragma once
// Real parts for the server tests: a temporary folder, a PostgreSQL cluster of its own started
// from Debian's binaries, a score server on 127.0.0.1, plain HTTP form posts, and child
// processes (the server binary, chromium) started without a shell.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/ScoreServer.h"

namespace qm::server::test {

inline constexpr const char* kTestKey = "test-key-0123456789-0123456789-0123456789";

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

// A PostgreSQL server in a temporary folder, reachable only through a Unix socket in that folder.
// PostgreSQL refuses to run as root, so under root the cluster belongs to the unprivileged user
// "nobody". Missing binaries are a test failure, never a silent skip.
class PostgresCluster {
 public:
  PostgresCluster();   // initdb + pg_ctl start; throws with the tools' output when that fails
  ~PostgresCluster();  // pg_ctl stop, then the folder goes
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // A libpq connection string for the cluster's database.
  std::string ConnectionString() const;

 private:
  std::filesystem::path bin_;
  TempFolder folder_;
  std::filesystem::path data_;
};

// The folder of initdb and pg_ctl (the newest installed PostgreSQL); empty when none is.
std::filesystem::path PostgresBinDir();

struct ProcessResult {
  int exitStatus = -1;
  std::string output;  // standard output and error together
};
// Runs a program (no shell), optionally as `user` when running as root; waits at most timeout.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& asUser = "",
                         double timeoutSeconds = 120.0);
// Debian's chromium, headless, with its own profile folder, followed by `extra`.
std::vector<std::string> ChromiumCommand(const TempFolder& profile, std::vector<std::string> extra);

// A child process left running, with standard error going to a file.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& stderrFile);
  ~ChildProcess();  // kills it when still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  void Signal(int signal);
  // Waits for the exit status (-1 on time-out, 128 + N when killed by signal N).
  int Wait(double timeoutSeconds = 30.0);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

struct HttpReply {
  int status = 0;  // 0 when the request failed
  std::string body;
};
HttpReply PostForm(int port, const std::string& path, const std::string& body,
                   const std::string& contentType = "application/x-www-form-urlencoded");
HttpReply Get(int port, const std::string& pathAndQuery, const std::string& acceptLanguage = "");

// "a=1&b=2" from pairs, percent-encoding every value.
std::string Form(const std::vector<std::pair<std::string, std::string>>& fields);
std::string UrlEncode(const std::string& text);

// The build's binaries (QM_BUILD_DIR, set by ctest) and source tree (QM_SOURCE_DIR).
std::filesystem::path BuildDir();
std::filesystem::path SourceDir();

}  // namespace qm::server::test
