// The game's protocol against a real server on 127.0.0.1, once on a SQLite file and once on a
// PostgreSQL cluster of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RaceTestSupport.h"
#include "ServerTestSupport.h"
#include "server/IdHash.h"
#include "server/RaceProtocol.h"
#include "server/ScoreServer.h"

namespace qm::server::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The line starting with # is not a record, which leaves two: day 20000 gives 20000 mod 2 = 0, the
// first, and day 20001 the second.
constexpr const char* kMissions = "# two missions\nM01;1;2;5;0;150\nM02;1;3;7;1;2\n";
// The blank line does not count either, which leaves three records: 20000 mod 3 = 2 picks C03 and
// 20001 mod 3 = 0 picks C01.
constexpr const char* kChallenges = "C01;1;RUN;1;2,5\n\nC02;1;JUMP;0;100,300\nC03;1;QUILL;4;1,2\n";

// One database of the backend under test; PostgreSQL gets a cluster of its own.
class Database {
 public:
  // Any name other than postgresql means a SQLite file in the temporary folder. The folder exists
  // for both backends, because the mission and challenge files are written there as well.
  explicit Database(const std::string& backend) {
    if (backend == "postgresql") {
      cluster_ = std::make_unique<PostgresCluster>();
      url_ = cluster_->ConnectionString();
    } else {
      url_ = "sqlite:" + (folder_.path() / "scores.sqlite").string();
    }
  }
  const std::string& url() const { return url_; }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
  // Stays null for SQLite. The cluster lives as long as this object, so it outlasts a restart of
  // the score server.
  std::unique_ptr<PostgresCluster> cluster_;
  std::string url_;
};

// Runs a real server on the backend named by the test parameter. GoogleTest builds a new fixture
// for each test, so each one starts with an empty database, and the tests talk to the server over
// HTTP or look straight into its store.
class ProtocolTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    database_ = std::make_unique<Database>(GetParam());
    StartServer();
  }

  // Kept apart from SetUp so that a test can start a second server on the same database_. The
  // record files are simply written again with the same content.
  void StartServer() {
    ServerConfig config = DefaultServerConfig();
    // Port 0 lets the system choose a free port. Start returns the real one, which can differ
    // after a restart, so port_ is set anew each time.
    config.port = 0;
    config.database = database_->url();
    config.idHashKey = kTestKey;
    config.missionsFile = database_->folder().Write("missions.txt", kMissions);
    config.challengesFile = database_->folder().Write("challenges.txt", kChallenges);
    config.rateLimitPerSecond = 0;
    config.threads = 4;
    ServerHooks hooks;
    // The hooks read the fixture's own values, so a test can change the day while the server runs.
    // Both values are atomic because the server works with several threads.
    hooks.today = [this] { return today_.load(); };
    // Each reading is one microsecond later than the one before, so no two readings are equal and
    // ties between players are decided by the order of their posts.
    hooks.nowMicros = [this] { return ++clock_; };
    server_ = std::make_unique<ScoreServer>(config, hooks);
    port_ = server_->Start();
  }

  HttpReply Post(const std::string& path, const Fields& fields) { return PostForm(port_, path, Form(fields)); }

  // The defaults describe a German player without an avatar who has played no multiplayer match; a
  // test names just the values it is about. Null is the protocol's word for a missing avatar or
  // country.
  HttpReply PostScore(const std::string& id, const std::string& name, int64_t score, const std::string& country = "DE",
                      int win = 0, int lose = 0, int fail = 0, const std::string& avatar = "Null") {
    return Post("/PostScoreQM.php", {{"table", "useQuillmarsh"},
                                     {"idUser", id},
                                     {"name", name},
                                     {"avatar", avatar},
                                     {"score", std::to_string(score)},
                                     {"country", country},
                                     {"win", std::to_string(win)},
                                     {"lose", std::to_string(lose)},
                                     {"fail", std::to_string(fail)}});
  }

  std::string World(int limit = 30) {
    return Post("/GetScoreQM.php", {{"table", "useQuillmarsh"}, {"limit", std::to_string(limit)}}).body;
  }
  std::string Country(const std::string& country) {
    return Post("/GetScoreCountryQM.php", {{"table", "useQuillmarsh"}, {"limit", "30"}, {"country", country}}).body;
  }
  // Ranks by wins, not by score, so a player with a low score can lead this table.
  std::string Multiplayer() {
    return Post("/GetDataMultiplayerQM.php", {{"table", "useQuillmarsh"}, {"limit", "30"}}).body;
  }
  // Everything the tables show, to compare before and after a refused request.
  std::string Snapshot() { return World(100) + "|" + Country("DE") + "|" + Country("FR") + "|" + Multiplayer(); }

  // Declared before server_ and therefore destroyed after it: the server is gone before its folder
  // or cluster is removed.
  std::unique_ptr<Database> database_;
  std::unique_ptr<ScoreServer> server_;
  int port_ = 0;
  std::atomic<int64_t> today_{20000};
  std::atomic<int64_t> clock_{1'000'000};
};

