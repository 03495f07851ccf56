// The multiplayer layer's object on the game's side against a real HTTP server on 127.0.0.1:
// joins it refuses and why, a room that cannot be joined or finds nobody, and the finished run's
// score at each second kept on the server.
#include "game/online/NetworkManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "OnlineTestServer.h"
#include "ProfileFixture.h"
#include "engine/core/Application.h"
#include "engine/platform/WebClient.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;

// Runs a NetworkManager through engine frames of 20 ms while a server thread in the same process
// answers from a table of fixed replies and records each request. The fixture points the settings
// at that server, and the tests compare the `race` events, the waiting box, the real-time frame
// flag and the recorded form fields. A reply has to be set with Answer before the join that needs
// it, since a path without one gets a 404. Replies arrive in real time, so tests wait with
// FramesUntil instead of counting frames.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

class NetworkManagerTest : public ProfileFixture {
 protected:
  NetworkManagerTest() {
    // The address goes into the settings text before Restart(), and the objects are created after
    // it, so the component under test works with this server's port.
    settingsText = "scoreServer = \"" + server.Base() + "\"\n";
    Restart();
    engine().AddSystem(std::make_unique<WebClient>());
    CaptureEvents();
    GameObject& object = engine().CreateObject("NetworkManager");
    network = &object.AddComponent<NetworkManager>();
    waiting = &engine().CreateObject("NetworkBox");
    // Starts hidden, so that finding it active later proves the join showed it.
    waiting->SetActive(false);
    network->waitingBox = waiting;
    engine().Frame(0.02);
  }
  // The flag is static and would outlive the fixture: a test that ends while still waiting for an
  // opponent would leave it on for the next one.
  ~NetworkManagerTest() override { Application::realTimeFrames = false; }

  // Frames of 20 ms until `done` holds; false after ten seconds.
  bool FramesUntil(const std::function<bool()>& done) {
    // The limit is real time, not game time: each pass hands the engine 0.02 s but sleeps only
    // about 1 ms, which leaves the server thread room to answer.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine().Frame(0.02);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // The `race` events with this status.
  std::vector<Json> Race(const std::string& status) const {
    std::vector<Json> found;
    for (const Json& e : events())
      if (e["event"].AsString() == "race" && e["status"].AsString() == status) found.push_back(e);
    return found;
  }

  // Built before the constructor's body, which needs its port, and destroyed before the base
  // fixture.
  OnlineTestServer server;
  NetworkManager* network = nullptr;
  GameObject* waiting = nullptr;
};

TEST_F(NetworkManagerTest, AJoinIsRefusedOutsideTheMenuAndWhileARaceIsOn) {
  Modules::statusGame = StatusGame::play;
  network->ButtonJoinSelect("Room1");
  ASSERT_EQ(Race("refused").size(), 1u);
  EXPECT_EQ(Race("refused")[0]["error"].AsString(), "a race starts from the menu");
  EXPECT_TRUE(server.RequestsTo("/RaceJoinQM.php").empty());

  // The state path keeps answering "wait", so the Room2 race stays pending while Room3 is tried
  // and until the cancel.
  server.Answer("/RaceJoinQM.php", {std::string("wait;") + kToken});
  server.Answer("/RaceStateQM.php", {"wait"});
  Modules::statusGame = StatusGame::menu;
  network->ButtonJoinSelect("Room2");
  // No frame has run since the click: the dialog and the real-time flag must change within the
  // call itself.
  EXPECT_TRUE(waiting->activeSelf());
  EXPECT_TRUE(Application::realTimeFrames);
  network->ButtonJoinSelect("Room3");
  ASSERT_EQ(Race("refused").size(), 2u);
  EXPECT_EQ(Race("refused")[1]["error"].AsString(), "a race is on already");
  ASSERT_TRUE(FramesUntil([&] { return !Race("joined").empty(); }));
  EXPECT_EQ(Race("joined")[0]["room"].AsString(), "Room2");
  const auto joins = server.RequestsTo("/RaceJoinQM.php");
  // Three clicks, one request: neither refused join reached the server.
  ASSERT_EQ(joins.size(), 1u);
  // The player, and whom to pair with: the opponent source setting (country by default).
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"table", "useQuillmarsh"}, {"idUser", device.deviceId}, {"name", "Null"},
      {"country", "Null"},        {"room", "Room2"},           {"match", "country"}};
  EXPECT_EQ(joins[0].fields, expected);

  network->ButtonCancelClick();
  EXPECT_EQ(Race("left").size(), 1u);
  EXPECT_FALSE(Application::realTimeFrames);
}

