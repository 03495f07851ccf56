// The score client against a real HTTP server on 127.0.0.1: the post and its counters, the three
// tables with their row rules, the avatar downloads and every failure path.
#include "game/online/LeaderboardTables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "OnlineTestServer.h"
#include "ProfileFixture.h"
#include "TestPictures.h"
#include "engine/core/Component.h"
#include "engine/platform/WebClient.h"
#include "game/core/ProfileKeys.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

// LeaderboardTables needs a component to run its coroutines on; this one adds no behaviour of its
// own.
class PageHolder : public Component {};

// Runs the score client's routines to their end against scripted replies, then compares the sent
// form fields, the tables, the counters in Modules and the logged events. The server outlives a
// Reopen, while the page and the client are built anew.
class LeaderboardTablesTest : public test::ProfileFixture {
 protected:
  LeaderboardTablesTest() { Prepare(); }

  // The client keeps working with the page it is given, so the page is created first. The links
  // are set here as well, since they contain the local server's address and have to hold again
  // after a restart.
  void Prepare() {
    engine().AddSystem(std::make_unique<WebClient>());
    page_ = &engine().CreateObject("PageAchievement").AddComponent<PageHolder>();
    tables_ = std::make_unique<LeaderboardTables>(*page_);
    Modules::linkPost = server.Base() + "/PostScoreQM.php";
    Modules::linkGet = server.Base() + "/GetScoreQM.php";
    Modules::linkGetCountry = server.Base() + "/GetScoreCountryQM.php";
    Modules::linkGetDataMultiplayer = server.Base() + "/GetDataMultiplayerQM.php";
    CaptureEvents();
  }
  void Reopen(const std::string& deviceId) {
    // The client goes first because it refers to a page in the engine that Restart replaces. The
    // new device id has to be set before the restart so that the launch picks it up.
    tables_.reset();
    device.deviceId = deviceId;
    Restart();
    Prepare();
  }

