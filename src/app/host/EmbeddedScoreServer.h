#pragma once
// The game's own score server. Unless the settings name a remote one, the game serves its
// leaderboards, missions and challenges itself: the score server runs inside this process on
// 127.0.0.1 (a port the system picks), with scores.sqlite in the player's data folder, and the
// score server setting is pointed at it before the game reads its addresses from the settings.
//
// The key of the stored device-id hashes is made once per data folder (scores.key, readable by
// the player only); a malformed key file is an error rather than a new key, since a new key would
// part every player from the scores stored under the old one.
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace qm::server {
class ScoreServer;
}

namespace qm::app {

class EmbeddedScoreServer {
 public:
  // Starts the server when the settings give no score server address and points the setting at
  // it; returns nothing when a remote server is set. Throws with a message naming what is wrong
  // (the database, the key file, the records of the day).
  static std::unique_ptr<EmbeddedScoreServer> StartUnlessRemote(Platform& platform);
  ~EmbeddedScoreServer();

  int port() const { return port_; }
  const std::string& baseAddress() const { return baseAddress_; }

  static constexpr const char* kDatabaseFile = "scores.sqlite";
  static constexpr const char* kKeyFile = "scores.key";

 private:
  EmbeddedScoreServer() = default;

  std::unique_ptr<server::ScoreServer> server_;
  int port_ = 0;
  std::string baseAddress_;
};

}  // namespace qm::app