// An empty table is answered with the word null, not with an empty body.
TEST_P(ProtocolTest, EmptyTablesReplyNullAndAPostRepliesExactlyDone) {
  EXPECT_EQ(World(), "null");
  EXPECT_EQ(Country("DE"), "null");
  EXPECT_EQ(Multiplayer(), "null");
  const HttpReply post = PostScore("device-a", "Ann", 120);
  EXPECT_EQ(post.status, 200);
  EXPECT_EQ(post.body, "Done");
}

TEST_P(ProtocolTest, TablesAreRankedRowsEachEndingInALineFeed) {
  ASSERT_EQ(PostScore("device-a", "Ann", 120, "DE", 0, 0, 0, "https://pics.example.test/a.png").body, "Done");
  ASSERT_EQ(PostScore("device-b", "Bo", 300, "FR", 2, 1, 0).body, "Done");
  ASSERT_EQ(PostScore("device-c", "Cy", 200, "DE", 5).body, "Done");
  EXPECT_EQ(World(), "Bo;Null;300\nCy;Null;200\nAnn;https://pics.example.test/a.png;120\n");
  // The limit cuts after ranking, so it is the lowest score, Ann's, that falls away.
  EXPECT_EQ(World(2), "Bo;Null;300\nCy;Null;200\n");
  EXPECT_EQ(Country("DE"), "Cy;Null;200\nAnn;https://pics.example.test/a.png;120\n");
  EXPECT_EQ(Country("FR"), "Bo;Null;300\n");
  EXPECT_EQ(Country("IT"), "null");
  // The third column of the multiplayer table is the player's total wins; no wins, no row.
  EXPECT_EQ(Multiplayer(), "Cy;Null;5\nBo;Null;2\n");
}

// A post may carry Null as its country. Asking for a country called Null must still not list such
// players, although the world table does.
TEST_P(ProtocolTest, PlayersWithoutACountryHaveNoCountryTable) {
  ASSERT_EQ(PostScore("device-a", "Ann", 120, "Null").body, "Done");
  EXPECT_EQ(Country("Null"), "null");
  EXPECT_EQ(World(), "Ann;Null;120\n");
}

// Two posts from one device: the score is the larger of 500 and 200, while wins add up to 1 + 4 =
// 5, losses to 2 + 0 = 2 and fails to 3 + 1 = 4.
TEST_P(ProtocolTest, APostKeepsTheHigherScoreAndSumsTheCounters) {
  ASSERT_EQ(PostScore("device-a", "Ann", 500, "DE", 1, 2, 3).body, "Done");
  ASSERT_EQ(PostScore("device-a", "Annie", 200, "FR", 4, 0, 1).body, "Done");
  // Lower score: kept at 500; the name and country follow the latest post.
  EXPECT_EQ(World(), "Annie;Null;500\n");
  EXPECT_EQ(Country("FR"), "Annie;Null;500\n");
  EXPECT_EQ(Country("DE"), "null");
  EXPECT_EQ(Multiplayer(), "Annie;Null;5\n");
  PlayerRecord record;
  // The store knows a player by the keyed hash of the device id, not by the id itself, so the
  // lookup has to hash with the same key the server was given.
  ASSERT_TRUE(server_->store().Find(IdHasher(kTestKey).Hash("device-a"), record));
  EXPECT_EQ(record.score, 500);
  EXPECT_EQ(record.wins, 5);
  EXPECT_EQ(record.losses, 2);
  EXPECT_EQ(record.fails, 4);
  // One point above the kept 500 is enough to replace it.
  ASSERT_EQ(PostScore("device-a", "Annie", 501, "FR").body, "Done");
  EXPECT_EQ(World(), "Annie;Null;501\n");
  EXPECT_EQ(server_->store().PlayerCount(), 1);
}

