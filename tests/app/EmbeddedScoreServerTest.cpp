// The game's own score server: started in the process unless the settings name a remote one,
// and the game's score and mission addresses lead to it.
#include "app/host/EmbeddedScoreServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "RunGame.h"
#include "engine/platform/PlatformError.h"
#include "game/core/Modules.h"

namespace qm::app {
namespace {

namespace fs = std::filesystem;

struct Reply {
  int status = 0;
  std::string body;
};

// Posts a form to a full address "http://127.0.0.1:PORT/Path.php".
Reply PostTo(const std::string& address, const std::string& body) {
  const std::string prefix = "http://127.0.0.1:";
  EXPECT_EQ(address.rfind(prefix, 0), 0u) << address;
  const size_t slash = address.find('/', prefix.size());
  // The prefix is 17 characters long: with port 8080 the slash is at 21, and the 4 characters from
  // 17 on are the port.
  httplib::Client client("127.0.0.1", std::stoi(address.substr(prefix.size(), slash - prefix.size())));
  const httplib::Result result = client.Post(address.substr(slash), body, "application/x-www-form-urlencoded");
  // A failed connection becomes a Reply with status 0 and an empty body, so the caller's
  // comparison fails instead of reading a result that is not there.
  if (!result) return {};
  return {result->status, result->body};
}

class EmbeddedScoreServerTest : public ::testing::Test {
 protected:
  // Each call rewrites settings.toml but points at the same data folder, so a second Open within
  // one test is a second launch that finds the files the first one left.
  std::unique_ptr<Platform> Open(const std::string& settings) {
    PlatformOptions options;
    options.dataDir = data_.path();
    options.configFile = config_.Write("settings.toml", settings);
    options.deviceId = "0123456789abcdef0123456789abcdef";
    options.headless = true;
    return Platform::Open(options);
  }

  test::TempDir data_;
  test::TempDir config_;
};

TEST_F(EmbeddedScoreServerTest, WithoutARemoteServerTheGamesAddressesLeadToItsOwn) {
  std::unique_ptr<Platform> platform = Open("linkStoreGame = \"?index=0\"\n");
  std::unique_ptr<EmbeddedScoreServer> server = EmbeddedScoreServer::StartUnlessRemote(*platform);
  ASSERT_NE(server, nullptr);
  EXPECT_GT(server->port(), 0);
  EXPECT_EQ(platform->settings().GetString(setting::kScoreServer),
            "http://127.0.0.1:" + std::to_string(server->port()));
  // StartUnlessRemote has put the server's address, with the port it got, into the platform's
  // settings. Modules takes its links from there, so this has to follow the start.
  Modules::ApplySettings(platform->settings());
  EXPECT_EQ(Modules::linkPost, server->baseAddress() + "/PostScoreQM.php");

  const std::string post =
      "table=useQuillmarsh&idUser=0123456789abcdef0123456789abcdef&name=No+name&avatar=Null&score=4200&country=Null"
      "&win=0&lose=0&fail=0";
  EXPECT_EQ(PostTo(Modules::linkPost, post).body, "Done");
  EXPECT_EQ(PostTo(Modules::linkGet, "table=useQuillmarsh&limit=30").body, "No name;Null;4200\n");
  // The row posted above has country=Null and no wins, so neither that country's table nor the
  // multiplayer table has a line to return.
  EXPECT_EQ(PostTo(Modules::linkGetCountry, "table=useQuillmarsh&limit=30&country=Null").body, "null");
  EXPECT_EQ(PostTo(Modules::linkGetDataMultiplayer, "table=useQuillmarsh&limit=30").body, "null");
  int fields = 1;
  for (char c : PostTo(Modules::linkGetMissions, "table=MissionsTavix").body) fields += c == ';';
  EXPECT_EQ(fields, 6);
  fields = 1;
  for (char c : PostTo(Modules::linkGetChallenge, "table=ChallengeTavix").body) fields += c == ';';
  EXPECT_EQ(fields, 5);
  EXPECT_TRUE(fs::exists(data_.path() / EmbeddedScoreServer::kDatabaseFile));
  // The mask leaves only the read, write and execute bits, so this holds just for a key file its
  // owner alone can read and write.
  EXPECT_EQ(fs::status(data_.path() / EmbeddedScoreServer::kKeyFile).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Rows are keyed by the keyed hash of the device id. With a new key at the second launch, device-1
// would get another row and the table would show Ann twice, with 900 and with 100.
TEST_F(EmbeddedScoreServerTest, TheKeyStaysSoAPlayerKeepsOneRowAcrossLaunches) {
  const std::string post =
      "table=useQuillmarsh&idUser=device-1&name=Ann&avatar=Null&score=%s&country=DE&win=1&lose=0&fail=0";
  const auto postScore = [&](int score) {
    std::string body = post;
    body.replace(body.find("%s"), 2, std::to_string(score));
    return PostTo(Modules::linkPost, body).body;
  };
  {
    // The block ends the first launch: the server is destroyed before the platform, and both are
    // gone before the same data folder is opened again.
    std::unique_ptr<Platform> platform = Open("");
    auto server = EmbeddedScoreServer::StartUnlessRemote(*platform);
    Modules::ApplySettings(platform->settings());
    ASSERT_EQ(postScore(900), "Done");
  }
  std::unique_ptr<Platform> platform = Open("");
  auto server = EmbeddedScoreServer::StartUnlessRemote(*platform);
  Modules::ApplySettings(platform->settings());
  ASSERT_EQ(postScore(100), "Done");
  EXPECT_EQ(PostTo(Modules::linkGet, "table=useQuillmarsh&limit=30").body, "Ann;Null;900\n");
  // Wins add up over the posts of both launches: 1 + 1 = 2.
  EXPECT_EQ(PostTo(Modules::linkGetDataMultiplayer, "table=useQuillmarsh&limit=30").body, "Ann;Null;2\n");
}

TEST_F(EmbeddedScoreServerTest, ARemoteServerInTheSettingsStartsNothing) {
  std::unique_ptr<Platform> platform = Open("scoreServer = \"https://scores.example.test\"\n");
  EXPECT_EQ(EmbeddedScoreServer::StartUnlessRemote(*platform), nullptr);
  Modules::ApplySettings(platform->settings());
  EXPECT_EQ(Modules::linkPost, "https://scores.example.test/PostScoreQM.php");
  EXPECT_FALSE(fs::exists(data_.path() / EmbeddedScoreServer::kDatabaseFile));
  EXPECT_FALSE(fs::exists(data_.path() / EmbeddedScoreServer::kKeyFile));
}

// A replaced key would change the hash of every device and cut the players off from their stored
// rows, so the start must throw and leave the file as it was.
TEST_F(EmbeddedScoreServerTest, AMalformedKeyFileIsAnErrorNotANewKey) {
  data_.Write(EmbeddedScoreServer::kKeyFile, "not a key\n");
  std::unique_ptr<Platform> platform = Open("");
  try {
    EmbeddedScoreServer::StartUnlessRemote(*platform);
    ADD_FAILURE() << "started";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("is not a score server key"), std::string::npos) << e.what();
  }
  std::ifstream in(data_.path() / EmbeddedScoreServer::kKeyFile);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "not a key");
}

}  // namespace
}  // namespace qm::app
