// quillmarsh-server: the score server as a process of its own.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "server/ScoreServer.h"
#include "server/ServerConfig.h"

namespace {

std::mutex gLogMutex;

void LogLine(const std::string& line) {
  std::lock_guard lock(gLogMutex);
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  qm::server::ServerCommandLine command = qm::server::ParseServerCommandLine(args);
  if (command.help) {
    std::cout << qm::server::ServerUsageText();
    return 0;
  }
  if (command.version) {
    std::cout << "quillmarsh-server " << QM_VERSION << "\n";
    return 0;
  }
  if (!command.error.empty()) {
    std::cerr << "quillmarsh-server: " << command.error << "\n" << qm::server::ServerUsageText();
    return 2;
  }
  // Every thread the server starts inherits the blocked signals, so only the sigwait below sees
  // them and the stop runs outside any signal handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    qm::server::ServerHooks hooks;
    hooks.log = LogLine;
    qm::server::ScoreServer server(command.config, hooks);
    const int port = server.Start();
    LogLine("quillmarsh-server: listening on " + command.config.host + ":" + std::to_string(port));
    int signal = 0;
    sigwait(&stopSignals, &signal);
    LogLine(std::string("quillmarsh-server: ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") + ", stopping");
    server.Stop();
    LogLine("quillmarsh-server: stopped");
    return 0;
  } catch (const std::exception& e) {
    LogLine(std::string("quillmarsh-server: ") + e.what());
    return 1;
  }
}
