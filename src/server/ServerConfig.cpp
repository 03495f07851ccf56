/*
 * Builds the server's settings in layers: built-in defaults first, then an optional TOML settings
 * file, then the command line. ParseServerCommandLine drives this and collects option values
 * before it loads the file, so an option wins over the file wherever it stands. Below it,
 * ParseServerConfig sends each key to a small typed reader that throws with the source name and
 * line. Those exceptions end in ParseServerCommandLine, which turns them into the error text of
 * its result.
 */
#include "server/ServerConfig.h"

#include <toml++/toml.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/IdHash.h"

namespace qm::server {

namespace fs = std::filesystem;

namespace {

fs::path AssetsDir() {
  // An empty variable counts as unset, so the compiled-in folder is used then too.
  if (const char* dir = std::getenv("QM_ASSETS_DIR"); dir && *dir) return dir;
  return QM_ASSETS_DIR;
}

// Error prefix in the form "settings.toml:3: ", taken from the position the parser recorded for
// the value.
std::string Where(const std::string& source, const toml::node& node) {
  return source + ":" + std::to_string(node.source().begin.line) + ": ";
}

// value_exact does no conversion, so a bare number or boolean is refused rather than turned into
// text.
std::string ReadString(const std::string& source, const std::string& key, const toml::node& node) {
  const auto value = node.value_exact<std::string>();
  if (!value) throw std::runtime_error(Where(source, node) + "key '" + key + "' must be a text");
  return *value;
}

// Both bounds are inclusive. Callers pass bounds that fit an int, which lets them narrow the
// result without loss.
int64_t ReadInt(const std::string& source, const std::string& key, const toml::node& node, int64_t min, int64_t max) {
  const auto value = node.value_exact<int64_t>();
  if (!value || *value < min || *value > max) {
    throw std::runtime_error(Where(source, node) + "key '" + key + "' must be an integer from " + std::to_string(min) +
                             " to " + std::to_string(max));
  }
  return *value;
}

double ReadNumber(const std::string& source, const std::string& key, const toml::node& node, double max) {
  std::optional<double> value = node.value_exact<double>();
  // An exact read as double finds nothing in a TOML integer, so "20" needs this second try to be
  // accepted like "20.0".
  if (!value) {
    if (auto integer = node.value_exact<int64_t>()) value = static_cast<double>(*integer);
  }
  // Written as a negated range test so that NaN, which TOML can express, fails it too; "value < 0
  // || value > max" would let NaN through.
  if (!value || !(*value >= 0.0 && *value <= max)) {
    throw std::runtime_error(Where(source, node) + "key '" + key + "' must be a number from 0 to " +
                             std::to_string(static_cast<int64_t>(max)));
  }
  return *value;
}

// A relative path is joined to base, the settings file's folder when a file is loaded, so it
// doesn't depend on the working directory.
fs::path ReadPath(const std::string& source, const std::string& key, const toml::node& node, const fs::path& base) {
  const fs::path path = ReadString(source, key, node);
  if (path.empty()) throw std::runtime_error(Where(source, node) + "key '" + key + "' must not be empty");
  return path.is_absolute() ? path : base / path;
}

// Moves the caller's index onto the value, so the caller's loop then steps past it. When the
// option is the last argument, sets error, which ends that loop.
std::string TakeValue(const std::vector<std::string>& args, size_t& i, std::string& error) {
  if (i + 1 >= args.size()) {
    error = args[i] + " needs a value";
    return {};
  }
  return args[++i];
}

}  // namespace

fs::path DefaultMissionsFile() { return AssetsDir() / "server" / "missions.txt"; }
fs::path DefaultChallengesFile() { return AssetsDir() / "server" / "challenges.txt"; }

ServerConfig DefaultServerConfig() {
  ServerConfig config;
  config.missionsFile = DefaultMissionsFile();
  config.challengesFile = DefaultChallengesFile();
  return config;
}

// Splits at the last colon: "[::1]:8765" gives host "::1" and port 8765. An unbracketed host that
// still holds a colon, as in "::1:80", is refused because its port would be ambiguous. host and
// port are written only on success, so a failed call leaves the earlier values in place.
bool ParseListen(std::string_view text, std::string& host, int& port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view h = text.substr(0, colon);
  const std::string_view p = text.substr(colon + 1);
  if (h.front() == '[') {
    // Fewer than three characters means nothing between the brackets.
    if (h.size() < 3 || h.back() != ']') return false;
    h = h.substr(1, h.size() - 2);
  } else if (h.find(':') != std::string_view::npos) {
    return false;
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), value);
  // from_chars stops at the first non-digit without an error, so the end check is what refuses
  // "80x".
  if (p.empty() || ec != std::errc() || end != p.data() + p.size() || value < 0 || value > 65535) return false;
  host = std::string(h);
  port = value;
  return true;
}