// Each repeated post arrives later than a rival's first one. If it renewed the time at which the
// score was reached, Early would fall behind Late, and later Late behind Third.
TEST_P(ProtocolTest, EqualScoresRankByWhoReachedThemFirst) {
  ASSERT_EQ(PostScore("device-a", "Early", 100).body, "Done");
  ASSERT_EQ(PostScore("device-b", "Late", 100).body, "Done");
  // Posting the same score again is no new achievement.
  ASSERT_EQ(PostScore("device-a", "Early", 100).body, "Done");
  EXPECT_EQ(World(), "Early;Null;100\nLate;Null;100\n");
  ASSERT_EQ(PostScore("device-c", "Third", 100).body, "Done");
  ASSERT_EQ(PostScore("device-b", "Late", 100).body, "Done");
  EXPECT_EQ(World(), "Early;Null;100\nLate;Null;100\nThird;Null;100\n");
}

// A post changes only what it brings: each step below changes one thing (or nothing), the last
// everything at once; after each the stored player and the tables show exactly that.
TEST_P(ProtocolTest, EachPartOfAPostIsStoredOnItsOwn) {
  // The steps build on one another, so stored is the sum of everything up to that step and not the
  // effect of one post. The order of the list matters: the last step makes 2 + 1 = 3 wins, 2 + 1 =
  // 3 losses and 3 + 1 = 4 fails.
  struct Step {
    const char* what;
    const char* name;
    const char* avatar;
    const char* country;
    int64_t score;
    int win, lose, fail;
    const char* stored;  // name;avatar;country;score;wins;losses;fails
  };
  const char* pic = "https://pics.example.test/a.png";
  const std::vector<Step> steps = {
      {"the first post", "Ann", "Null", "DE", 100, 0, 0, 0, "Ann;Null;DE;100;0;0;0"},
      {"the same post again", "Ann", "Null", "DE", 100, 0, 0, 0, "Ann;Null;DE;100;0;0;0"},
      {"a lower score", "Ann", "Null", "DE", 40, 0, 0, 0, "Ann;Null;DE;100;0;0;0"},
      {"a new avatar", "Ann", pic, "DE", 50, 0, 0, 0, "Ann;https://pics.example.test/a.png;DE;100;0;0;0"},
      {"a loss", "Ann", pic, "DE", 10, 0, 2, 0, "Ann;https://pics.example.test/a.png;DE;100;0;2;0"},
      {"a fail", "Ann", pic, "DE", 10, 0, 0, 3, "Ann;https://pics.example.test/a.png;DE;100;0;2;3"},
      {"a new country", "Ann", pic, "FR", 10, 0, 0, 0, "Ann;https://pics.example.test/a.png;FR;100;0;2;3"},
      {"wins with a lower score", "Ann", pic, "FR", 10, 2, 0, 0, "Ann;https://pics.example.test/a.png;FR;100;2;2;3"},
      {"a better score", "Ann", pic, "FR", 300, 0, 0, 0, "Ann;https://pics.example.test/a.png;FR;300;2;2;3"},
      {"everything at once", "Annie", "Null", "DE", 400, 1, 1, 1, "Annie;Null;DE;400;3;3;4"},
  };
  const std::string idHash = IdHasher(kTestKey).Hash("device-a");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_EQ(PostScore("device-a", step.name, step.score, step.country, step.win, step.lose, step.fail, step.avatar)
                  .body,
              "Done");
    PlayerRecord r;
    ASSERT_TRUE(server_->store().Find(idHash, r));
    EXPECT_EQ(r.name + ";" + r.avatar + ";" + r.country + ";" + std::to_string(r.score) + ";" +
                  std::to_string(r.wins) + ";" + std::to_string(r.losses) + ";" + std::to_string(r.fails),
              step.stored);
    // Built from the stored record, which has just been compared with the expected text, so the
    // tables are held to the same values.
    const std::string row = r.name + ";" + r.avatar + ";" + std::to_string(r.score) + "\n";
    EXPECT_EQ(World(), row);
    EXPECT_EQ(Country(r.country), row);
    // With a single player the other country's table must be empty; a row still there would mean
    // that a change of country had left the old entry behind.
    EXPECT_EQ(Country(r.country == "DE" ? "FR" : "DE"), "null");
    EXPECT_EQ(Multiplayer(), r.wins > 0 ? r.name + ";" + r.avatar + ";" + std::to_string(r.wins) + "\n" : "null");
  }
  // Ten posts from one device still make one player, even though name and country changed on the
  // way.
  EXPECT_EQ(server_->store().PlayerCount(), 1);
}

