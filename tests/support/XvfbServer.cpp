/*
 * Launches Xvfb, reads the display number it reports through a pipe, and points DISPLAY at it
 * until the destructor restores the earlier value and stops the server. Failures do not throw: the
 * constructor leaves display_ empty and fills error_.
 */
#include "XvfbServer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace qm::test {

XvfbServer::XvfbServer(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "pipe failed";
    return;
  }
  // -displayfd: Xvfb takes the first free display number and writes it once it accepts clients,
  // so parallel tests never race for a number.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Xvfb inherits the write end under this same number, so the spawn actions must leave it open.
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy closed, an Xvfb that exits early gives end of file instead of a full
  // wait.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    pid_ = -1;
    error_ = "cannot start Xvfb (install the Debian package xvfb: scripts/deps.sh)";
    return;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The 20 s limit applies to each byte, not to the whole number.
  while (poll(&p, 1, 20000) > 0) {
    char c;
    const ssize_t n = read(fds[0], &c, 1);
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not report a display";
    return;
  }
  display_ = ":" + number;
  // hadDisplay_ tells an unset DISPLAY from an empty one, so the destructor can restore either.
  if (const char* d = std::getenv("DISPLAY")) {
    hadDisplay_ = true;
    previousDisplay_ = d;
  }
  setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
  if (!display_.empty()) {
    if (hadDisplay_)
      setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace qm::test