// Keys are written into config as they are visited: an absent key keeps its earlier value, and a
// throw leaves the keys already read in place.
void ParseServerConfig(std::string_view text, const std::string& sourceName, const fs::path& baseFolder,
                       ServerConfig& config) {
  toml::table table;
  try {
    table = toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    throw std::runtime_error(sourceName + ":" + std::to_string(e.source().begin.line) +
                             ": malformed settings: " + std::string(e.description()));
  }
  for (const auto& [keyName, node] : table) {
    const std::string key(keyName.str());
    if (key == "listen") {
      if (!ParseListen(ReadString(sourceName, key, node), config.host, config.port)) {
        throw std::runtime_error(Where(sourceName, node) + "key 'listen' must be HOST:PORT");
      }
    } else if (key == "database") {
      config.database = ReadString(sourceName, key, node);
    } else if (key == "idHashKey") {
      config.idHashKey = ReadString(sourceName, key, node);
      // Counts bytes, not characters, and runs only when the key is present;
      // ParseServerCommandLine catches a missing one.
      if (config.idHashKey.size() < kMinIdKeyBytes) {
        throw std::runtime_error(Where(sourceName, node) + "key 'idHashKey' must be at least " +
                                 std::to_string(kMinIdKeyBytes) + " characters");
      }
    } else if (key == "missionsFile") {
      config.missionsFile = ReadPath(sourceName, key, node, baseFolder);
    } else if (key == "challengesFile") {
      config.challengesFile = ReadPath(sourceName, key, node, baseFolder);
    } else if (key == "rateLimitPerSecond") {
      config.rateLimitPerSecond = ReadNumber(sourceName, key, node, 1e6);
    } else if (key == "rateLimitBurst") {
      config.rateLimitBurst = static_cast<int>(ReadInt(sourceName, key, node, 1, 1'000'000));
    } else if (key == "racePairSeconds") {
      config.racePairSeconds = ReadNumber(sourceName, key, node, 1e9);
      // Narrows the wider range ReadNumber accepted: 0.5 passes there and is refused here.
      if (config.racePairSeconds < 1.0 || config.racePairSeconds > 600.0) {
        throw std::runtime_error(Where(sourceName, node) + "key 'racePairSeconds' must be a number from 1 to 600");
      }
    } else if (key == "threads") {
      config.threads = static_cast<int>(ReadInt(sourceName, key, node, 1, 256));
    } else {
      // Refusing unknown keys makes a misspelled setting stop the start instead of silently
      // leaving the default.
      throw std::runtime_error(Where(sourceName, node) + "unknown key '" + key + "'");
    }
  }
}

void LoadServerConfigFile(const fs::path& file, ServerConfig& config) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot read the settings file");
  std::stringstream text;
  text << in.rdbuf();
  ParseServerConfig(text.str(), file.string(), file.parent_path(), config);
}

ServerCommandLine ParseServerCommandLine(const std::vector<std::string>& args) {
  ServerCommandLine out;
  out.config = DefaultServerConfig();
  std::string listen;
  std::string database;
  std::string configFile;
  // Stops at the first error, so that message is the one reported. A repeated option keeps its
  // last value.
  for (size_t i = 0; i < args.size() && out.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--listen") {
      listen = TakeValue(args, i, out.error);
    } else if (a == "--database") {
      database = TakeValue(args, i, out.error);
    } else if (a == "--config") {
      configFile = TakeValue(args, i, out.error);
    } else {
      out.error = "unknown option '" + a + "'";
    }
  }
  // Help and version return before the file is read and the key is demanded, so both work without
  // any settings.
  if (!out.error.empty() || out.help || out.version) return out;
  try {
    if (!configFile.empty()) LoadServerConfigFile(configFile, out.config);
  } catch (const std::exception& e) {
    out.error = e.what();
    return out;
  }
  // Applied after the file so that it overrides the file's address.
  if (!listen.empty() && !ParseListen(listen, out.config.host, out.config.port)) {
    out.error = "--listen must be HOST:PORT, not '" + listen + "'";
  }
  if (!database.empty()) out.config.database = database;
  // Checked last, since only the file can supply the key, and only when no error is set, so a bad
  // --listen keeps its own message.
  if (out.error.empty() && out.config.idHashKey.empty()) {
    out.error = "no id hash key: set idHashKey (at least 32 characters) in the --config file";
  }
  return out;
}

const char* ServerUsageText() {
  return "usage: quillmarsh-server [--listen HOST:PORT] [--database URL] [--config FILE] [--help] [--version]\n"
         "  --listen HOST:PORT  address to serve on (default 127.0.0.1:8765; port 0 takes a free one)\n"
         "  --database URL      sqlite:PATH or a PostgreSQL connection string (default sqlite:scores.sqlite)\n"
         "  --config FILE       settings (TOML): listen, database, idHashKey (required), missionsFile,\n"
         "                      challengesFile, rateLimitPerSecond, rateLimitBurst, threads,\n"
         "                      racePairSeconds (how long a race room waits for a second player)\n"
         "  --help              this text\n"
         "  --version           the server's version\n"
         "Serves the game's score, leaderboard, mission and challenge requests and a leaderboard page at /.\n"
         "Stops cleanly on SIGTERM or SIGINT after answering the requests it has begun.\n";
}

}  // namespace qm::server
