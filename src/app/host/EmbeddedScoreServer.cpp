/*
 * Runs the score server inside the game process when the score server setting is empty, and points
 * that setting at it. The hash key comes first: it is read from the data folder, or made and
 * stored there on first use, and goes into the server's configuration. The setting is written only
 * once the server has started, so a failed start leaves it empty.
 */
#include "app/host/EmbeddedScoreServer.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "content/Assets.h"
#include "engine/platform/PlatformError.h"
#include "server/ScoreServer.h"

namespace qm::app {

namespace fs = std::filesystem;

namespace {

constexpr size_t kKeyHexLength = 64;

bool IsKey(const std::string& text) {
  if (text.size() != kKeyHexLength) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewKey() {
  unsigned char bytes[kKeyHexLength / 2];
  size_t filled = 0;
  // getrandom may return fewer bytes than asked for, so the loop asks for the rest until all 32
  // are filled.
  while (filled < sizeof bytes) {
    const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n < 0) throw PlatformError("cannot get random bytes for the score server key");
    filled += static_cast<size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    // High half first: 0xa7 gives index 10, 'a', then index 7, '7', so 32 bytes make the 64 digits
    // IsKey expects.
    key += kHex[b >> 4];
    key += kHex[b & 15];
  }
  return key;
}

// Written to a temporary file and renamed, so a crash never leaves half a key behind.
void WriteKey(const fs::path& file, const std::string& key) {
  const fs::path temporary = file.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw PlatformError("cannot write " + temporary.string());
  const std::string line = key + "\n";
  // The data is synced before the rename; otherwise a power loss could leave the final name on an
  // empty file.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw PlatformError("cannot write " + file.string());
  }
}

std::string LoadOrMakeKey(const fs::path& file) {
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    const std::string key = NewKey();
    WriteKey(file, key);
    return key;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string key = text.str();
  // WriteKey ends the line with a newline that is not part of the key; just one is dropped.
  if (!key.empty() && key.back() == '\n') key.pop_back();
  if (!in || !IsKey(key)) {
    throw PlatformError(file.string() +
                        " is not a score server key (64 hex digits); restore it or remove it "
                        "together with scores.sqlite");
  }
  return key;
}

}  // namespace

std::unique_ptr<EmbeddedScoreServer> EmbeddedScoreServer::StartUnlessRemote(Platform& platform) {
  Settings& settings = platform.settings();
  if (!settings.GetString(setting::kScoreServer).empty()) return nullptr;

  server::ServerConfig config;
  config.host = "127.0.0.1";
  // Port 0 lets the system pick a free port; Start returns the real one.
  config.port = 0;
  config.database = "sqlite:" + platform.dataFolder().File(kDatabaseFile).string();
  config.idHashKey = LoadOrMakeKey(platform.dataFolder().File(kKeyFile));
  const fs::path records = content::AssetsDir() / "server";
  config.missionsFile = records / "missions.txt";
  config.challengesFile = records / "challenges.txt";
  config.threads = 2;

  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<EmbeddedScoreServer> embedded(new EmbeddedScoreServer());
  try {
    embedded->server_ = std::make_unique<server::ScoreServer>(config);
    embedded->port_ = embedded->server_->Start();
  } catch (const std::exception& e) {
    throw PlatformError(std::string("the game's score server cannot start: ") + e.what());
  }
  embedded->baseAddress_ = "http://127.0.0.1:" + std::to_string(embedded->port_);
  settings.Set(setting::kScoreServer, embedded->baseAddress_);
  return embedded;
}

// Defined here, where ScoreServer is a complete type, as unique_ptr needs to delete it.
EmbeddedScoreServer::~EmbeddedScoreServer() = default;

}  // namespace qm::app
