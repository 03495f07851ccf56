/*
 * Starts the score server on port 0, so that the system picks a free port, and learns the number
 * by rereading the server's log file until it appears. The constructor returns only once the port
 * is known, and throws otherwise. The destructor's Stop waits for the process to end before
 * folder_ is removed with the log and database in it.
 */
#include "ScoreServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qm::test {

namespace {

// Without QM_BUILD_DIR the path is relative to the current folder, whereas GameBinary throws.
std::filesystem::path ServerBinary() {
  const char* build = std::getenv("QM_BUILD_DIR");
  return std::filesystem::path(build ? build : ".") / "src" / "quillmarsh-server";
}

}  // namespace

ScoreServerProcess::ScoreServerProcess(const std::string& extraSettings) {
  // TOML forbids repeated keys, so extraSettings cannot set these two again.
  const auto settings = folder_.Write("server.toml", "idHashKey = \"scenario-key-0123456789-0123456789-01\"\n"
                                                     "rateLimitPerSecond = 0\n" +
                                                         extraSettings);
  log_ = folder_.path() / "server.log";
  std::vector<std::string> args{ServerBinary().string(), "--config",   settings.string(),
                                "--listen",              "127.0.0.1:0", "--database",
                                "sqlite:" + (folder_.path() / "scores.sqlite").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Sharing one open file gives both streams a common write position, so neither overwrites the
  // other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  // The server names the port it took on its first line.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const std::string marker = "listening on 127.0.0.1:";
  while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
    const std::string text = Log();
    const size_t at = text.find(marker);
    // Waiting for the newline avoids taking a half-written port, such as 41 out of 41873.
    const size_t end = at == std::string::npos ? at : text.find('\n', at);
    if (end != std::string::npos) {
      port_ = std::stoi(text.substr(at + marker.size(), end - at - marker.size()));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  if (port_ == 0) {
    const std::string text = Log();
    // A throwing constructor never reaches the destructor, so the child has to be stopped here.
    Stop();
    throw std::runtime_error("the score server did not start:\n" + text);
  }
}

ScoreServerProcess::~ScoreServerProcess() { Stop(); }

// The guard makes a second call harmless and keeps kill from getting 0 or -1, which address groups
// of processes.
void ScoreServerProcess::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ScoreServerProcess::Log() const {
  std::ifstream in(log_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace qm::test
