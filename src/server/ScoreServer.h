#pragma once
// The score server: serves the game's form posts (scores, the three tables, the mission and the
// challenge of the day) and the web leaderboard over HTTP from a pool of threads. Used as the
// quillmarsh-server process and, by default, inside the game on 127.0.0.1.
//
// Every request is parsed and checked (Protocol.h) before anything is stored; a refused request
// gets an HTTP error status and changes nothing. Requests are rate limited per client address
// and bodies are capped. A post is answered "Done" only once it is stored. Stop() stops taking
// connections and returns once the requests already begun are answered.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/ServerConfig.h"
#include "server/Store.h"

namespace qm::server {

struct ServerHooks {
  std::function<int64_t()> today;               // day number of the records of the day; default: local date
  std::function<int64_t()> nowMicros;           // time stamp of posts; default: the system clock
  std::function<void(const std::string&)> log;  // one line per request; default: none
};

class ScoreServer {
 public:
  // Opens the database (migrating it) and reads the records of the day. Throws with a message
  // that names what is wrong: a bad database address, a record file's file:line error, a short key.
  explicit ScoreServer(const ServerConfig& config, ServerHooks hooks = {});
  ~ScoreServer();
  ScoreServer(const ScoreServer&) = delete;
  ScoreServer& operator=(const ScoreServer&) = delete;

  // Binds the configured address and serves from a thread of its own; returns the bound port
  // (the chosen one when the configured port is 0). Throws when the address cannot be bound.
  int Start();
  // Answers the requests already begun, closes the listening socket and joins the threads.
  void Stop();
  // Blocks until Stop() has completed (from another thread or a signal handler's thread).
  void Wait();

  int port() const;
  Store& store();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One request's log line: time, client, method, path, status, duration. Control characters in
// the path are replaced, and no body or field (least of all the device id) is ever logged.
std::string FormatLogLine(int64_t unixMicros, const std::string& client, const std::string& method,
                          const std::string& path, int status, double milliseconds);

}  // namespace qm::server
