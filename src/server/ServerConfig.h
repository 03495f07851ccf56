#pragma once
// What a score server process is told: its settings file (TOML, every key optional except the id
// hash key) and its command line, which overrides the file.
//
//   listen = "127.0.0.1:8765"          address to serve on; port 0 takes any free port
//   database = "sqlite:scores.sqlite"  or a PostgreSQL connection string
//   idHashKey = "..."                  at least 32 characters; keys the stored hash of device ids
//   missionsFile = "missions.txt"      records of the day (relative paths are relative to the
//   challengesFile = "challenges.txt"  settings file); default: the build's assets/server folder
//   rateLimitPerSecond = 20.0          per client address, 0 turns the limit off
//   rateLimitBurst = 60
//   threads = 8                        requests served at once
#include <filesystem>
#include <string>
#include <vector>

namespace qm::server {

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 8765;
  std::string database = "sqlite:scores.sqlite";
  std::string idHashKey;
  std::filesystem::path missionsFile;
  std::filesystem::path challengesFile;
  double rateLimitPerSecond = 20.0;
  int rateLimitBurst = 60;
  int threads = 8;
  // How long a player waits in a race room for a second player before racing a ghost.
  double racePairSeconds = 5.0;
};

// The records shipped with the build (assets/server), or $QM_ASSETS_DIR/server when set.
std::filesystem::path DefaultMissionsFile();
std::filesystem::path DefaultChallengesFile();

// A config with the shipped records and no key.
ServerConfig DefaultServerConfig();

// Reads a settings file over `config`. Throws std::runtime_error naming file, line and key for a
// malformed file, an unknown key, a wrong type or a value out of range.
void LoadServerConfigFile(const std::filesystem::path& file, ServerConfig& config);
void ParseServerConfig(std::string_view text, const std::string& sourceName, const std::filesystem::path& baseFolder,
                       ServerConfig& config);

// "HOST:PORT" (an IPv6 host in brackets); false when malformed.
bool ParseListen(std::string_view text, std::string& host, int& port);

struct ServerCommandLine {
  ServerConfig config;
  bool help = false;
  bool version = false;
  std::string error;  // empty when the command line (and the settings file it names) is fine
};

ServerCommandLine ParseServerCommandLine(const std::vector<std::string>& args);
const char* ServerUsageText();

}  // namespace qm::server