TEST_P(ProtocolTest, EqualWinsRankByWhoReachedThemFirst) {
  ASSERT_EQ(PostScore("device-a", "Ann", 10, "DE", 1).body, "Done");
  ASSERT_EQ(PostScore("device-b", "Bo", 10, "DE", 2).body, "Done");
  // Ann reaches 2 wins after Bo did; a post without a win changes nothing of it.
  ASSERT_EQ(PostScore("device-a", "Ann", 10, "DE", 1).body, "Done");
  // Bo's better score must not count as reaching his 2 wins anew, or he would slip below Ann.
  ASSERT_EQ(PostScore("device-b", "Bo", 900, "DE", 0).body, "Done");
  EXPECT_EQ(Multiplayer(), "Bo;Null;2\nAnn;Null;2\n");
  // A third win puts Ann first outright, whatever the times.
  ASSERT_EQ(PostScore("device-a", "Ann", 10, "DE", 1).body, "Done");
  EXPECT_EQ(Multiplayer(), "Ann;Null;3\nBo;Null;2\n");
}

// Posts that are written together (one transaction) apply in turn, also for the same player.
TEST_P(ProtocolTest, PostsOfOnePlayerInOneBatchApplyInTurn) {
  const std::string a = IdHasher(kTestKey).Hash("device-a");
  const std::string b = IdHasher(kTestKey).Hash("device-b");
  // Goes straight to the store, because posts sent over HTTP could not be made to share a batch
  // reliably. The last number of each entry is its time. For the first player the score goes 100,
  // stays 100 at the post of 80, then becomes 120; wins are 1 + 1 + 0 = 2.
  server_->store().PostMany({{a, "Ann", "Null", "DE", 100, 1, 0, 0, 1},
                             {b, "Bo", "Null", "FR", 50, 0, 1, 0, 2},
                             {a, "Ann", "Null", "FR", 80, 1, 0, 1, 3},
                             {a, "Annie", "Null", "FR", 120, 0, 2, 0, 4},
                             {b, "Bo", "Null", "FR", 120, 0, 0, 0, 5}});
  PlayerRecord r;
  ASSERT_TRUE(server_->store().Find(a, r));
  EXPECT_EQ(r.name, "Annie");
  EXPECT_EQ(r.country, "FR");
  EXPECT_EQ(r.score, 120);
  EXPECT_EQ(r.wins, 2);
  EXPECT_EQ(r.losses, 2);
  EXPECT_EQ(r.fails, 1);
  // Both reached 120, Annie first.
  EXPECT_EQ(Country("FR"), "Annie;Null;120\nBo;Null;120\n");
  // Five entries, but two distinct hashes: later entries of a batch must find the player that an
  // earlier one has just created.
  EXPECT_EQ(server_->store().PlayerCount(), 2);
}

// The name would change the meaning of a statement put together from text. The id holds a quote as
// well, and both must be accepted and the name come back unchanged.
TEST_P(ProtocolTest, ASqlQuoteInANameIsStoredAsText) {
  ASSERT_EQ(PostScore("device-'a", "O'Neil' OR '1'='1", 10).body, "Done");
  EXPECT_EQ(World(), "O'Neil' OR '1'='1;Null;10\n");
}