TEST_F(NetworkManagerTest, AFriendRaceAsksForAnyoneInTheRoom) {
  server.Answer("/RaceJoinQM.php", {std::string("wait;") + kToken});
  server.Answer("/RaceStateQM.php", {"wait"});
  // With 0 here the last form field is "friend"; the join test above, which leaves the setting
  // alone, gets "country".
  Modules::countryEnemy = 0;
  network->ButtonJoinSelect("Room4");
  ASSERT_TRUE(FramesUntil([&] { return !server.RequestsTo("/RaceJoinQM.php").empty(); }));
  EXPECT_EQ(server.RequestsTo("/RaceJoinQM.php")[0].fields.back(), std::make_pair(std::string("match"), std::string("friend")));
}

// One way for the wait to end: the replies to the join and to the state question, then the event
// status and error text they must lead to.
struct WaitingEnd {
  const char* name;
  FixedReply join;
  FixedReply state;
  const char* status;
  std::string error;  // empty when the end is no failure
};

TEST_F(NetworkManagerTest, ARoomThatFailsOrFindsNobodyClosesTheWaitingDialogAndSaysWhy) {
  const WaitingEnd cases[] = {
      {"nobody and no ghost", {std::string("wait;") + kToken}, {"none"}, "no_opponent", ""},
      {"a join refused", {"error: room must be 1-24 letters\n", "text/plain", 400}, {"wait"}, "failed",
       "joining the room failed: request to " + server.Base() +
           "/RaceJoinQM.php failed: HTTP status 400 (error: room must be 1-24 letters\n)"},
      {"a reply out of the protocol", {std::string("wait;") + kToken}, {"race;Bo"}, "failed",
       "asking for the race failed: unexpected reply (race;Bo)"},
  };
  for (const WaitingEnd& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts a new capture for each case. Otherwise the third case would find the second one's
    // `failed` event and stop waiting at once.
    CaptureEvents();
    server.Answer("/RaceJoinQM.php", c.join);
    server.Answer("/RaceStateQM.php", c.state);
    // Joining again also shows that the previous case let go of its race; one still on would get
    // this join refused.
    network->ButtonJoinSelect("Room1");
    ASSERT_TRUE(FramesUntil([&] { return !Race(c.status).empty(); }));
    const std::vector<Json> ended = Race(c.status);
    EXPECT_EQ(ended[0]["room"].AsString(), "Room1");
    // An end that is no failure must leave the field out altogether, so a null pointer is
    // expected, not an empty text.
    const Json* error = ended[0].Find("error");
    if (!c.error.empty()) {
      ASSERT_NE(error, nullptr);
      EXPECT_EQ(error->AsString(), c.error);
    } else {
      EXPECT_EQ(error, nullptr);
    }
    EXPECT_FALSE(waiting->activeSelf());
    EXPECT_FALSE(Application::realTimeFrames);
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_TRUE(Race("racing").empty());
  }
}

TEST_F(NetworkManagerTest, AFinishedRunIsKeptWithItsScoreAtEachSecondOfPlay) {
  server.Answer("/RaceRunQM.php", {"Done"});
  Modules::statusGame = StatusGame::play;
  // 3.5 s of play at 20 ms a frame, the score rising 10 a second; a pause in `over` counts nothing.
  for (int frame = 1; frame <= 175; ++frame) {
    // 50 frames make a second, so the score is 10 at frame 50, 20 at 100 and 30 at 150; the last
    // 25 frames fill no whole second and add no sample.
    Modules::scorePlayer = static_cast<float>(frame) * 0.2f;
    engine().Frame(0.02);
    if (frame == 100) {
      Modules::statusGame = StatusGame::over;
      // These 50 frames last a full second, so counting them would put a fifth value in the list.
      for (int idle = 0; idle < 50; ++idle) engine().Frame(0.02);
      Modules::statusGame = StatusGame::play;
    }
  }
  Modules::statusGame = StatusGame::menu;
  ASSERT_TRUE(FramesUntil([&] { return !server.RequestsTo("/RaceRunQM.php").empty(); }));
  const auto runs = server.RequestsTo("/RaceRunQM.php");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].fields[1], std::make_pair(std::string("idUser"), device.deviceId));
  EXPECT_EQ(runs[0].fields.back(), std::make_pair(std::string("seconds"), std::string("0,10,20,30")));
  // Only once: the next menu frames send nothing more.
  for (int i = 0; i < 20; ++i) engine().Frame(0.02);
  EXPECT_EQ(server.RequestsTo("/RaceRunQM.php").size(), 1u);
}

}  // namespace
}  // namespace qm::test