  // Runs frames of 50 ms of game time until every routine has ended (wall-clock bound, so a hang
  // fails instead of blocking the suite).
  void RunRoutines(Routine routine) {
    page_->StartCoroutine(std::move(routine));
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Waits for all routines of the engine, not just the one passed in. Avatar downloads started
    // by a table routine, or by an earlier one still running, have therefore ended too.
    while (engine().runningRoutines() > 0 && std::chrono::steady_clock::now() < deadline) {
      engine().Frame(0.05);
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(engine().runningRoutines(), 0u) << "routines still running after 20 s";
  }

  std::vector<Json> Events(std::string_view name) const {
    std::vector<Json> found;
    for (const Json& e : events())
      if (e["event"].AsString() == name) found.push_back(e);
    return found;
  }
  // "<absent>" keeps a field that was not sent apart from one sent with an empty value.
  static std::string Field(const test::RecordedRequest& r, const std::string& name) {
    for (const auto& [key, value] : r.fields)
      if (key == name) return value;
    return "<absent>";
  }
  static std::vector<std::string> FieldNames(const test::RecordedRequest& r) {
    std::vector<std::string> names;
    for (const auto& field : r.fields) names.push_back(field.first);
    return names;
  }

  test::OnlineTestServer server;
  PageHolder* page_ = nullptr;
  std::unique_ptr<LeaderboardTables> tables_;
};

TEST_F(LeaderboardTablesTest, PostSendsEveryFieldInOrderAndDoneResetsTheCounters) {
  server.Answer("/PostScoreQM.php", {"Done"});
  SaveLoadData::SaveData(profile_key::kCodeCountry, "JR");
  // The accent, the spaces and the "&" would break a form body that was not encoded; the server
  // has to read back the same text.
  Modules::fbName = "Ana Lúcia & co";
  Modules::fbLinkAvatar = "";
  // The score is sent as a whole number with the half rounded up: 1234.5 becomes 1235, where
  // rounding to even would give 1234.
  Modules::totalScore = 1234.5f;
  Modules::winNow = 3;
  Modules::loseNow = 2;
  Modules::failNow = 1;

  RunRoutines(tables_->PostScore());

  const auto posts = server.RequestsTo("/PostScoreQM.php");
  ASSERT_EQ(posts.size(), 1u);
  // The names are compared as a list, so a changed order fails as well as a missing or extra
  // field.
  EXPECT_EQ(FieldNames(posts[0]),
            (std::vector<std::string>{"table", "idUser", "name", "avatar", "score", "country", "win", "lose", "fail"}));
  EXPECT_EQ(Field(posts[0], "table"), "useQuillmarsh");
  EXPECT_EQ(Field(posts[0], "idUser"), device.deviceId);
  EXPECT_EQ(Field(posts[0], "name"), "Ana Lúcia & co");
  EXPECT_EQ(Field(posts[0], "avatar"), "Null");
  EXPECT_EQ(Field(posts[0], "score"), "1235");
  EXPECT_EQ(Field(posts[0], "country"), "JR");
  EXPECT_EQ(Field(posts[0], "win"), "3");
  EXPECT_EQ(Field(posts[0], "lose"), "2");
  EXPECT_EQ(Field(posts[0], "fail"), "1");
  EXPECT_TRUE(tables_->statusPost);
  EXPECT_EQ(Modules::winNow + Modules::loseNow + Modules::failNow, 0);
  ASSERT_EQ(Events("post_score").size(), 1u);
  EXPECT_EQ(Events("post_score")[0]["status"].AsString(), "ok");
}

TEST_F(LeaderboardTablesTest, AnyReplyButDoneIsAFailedPostThatKeepsTheCounters) {
  struct Case {
    const char* what;
    test::FixedReply reply;
  };
  // The body must match "Done" exactly, including case and line end, and a 500 is a failure even
  // with the right body.
  const Case cases[] = {{"lower case", {"done"}},
                        {"trailing line feed", {"Done\n"}},
                        {"server error with Done body", {"Done", "text/plain", 500}},
                        {"empty", {""}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.Answer("/PostScoreQM.php", c.reply);
    // Set to true before each post, so the false below comes from this reply and not from the row
    // before. The counters get three different values so that a swap would show too.
    tables_->statusPost = true;
    Modules::winNow = 4;
    Modules::loseNow = 5;
    Modules::failNow = 6;
    RunRoutines(tables_->PostScore());
    EXPECT_FALSE(tables_->statusPost);
    EXPECT_EQ(Modules::winNow, 4);
    EXPECT_EQ(Modules::loseNow, 5);
    EXPECT_EQ(Modules::failNow, 6);
    EXPECT_EQ(Events("post_score").back()["status"].AsString(), "failed");
  }
}

TEST_F(LeaderboardTablesTest, NoServerIsAFailedPost) {
  // Nothing answers at this address, so the post fails without any HTTP status.
  Modules::linkPost = "http://127.0.0.1:1/PostScoreQM.php";
  RunRoutines(tables_->PostScore());
  EXPECT_FALSE(tables_->statusPost);
  EXPECT_EQ(Events("post_score").back()["status"].AsString(), "failed");
}

TEST_F(LeaderboardTablesTest, SlowServerPastMaxTimeIsStillAwaited) {
  // At 0.05 s of game time a frame, 0.3 s are over after about six frames, each sleeping about 2
  // ms. The reply takes 800 ms of real time, so it comes long after maxTime and must still be
  // accepted.
  Modules::requestTime = 0.1f;
  Modules::maxTime = 0.3f;
  server.Answer("/PostScoreQM.php", {"Done", "text/plain", 200, 800ms});
  const double started = engine().time().unscaledTime;
  RunRoutines(tables_->PostScore());
  EXPECT_TRUE(tables_->statusPost);
  // Frames of 50 ms went by while the server slept: the checks were long over when it answered.
  EXPECT_GT(engine().time().unscaledTime - started, Modules::maxTime);
}

TEST_F(LeaderboardTablesTest, DeviceIdNullSkipsThePostButTablesStillLoad) {
  // A device without an id cannot be told apart from others, so no post is sent. The skipped post
  // still ends with statusPost true, and reading tables does not depend on the id.
  Reopen("Null");
  server.Answer("/GetScoreCountryQM.php", {"Mia;Null;88\n"});
  RunRoutines(tables_->PostScore());
  EXPECT_TRUE(tables_->statusPost);
  EXPECT_TRUE(server.RequestsTo("/PostScoreQM.php").empty());
  RunRoutines(tables_->GetScoreCountry());
  EXPECT_EQ(tables_->Table(TableKind::country).rows.size(), 1u);
}

TEST_F(LeaderboardTablesTest, EmptyCountryIsSentAsNullInPostAndCountryTable) {
  server.Answer("/PostScoreQM.php", {"Done"});
  // A reply without rows is enough, as this test looks just at the requests.
  server.Answer("/GetScoreCountryQM.php", {"null"});
  RunRoutines(tables_->PostScore());
  RunRoutines(tables_->GetScoreCountry());
  EXPECT_EQ(Field(server.RequestsTo("/PostScoreQM.php").at(0), "country"), "Null");
  const auto country = server.RequestsTo("/GetScoreCountryQM.php").at(0);
  EXPECT_EQ(FieldNames(country), (std::vector<std::string>{"table", "limit", "country"}));
  EXPECT_EQ(Field(country, "country"), "Null");
  EXPECT_EQ(Field(country, "limit"), "30");
}

TEST_F(LeaderboardTablesTest, TwoRowsWithTrailingLineFeedRankAndAlternateAndLoadTheirAvatars) {
  // The picture is neither square nor 128 pixels wide, so the 128 by 128 checked below proves that
  // avatars are scaled to a fixed size without keeping their proportions.
  server.Answer("/picture.png", {test::EncodePng(200, 150), "image/png"});
  // The line feed at the end must not produce a third row, and the fourth field of the second row
  // is ignored.
  server.Answer("/GetScoreQM.php", {"Mia;Null;900\nKenji;" + server.Base() + "/picture.png;850;extra\n"});
  RunRoutines(tables_->GetScore());

  const LeaderboardTable& world = tables_->Table(TableKind::world);
  ASSERT_EQ(world.rows.size(), 2u);
  EXPECT_EQ(world.rows[0].name, "Mia");
  EXPECT_EQ(world.rows[0].index + 1, 1);
  EXPECT_FALSE(world.rows[0].alternate());
  EXPECT_EQ(world.rows[1].name, "Kenji");
  EXPECT_EQ(world.rows[1].score, "850");
  EXPECT_EQ(world.rows[1].index + 1, 2);
  // Alternation follows the index counted from 0, so the second row, index 1, is the first
  // alternate one.
  EXPECT_TRUE(world.rows[1].alternate());
  EXPECT_FALSE(world.loadingShown);
  ASSERT_EQ(world.avatars.size(), 2u);
  EXPECT_EQ(world.avatars[0], nullptr) << "a Null avatar keeps the default picture";
  ASSERT_NE(world.avatars[1], nullptr);
  EXPECT_EQ(world.avatars[1]->width, 128);
  EXPECT_EQ(world.avatars[1]->height, 128);
  // Only the real address was fetched.
  EXPECT_EQ(server.RequestsTo("/picture.png").size(), 1u);
  // The "Null" avatar is logged as well, which makes two events although one picture was fetched.
  ASSERT_EQ(Events("avatar").size(), 2u);
  ASSERT_EQ(Events("table").size(), 1u);
  EXPECT_EQ(Events("table")[0]["which"].AsString(), "world");
  EXPECT_EQ(Events("table")[0]["rows"].AsNumber(), 2);
}

TEST_F(LeaderboardTablesTest, FailedAvatarLeavesTheDefaultPicture) {
  // This download succeeds but its body cannot be decoded, while gone.png has no scripted reply.
  // Both ways of failing must leave the slot null.
  server.Answer("/broken.png", {"<html>not a picture</html>", "text/html"});
  server.Answer("/GetDataMultiplayerQM.php",
                {"Ana;" + server.Base() + "/broken.png;7\nBo;" + server.Base() + "/gone.png;5"});
  RunRoutines(tables_->GetDataMultiplayer());
  const LeaderboardTable& table = tables_->Table(TableKind::multiplayer);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.avatars[0], nullptr);
  EXPECT_EQ(table.avatars[1], nullptr);
  for (const Json& e : Events("avatar")) EXPECT_EQ(e["status"].AsString(), "failed");
  // The count keeps the loop above from passing because there were no events to look at.
  EXPECT_EQ(Events("avatar").size(), 2u);
}

TEST_F(LeaderboardTablesTest, NoDataKeepsTheShownRowsAndShowsLoadingForWorldAndCountryOnly) {
  server.Answer("/GetScoreCountryQM.php", {"Mia;Null;88"});
  server.Answer("/GetDataMultiplayerQM.php", {"Bo;Null;3"});
  // Both tables are filled with one row first; the later replies can then show that a failed
  // refresh does not empty a list.
  RunRoutines(tables_->GetScoreCountry());
  RunRoutines(tables_->GetDataMultiplayer());
  // Four ways of having no data: the word "null", an empty body, a row with two fields where three
  // are needed, and a server error.
  const test::FixedReply noData[] = {{"null"}, {""}, {"Mia;Null"}, {"boom", "text/plain", 503}};
  for (const test::FixedReply& reply : noData) {
    SCOPED_TRACE(reply.body);
    server.Answer("/GetScoreCountryQM.php", reply);
    server.Answer("/GetDataMultiplayerQM.php", reply);
    RunRoutines(tables_->GetScoreCountry());
    RunRoutines(tables_->GetDataMultiplayer());
    EXPECT_EQ(tables_->Table(TableKind::country).rows.size(), 1u);
    EXPECT_TRUE(tables_->Table(TableKind::country).loadingShown);
    EXPECT_EQ(tables_->Table(TableKind::multiplayer).rows.size(), 1u);
    EXPECT_FALSE(tables_->Table(TableKind::multiplayer).loadingShown);
  }
}

TEST_F(LeaderboardTablesTest, ALateAvatarOfAReplacedListIsDropped) {
  server.Answer("/slow.png", {test::EncodePng(8, 8), "image/png", 200, 300ms});
  server.Answer("/GetScoreQM.php", {"Old;" + server.Base() + "/slow.png;1"});
  // Started directly because RunRoutines would wait for the avatar as well, and the picture must
  // still be on its way when the list is replaced.
  page_->StartCoroutine(tables_->GetScore());
  // Let the list arrive and its avatar start, then replace the list before the picture comes.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (tables_->Table(TableKind::world).rows.empty() && std::chrono::steady_clock::now() < deadline) {
    engine().Frame(0.05);
    std::this_thread::sleep_for(2ms);
  }
  server.Answer("/GetScoreQM.php", {"New;Null;2"});
  // This also waits for the first list's avatar routine, so the slow picture has had its chance to
  // land before the checks.
  RunRoutines(tables_->GetScore());
  const LeaderboardTable& world = tables_->Table(TableKind::world);
  ASSERT_EQ(world.rows.size(), 1u);
  EXPECT_EQ(world.rows[0].name, "New");
  // The old picture was meant for index 0, which the new list uses too. A value here would mean it
  // was stored in the wrong player's row.
  EXPECT_EQ(world.avatars[0], nullptr);
}

}  // namespace
}  // namespace qm