TEST_P(ProtocolTest, TheRecordsOfTheDayFollowTheDate) {
  // Day 20000 picks line 20000 mod count of each file.
  const HttpReply mission = Post("/GetMissions.php", {{"table", "MissionsTavix"}});
  EXPECT_EQ(mission.status, 200);
  EXPECT_EQ(mission.body, "M01;1;2;5;0;150");
  EXPECT_EQ(Post("/GetChallenge.php", {{"table", "ChallengeTavix"}}).body, "C03;1;QUILL;4;1,2");
  // The server is not restarted, so the new day has to be picked up by the next request.
  today_ = 20001;
  EXPECT_EQ(Post("/GetMissions.php", {{"table", "MissionsTavix"}}).body, "M02;1;3;7;1;2");
  EXPECT_EQ(Post("/GetChallenge.php", {{"table", "ChallengeTavix"}}).body, "C01;1;RUN;1;2,5");
  // The table name is a real one but belongs to the other address, and each address accepts just
  // its own.
  EXPECT_EQ(Post("/GetMissions.php", {{"table", "ChallengeTavix"}}).status, 400);
}

// One request that must be refused, with the status it should get. The body is not used when the
// method is GET.
struct BadRequest {
  const char* what;
  const char* method;
  const char* path;
  std::string body;
  int status;
};

// A post that would be accepted as it stands. Its score of 999 and its win would both show in the
// tables, so a refused variation that was stored after all could not go unnoticed.
Fields GoodPost() {
  return {{"table", "useQuillmarsh"}, {"idUser", "device-x"}, {"name", "Xena"}, {"avatar", "Null"}, {"score", "999"},
          {"country", "DE"},          {"win", "1"},           {"lose", "0"},    {"fail", "0"}};
}

// Replaces the value of one field and keeps the others and their order. A field name that is not
// in the form leaves the post unchanged, and so valid.
std::string GoodPostWith(const std::string& field, const std::string& value) {
  Fields fields = GoodPost();
  for (auto& [key, v] : fields) {
    if (key == field) v = value;
  }
  return Form(fields);
}

// The quote also spoils the numbers, the country and the table name. A quote in the name or the id
// alone is accepted, as the test on SQL quotes shows.
std::string QuoteInEveryField() {
  Fields fields = GoodPost();
  for (auto& [key, v] : fields) v += "'";
  return Form(fields);
}

