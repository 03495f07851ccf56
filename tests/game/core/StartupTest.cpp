// The start scene's loader: launch counter, first-launch reward stamps and the profile read.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "game/core/LoadDataGame.h"
#include "game/core/Modules.h"

namespace qm {
namespace {

using test::ProfileFixture;

class Startup : public ProfileFixture {
 protected:
  // Builds a start scene holding only the loader, as a launch of the game would.
  void Launch() {
    // No frame is run after this, yet the tests find the profile loaded. The loader does its work
    // by the time this scope closes, so listResources has to be assigned while the scope is still
    // open.
    Engine::BuildScope scope(engine());
    GameObject& loader = engine().CreateObject("LoadDataGame");
    GameObject& resources = engine().CreateObject("ListResources");
    loader.AddComponent<LoadDataGame>().listResources = &resources;
  }
  // A stamp is spread over six integers that share a prefix. Fractions of a second are not stored,
  // so the last field is 0 and whole stamps can be compared.
  DateTime Stamp(const std::string& prefix) {
    return DateTime{prefs().GetInt(prefix + "Year"),
                    prefs().GetInt(prefix + "Month"),
                    prefs().GetInt(prefix + "Day"),
                    prefs().GetInt(prefix + "Hour"),
                    prefs().GetInt(prefix + "Minute"),
                    prefs().GetInt(prefix + "Second"),
                    0};
  }
};

TEST_F(Startup, FirstLaunchCountsOneAndStampsBothRewards) {
  // Starts with time stopped, so the check for 1 below shows that the loader sets the scale
  // itself.
  engine().time().timeScale = 0.0f;
  CaptureEvents();
  Launch();
  EXPECT_EQ(prefs().GetInt("SaveTotalUseGame"), 1);
  EXPECT_EQ(Modules::totalUseGame, 1);
  const DateTime launch{2026, 3, 14, 9, 26, 53, 0};
  EXPECT_EQ(Stamp("GetSkis"), launch);
  EXPECT_EQ(Stamp("GetKey"), launch);
  EXPECT_FLOAT_EQ(engine().time().timeScale, 1.0f);
  // The profile is read after the counter: the fresh-install load defaults are in place.
  EXPECT_EQ(Modules::totalHeadStart, 3);
  EXPECT_TRUE(Modules::listResources);
  const std::vector<std::string> keys = SavedKeys();
  ASSERT_FALSE(keys.empty());
  // The list is not sorted by name, as the GetKey entries would then come before GetSkis. The
  // board stamp is the first thing a fresh profile receives.
  EXPECT_EQ(keys.front(), "GetSkisYear");
  EXPECT_NE(std::find(keys.begin(), keys.end(), "SaveTotalUseGame"), keys.end());
  bool loaded = false;
  for (const Json& e : events()) loaded = loaded || e["event"].AsString() == "profile_loaded";
  EXPECT_TRUE(loaded);
}

TEST_F(Startup, LaterLaunchesCountUpToTheCapAndNeverStampAgain) {
  Launch();
  struct Case {
    int stored, expected;
  } cases[] = {{1, 2}, {998, 999}, {999, 1000}, {1000, 1000}, {5000, 1000}};
  // The counter is stored plus one, limited to 1000: 998 gives 999, 999 gives 1000, 1000 stays,
  // and 5000 is pulled down to 1000.
  for (const Case& c : cases) {
    prefs().SetInt("SaveTotalUseGame", c.stored);
    ASSERT_TRUE(prefs().Save());
    // The clock is moved away from the first launch, so a second stamping would change the stamps
    // compared below.
    device.now = "2026-07-01 12:00:00";
    Restart();
    Launch();
    EXPECT_EQ(prefs().GetInt("SaveTotalUseGame"), c.expected) << c.stored;
    EXPECT_EQ(Stamp("GetKey"), (DateTime{2026, 3, 14, 9, 26, 53, 0})) << c.stored;
  }
}

TEST_F(Startup, SecondLaunchSeesTheFirst) {
  Launch();
  Modules::totalCoin = 40;
  Modules::SaveCoin();
  device.now = "2026-03-14 20:00:00";
  Restart();
  // The restart has emptied the global state, so the 40 coins found after the next launch must
  // come from disk.
  EXPECT_EQ(Modules::totalCoin, 0);
  Launch();
  EXPECT_EQ(Modules::totalUseGame, 2);
  EXPECT_EQ(Modules::totalCoin, 40);
  EXPECT_FALSE(Modules::newMissions);
}

TEST_F(Startup, NoScoreServerLeavesTheEndpointsEmpty) {
  // These settings name no score server. The endpoints must then stay empty rather than become
  // bare script names without a host.
  settingsText = "linkStoreGame = \"?index=3\"\n";
  Restart();
  Launch();
  EXPECT_EQ(Modules::linkPost, "");
  EXPECT_EQ(Modules::linkGetMissions, "");
}

// The score endpoints are the server address with a script name appended, so the setting has to
// end in a slash. linkChange and linkStoreGame are taken over exactly as written.
TEST_F(Startup, EndpointsComeFromTheSettings) {
  settingsText =
      "scoreServer = \"https://scores.example.test/qm/\"\n"
      "linkChange = \"https://links.example.test/Others/ChangeLink.php\"\n"
      "linkStoreGame = \"?index=3\"\n";
  Restart();
  Launch();
  EXPECT_EQ(Modules::linkPost, "https://scores.example.test/qm/PostScoreQM.php");
  EXPECT_EQ(Modules::linkGet, "https://scores.example.test/qm/GetScoreQM.php");
  EXPECT_EQ(Modules::linkGetCountry, "https://scores.example.test/qm/GetScoreCountryQM.php");
  EXPECT_EQ(Modules::linkGetDataMultiplayer, "https://scores.example.test/qm/GetDataMultiplayerQM.php");
  EXPECT_EQ(Modules::linkGetMissions, "https://scores.example.test/qm/GetMissions.php");
  EXPECT_EQ(Modules::linkGetChallenge, "https://scores.example.test/qm/GetChallenge.php");
  EXPECT_EQ(Modules::linkChange, "https://links.example.test/Others/ChangeLink.php");
  EXPECT_EQ(Modules::linkStoreGame, "?index=3");
}

}  // namespace
}  // namespace qm
