#pragma once
// The standalone score server ($QM_BUILD_DIR/src/quillmarsh-server) as a child process for
// scenario tests: on 127.0.0.1 with a port of its own choosing, its database and settings in a
// temporary folder, stopped with SIGTERM when the object goes.
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "RunGame.h"

namespace qm::test {

class ScoreServerProcess {
 public:
  // `extraSettings` are TOML lines added to the server's settings file. Throws with the server's
  // log when it has not said where it listens within 60 s.
  explicit ScoreServerProcess(const std::string& extraSettings = "");
  ~ScoreServerProcess();
  ScoreServerProcess(const ScoreServerProcess&) = delete;
  ScoreServerProcess& operator=(const ScoreServerProcess&) = delete;

  int port() const { return port_; }
  std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Log() const;

 private:
  void Stop();

  TempDir folder_;
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace qm::test