TEST_P(ProtocolTest, RefusedRequestsGetAnErrorStatusAndChangeNothing) {
  // The same device gets a score of 50 first, so a refused post could betray itself by altering an
  // existing player and not just by adding one.
  ASSERT_EQ(PostScore("device-x", "Xena", 50).body, "Done");
  const std::string before = Snapshot();
  // Nearly every case departs from a valid request in one point, so that point must be what causes
  // the status. The statuses tell the kinds apart: 400 for bad content, 404 for an unknown path,
  // 405 for the wrong method and 413 for too large a body.
  const std::vector<BadRequest> cases = {
      {"bad UTF-8 in the name", "POST", "/PostScoreQM.php", GoodPostWith("name", "Bad\xC3\x28"), 400},
      {"overlong UTF-8 in the name", "POST", "/PostScoreQM.php", GoodPostWith("name", "\xC0\xBB"), 400},
      {"';' in the name", "POST", "/PostScoreQM.php", GoodPostWith("name", "A;B"), 400},
      {"a line feed in the name", "POST", "/PostScoreQM.php", GoodPostWith("name", "A\nB"), 400},
      {"25 characters of name", "POST", "/PostScoreQM.php", GoodPostWith("name", std::string(25, 'n')), 400},
      {"an empty name", "POST", "/PostScoreQM.php", GoodPostWith("name", ""), 400},
      {"a huge body", "POST", "/PostScoreQM.php", GoodPostWith("name", std::string(200'000, 'n')), 413},
      {"a score of 1e99", "POST", "/PostScoreQM.php", GoodPostWith("score", "1e99"), 400},
      {"a negative score", "POST", "/PostScoreQM.php", GoodPostWith("score", "-5"), 400},
      {"a score past the range", "POST", "/PostScoreQM.php", GoodPostWith("score", "99999999999999999999"), 400},
      {"a fraction of a win", "POST", "/PostScoreQM.php", GoodPostWith("win", "1.5"), 400},
      {"a SQL quote in every field", "POST", "/PostScoreQM.php", QuoteInEveryField(), 400},
      {"an unknown table", "POST", "/PostScoreQM.php", GoodPostWith("table", "players"), 400},
      {"a lower-case country", "POST", "/PostScoreQM.php", GoodPostWith("country", "de"), 400},
      {"a script address as avatar", "POST", "/PostScoreQM.php", GoodPostWith("avatar", "javascript:alert(1)"), 400},
      {"an idUser of Null", "POST", "/PostScoreQM.php", GoodPostWith("idUser", "Null"), 400},
      {"a field given twice", "POST", "/PostScoreQM.php", Form(GoodPost()) + "&score=5", 400},
      {"a missing field", "POST", "/PostScoreQM.php", "table=useQuillmarsh&idUser=device-x&name=Xena", 400},
      {"a broken escape", "POST", "/PostScoreQM.php", GoodPostWith("name", "Xena") + "%zz", 400},
      {"a GET where a POST is due", "GET", "/PostScoreQM.php", "", 405},
      {"a GET of a table", "GET", "/GetScoreQM.php", "", 405},
      {"an unknown path", "POST", "/DropScores.php", Form(GoodPost()), 404},
      {"a table limit of 0", "POST", "/GetScoreQM.php", "table=useQuillmarsh&limit=0", 400},
      {"an unknown table name", "POST", "/GetScoreQM.php", "table=other&limit=30", 400},
      {"a country table without a country", "POST", "/GetScoreCountryQM.php", "table=useQuillmarsh&limit=30", 400},
  };
  for (const BadRequest& c : cases) {
    SCOPED_TRACE(c.what);
    HttpReply reply;
    if (std::string(c.method) == "GET") {
      reply = Get(port_, c.path);
    } else {
      reply = PostForm(port_, c.path, c.body);
    }
    EXPECT_EQ(reply.status, c.status) << reply.body;
    EXPECT_NE(reply.body, "Done");
    // Compared after each case and not once at the end, so the trace names the request that
    // changed something.
    EXPECT_EQ(Snapshot(), before);
  }
  // A body that is not a form.
  const HttpReply text = PostForm(port_, "/PostScoreQM.php", Form(GoodPost()), "text/plain");
  // The fields themselves are all valid; the declared content type is the sole reason for the
  // refusal.
  EXPECT_EQ(text.status, 415);
  EXPECT_EQ(Snapshot(), before);
}

TEST_P(ProtocolTest, RestartKeepsEveryAcknowledgedPost) {
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(PostScore("device-" + std::to_string(i), "P" + std::to_string(i), i).body, "Done");
  const std::string before = Snapshot();
  // The old server is stopped and destroyed before the next one opens the same database. The new
  // one has nothing in memory, so what it shows must have been stored.
  server_->Stop();
  server_.reset();
  StartServer();
  EXPECT_EQ(Snapshot(), before);
  // Twenty devices posted scores from 0 to 19, so this also shows that a score of 0 is accepted
  // and makes a player.
  EXPECT_EQ(server_->store().PlayerCount(), 20);
}

TEST_P(ProtocolTest, ConcurrentPostsAreAllStored) {
  // More clients than the four threads the server is given, so requests have to overlap and wait
  // for each other.
  constexpr int kThreads = 6;
  constexpr int kPostsEach = 25;
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, since the loop changes it while the threads are
    // running. The threads just count successes, and the checks follow after the join.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPostsEach; ++i) {
        const std::string id = "device-" + std::to_string(t) + "-" + std::to_string(i);
        if (PostScore(id, "P", t * 1000 + i, "DE", 1).body == "Done") ++done;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(done.load(), kThreads * kPostsEach);
  EXPECT_EQ(server_->store().PlayerCount(), kThreads * kPostsEach);
  // The best score comes from the last post of the last thread: 5 * 1000 + 24 = 5024.
  EXPECT_EQ(World(1), "P;Null;5024\n");
}

// The race's requests, as the game's multiplayer layer sends them.
class RaceProtocolTest : public ProtocolTest {
 protected:
  // Enters the queue and returns the token that stands for the player's seat. The reply is the
  // word wait, a semicolon and the token, so cutting five characters leaves the token.
  std::string Join(const std::string& id, const std::string& country = "DE") {
    const HttpReply reply = Post("/RaceJoinQM.php", {{"table", "useQuillmarsh"},
                                                     {"idUser", id},
                                                     {"name", "P" + id},
                                                     {"country", country},
                                                     {"room", "Room1"},
                                                     {"match", "country"}});
    EXPECT_EQ(reply.body.rfind("wait;", 0), 0u) << reply.body;
    return reply.body.substr(5);
  }
  // Reports the player's own score and asks for the state of the race in one request: the reply is
  // wait, none, a ghost to race, or the opponent's score with the verdict so far.
  HttpReply State(const std::string& token, int64_t score, bool crashed = false) {
    return Post("/RaceStateQM.php",
                {{"token", token}, {"score", std::to_string(score)}, {"crashed", crashed ? "1" : "0"}});
  }
  // Stores a finished run for later use as a ghost. The seconds are a comma-separated list that
  // must not go backwards.
  HttpReply Record(const std::string& id, const std::string& country, const std::string& seconds) {
    return Post(
        "/RaceRunQM.php",
        {{"table", "useQuillmarsh"}, {"idUser", id}, {"name", "P" + id}, {"country", country}, {"seconds", seconds}});
  }
  // The body is the bare JPEG, so the token travels in the address. This overload hides the table
  // snapshot of the base class within the race tests.
  HttpReply Snapshot(const std::string& token, const std::string& jpeg) {
    return PostForm(port_, "/RaceSnapshotQM.php?token=" + token, jpeg, "image/jpeg");
  }
  // Moves the test clock on by 5,000,000 microseconds, five seconds, so that no test has to sleep
  // until the search for a live opponent is over.
  void WaitOutThePairTime() { clock_ += 5'000'000; }
};

// The player's own run is the most recent of the three and must be passed over. The server is
// replaced between recording and joining, so the ghost can come from nowhere but the database.
TEST_P(RaceProtocolTest, WhoWaitsAloneRacesTheLatestRunOfAnotherPlayerKeptAcrossARestart) {
  ASSERT_EQ(Record("device-g", "DE", "0,10,25").body, "Done");
  ASSERT_EQ(Record("device-g", "DE", "0,12,30,44").body, "Done");  // the latest run replaces the one before
  ASSERT_EQ(Record("device-a", "DE", "0,99").body, "Done");        // nobody races their own ghost
  server_.reset();
  StartServer();
  const std::string token = Join("device-a");
  // The clock has moved by a few microseconds since the join, so the server is still looking for a
  // live opponent.
  EXPECT_EQ(State(token, 0).body, "wait");
  WaitOutThePairTime();
  EXPECT_EQ(State(token, 0).body, "ghost;Pdevice-g;DE;0,12,30,44");
  EXPECT_EQ(State(token, 0).status, 404);  // the seat is gone once the ghost is handed out
}

// The French run is taken while Germany has none. Once device-h has recorded a German run both are
// available, and the player's own country goes first.
TEST_P(RaceProtocolTest, AGhostComesFromAnotherCountryOnlyWhenTheOwnHasNone) {
  ASSERT_EQ(Record("device-g", "FR", "0,10").body, "Done");
  std::string token = Join("device-a", "DE");
  WaitOutThePairTime();
  EXPECT_EQ(State(token, 0).body, "ghost;Pdevice-g;FR;0,10");
  ASSERT_EQ(Record("device-h", "DE", "0,20").body, "Done");
  // The first seat ended when its ghost was handed out, so a second race needs a new join and a
  // new token.
  token = Join("device-a", "DE");
  WaitOutThePairTime();
  EXPECT_EQ(State(token, 0).body, "ghost;Pdevice-h;DE;0,20");
  // The time falls from 20 to 5, so the run is refused.
  EXPECT_EQ(Record("device-h", "DE", "0,20,5").status, 400);
}

// Joins by hand because Join always asks for a match by country. Here the player has no country
// and looks for a friend, and the answer after the wait is none.
TEST_P(RaceProtocolTest, NoRecordedRunMeansNoRace) {
  const HttpReply join = Post("/RaceJoinQM.php", {{"table", "useQuillmarsh"},
                                                  {"idUser", "device-a"},
                                                  {"name", "Ann"},
                                                  {"country", "Null"},
                                                  {"room", "R"},
                                                  {"match", "friend"}});
  ASSERT_EQ(join.status, 200) << join.body;
  WaitOutThePairTime();
  EXPECT_EQ(State(join.body.substr(5), 0).body, "none");
}

// Both join the same room from the same country, so they are paired at once without moving the
// clock. Each state request returns the score the other side reported last, which is 0 before b
// has sent one.
TEST_P(RaceProtocolTest, TwoPlayersSeeEachOthersViewAndTheFirstCrashDecides) {
  const std::string a = Join("device-a");
  const std::string b = Join("device-b");
  EXPECT_EQ(State(a, 40).body, "race;Pdevice-b;DE;0;on");
  // The opponent has not sent a picture yet, which is answered with 204 and no content, not with
  // an error.
  EXPECT_EQ(PostForm(port_, "/RaceViewQM.php", Form({{"token", b}})).status, 204);
  const std::string view = SnapshotJpeg(60, 80);
  EXPECT_EQ(Snapshot(a, view).body, "Done");
  const HttpReply seenByB = PostForm(port_, "/RaceViewQM.php", Form({{"token", b}}));
  EXPECT_EQ(seenByB.status, 200);
  // The picture must arrive byte for byte as it was sent.
  EXPECT_EQ(seenByB.body, view);
  // b crashes with 55 points against 40 and still loses: the crash decides, not the score. a
  // learns of the win from its own next report.
  EXPECT_EQ(State(b, 55, true).body, "race;Pdevice-a;DE;40;lose");
  EXPECT_EQ(State(a, 60).body, "race;Pdevice-b;DE;55;win");
}

TEST_P(RaceProtocolTest, AMalformedOrOversizedSnapshotIsRefusedAndTheLastGoodOneStays) {
  const std::string a = Join("device-a");
  const std::string b = Join("device-b");
  const std::string good = SnapshotJpeg(60, 80);
  ASSERT_EQ(Snapshot(a, good).body, "Done");
  // A proper JPEG, but of 64 by 64 instead of the accepted 60 by 80.
  EXPECT_EQ(Snapshot(a, SnapshotJpeg(64, 64)).status, 400);
  // Cutting the last ten bytes takes away the end of the image, while its header still states the
  // right size.
  EXPECT_EQ(Snapshot(a, good.substr(0, good.size() - 10)).status, 400);
  EXPECT_EQ(Snapshot(a, NoisySnapshotOver(kMaxSnapshotBytes)).status, 413);
  // The first size is just beyond the limit for a picture, this one far beyond the limit for a
  // whole request body; both get the same status.
  EXPECT_EQ(Snapshot(a, NoisySnapshotOver(2 * kMaxRaceBodyBytes)).status, 413);
  // The form of a token is not enough: no join handed this one out, so there is no seat for it.
  EXPECT_EQ(Snapshot("0123456789abcdef0123456789abcdef", good).status, 404);
  // b still sees the first picture, so none of the refused ones replaced or cleared it.
  EXPECT_EQ(PostForm(port_, "/RaceViewQM.php", Form({{"token", b}})).body, good);
}

// Runs the race tests once per backend. The parameter doubles as the suffix of the test name, so a
// new value may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, RaceProtocolTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The race fixture inherits from this one but is a suite of its own, so each needs its own
// instantiation. The values are the names the Database constructor tells apart.
INSTANTIATE_TEST_SUITE_P(Backends, ProtocolTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace qm::server::test
