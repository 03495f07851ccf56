// The server's parts on their own: record files, settings, the command line, languages of the
// page, rate limits, log lines, the stored form of device ids and the schema versions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "ServerTestSupport.h"
#include "server/DayRecords.h"
#include "server/IdHash.h"
#include "server/LeaderboardPage.h"
#include "server/Protocol.h"
#include "server/RateLimiter.h"
#include "server/ScoreServer.h"
#include "server/ServerConfig.h"
#include "server/Store.h"

namespace qm::server::test {
namespace {

// One text that ParseRecords must reject, and the message it must give.
struct RecordCase {
  RecordKind kind;
  const char* text;
  const char* error;  // the message, after "file:"
};

TEST(DayRecords, BadRecordsNameTheFileAndLine) {
  const std::vector<RecordCase> cases = {
      {RecordKind::Mission, "# c\nM01;1;2;5;0\n", "m.txt:2: a mission has 6 fields separated by ';', this line has 5"},
      {RecordKind::Mission, "M01;1;2;5;9;100\n", "m.txt:1: field 4 (reward kind) must be an integer from 0 to 4"},
      {RecordKind::Mission, "M01;1;2;0;0;100\n",
       "m.txt:1: field 3 (items to collect) must be an integer from 1 to 9999"},
      {RecordKind::Mission, "M01;1;x;5;0;100\n", "m.txt:1: field 2 (mission item) must be an integer from 0 to 99"},
      {RecordKind::Mission, "M01;1;2;5;0;100\n\nM01;1;3;5;0;100\n",
       "m.txt:3: identifiers 'M01;1' already used on line 1"},
      {RecordKind::Mission, "M 1;1;2;5;0;100\n", "m.txt:1: a record holds no spaces"},
      {RecordKind::Mission, "# only comments\n\n", "m.txt: no records"},
      {RecordKind::Challenge, "C01;1;run;1;2,5\n", "m.txt:1: field 2 (the word) may hold only capital letters A-Z"},
      {RecordKind::Challenge, "C01;1;RUN;1;5,5\n",
       "m.txt:1: field 4 (reward range): min must be below max (max is never paid)"},
      {RecordKind::Challenge, "C01;1;RUN;1;5\n", "m.txt:1: field 4 (reward range) must be two integers 'min,max'"},
      {RecordKind::Challenge, "C01;1;RUN;1;2,5;x\n",
       "m.txt:1: a challenge has 5 fields separated by ';', this line has 6"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseRecords(c.kind, c.text, "m.txt");
      // Reached when nothing was thrown. An exception of another type is not caught here and fails
      // the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const DayRecordError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST(DayRecords, TheShippedFilesAreValidAndTheDayPicksALineInTurn) {
  // Loads the default record files themselves, so a bad edit to them shows up in this test.
  const DayRecords shipped = DayRecords::Load(DefaultMissionsFile(), DefaultChallengesFile());
  // An empty text means the record is valid. Which line gets checked depends on the day the test
  // runs.
  EXPECT_EQ(CheckRecord(RecordKind::Mission, shipped.MissionOf(LocalDayNumber())), "");
  EXPECT_EQ(CheckRecord(RecordKind::Challenge, shipped.ChallengeOf(LocalDayNumber())), "");

  // Three missions, so the day number modulo 3 picks the line: day 0 gives A, day 1 gives B and
  // day 3 is back at A. The first line ends in CR LF to show that both line endings are read.
  const DayRecords records(ParseRecords(RecordKind::Mission, "A;1;0;1;0;100\r\nB;1;0;1;0;100\nC;1;0;1;0;100\n", "m"),
                           ParseRecords(RecordKind::Challenge, "A;1;AB;0;1,2\n", "c"));
  EXPECT_EQ(records.MissionOf(DayNumber(1970, 1, 1)), "A;1;0;1;0;100");  // day 0; the CR is not part of it
  EXPECT_EQ(records.MissionOf(DayNumber(1970, 1, 2)), "B;1;0;1;0;100");
  EXPECT_EQ(records.MissionOf(DayNumber(1970, 1, 4)), "A;1;0;1;0;100");
  // In C++ -1 % 3 is -1, which is no valid index. Days before 1970 must wrap to the end of the
  // list, here to index 2, which is C.
  EXPECT_EQ(records.MissionOf(-1), "C;1;0;1;0;100");
  // 56 years of 365 days plus 14 leap days make 20454 days up to 2026-01-01, and 358 more lead to
  // 25 December.
  EXPECT_EQ(DayNumber(2026, 12, 25), 20812);
}

TEST(ServerConfig, FileValuesAreReadAndCheckedWithTheirLines) {
  // Parsing writes over a config that already holds the defaults, so a key absent from the text
  // keeps its default, as challengesFile shows below.
  ServerConfig config = DefaultServerConfig();
  ParseServerConfig(
      "listen = \"0.0.0.0:9000\"\ndatabase = \"host=/run/pg dbname=qm\"\n"
      "idHashKey = \"0123456789abcdef0123456789abcdef\"\nmissionsFile = \"records/m.txt\"\n"
      "rateLimitPerSecond = 5\nrateLimitBurst = 10\nthreads = 3\nracePairSeconds = 30\n",
      "s.toml", "/etc/qm", config);
  EXPECT_EQ(config.host, "0.0.0.0");
  EXPECT_EQ(config.port, 9000);
  EXPECT_EQ(config.database, "host=/run/pg dbname=qm");
  // A relative path is taken from the folder passed in, not from the working directory.
  EXPECT_EQ(config.missionsFile, "/etc/qm/records/m.txt");
  EXPECT_EQ(config.challengesFile, DefaultChallengesFile());
  EXPECT_DOUBLE_EQ(config.rateLimitPerSecond, 5.0);
  EXPECT_EQ(config.rateLimitBurst, 10);
  EXPECT_EQ(config.threads, 3);
  EXPECT_DOUBLE_EQ(config.racePairSeconds, 30.0);

  const std::vector<std::pair<const char*, const char*>> bad = {
      {"threads = 3\nlisten = \"nohost\"\n", "s.toml:2: key 'listen' must be HOST:PORT"},
      {"idHashKey = \"short\"\n", "s.toml:1: key 'idHashKey' must be at least 32 characters"},
      {"\n\nthreads = 0\n", "s.toml:3: key 'threads' must be an integer from 1 to 256"},
      {"database = 5\n", "s.toml:1: key 'database' must be a text"},
      {"port = 5\n", "s.toml:1: unknown key 'port'"},
      {"racePairSeconds = 0.5\n", "s.toml:1: key 'racePairSeconds' must be a number from 1 to 600"},
      {"racePairSeconds = 601\n", "s.toml:1: key 'racePairSeconds' must be a number from 1 to 600"},
  };
  for (const auto& [text, error] : bad) {
    SCOPED_TRACE(text);
    ServerConfig c;
    try {
      ParseServerConfig(text, "s.toml", "/", c);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), error);
    }
  }
  ServerConfig c;
  // Both values are well formed, so the repeated key is the reason to throw. The wording is left
  // open here.
  EXPECT_THROW(ParseServerConfig("listen = \"a:1\"\nlisten = \"b:2\"\n", "s.toml", "/", c), std::runtime_error);
}

TEST(ServerConfig, CommandLineOverridesTheFileAndNeedsAKey) {
  TempFolder folder;
  const auto file =
      folder.Write("s.toml", "listen = \"127.0.0.1:1\"\nidHashKey = \"0123456789abcdef0123456789abcdef\"\n");
  // The file sets listen as well, and the option must win. The key comes from the file, without
  // which the line would be refused.
  ServerCommandLine line =
      ParseServerCommandLine({"--config", file.string(), "--listen", "[::1]:8080", "--database", "sqlite:x.db"});
  ASSERT_EQ(line.error, "");
  // The brackets that part an IPv6 address from its port are not kept in the host.
  EXPECT_EQ(line.config.host, "::1");
  EXPECT_EQ(line.config.port, 8080);
  EXPECT_EQ(line.config.database, "sqlite:x.db");

  // Mistakes on the command line come back in the error field instead of being thrown. 99999 is
  // above 65535, the highest port there is.
  EXPECT_EQ(ParseServerCommandLine({"--listen", "127.0.0.1:99999", "--config", file.string()}).error,
            "--listen must be HOST:PORT, not '127.0.0.1:99999'");
  // No key is given here either, so a bad option has to be reported ahead of the missing key.
  EXPECT_EQ(ParseServerCommandLine({"--bogus"}).error, "unknown option '--bogus'");
  EXPECT_EQ(ParseServerCommandLine({"--database"}).error, "--database needs a value");
  EXPECT_EQ(ParseServerCommandLine({}).error,
            "no id hash key: set idHashKey (at least 32 characters) in the --config file");
  // Help must work without a config file or key.
  EXPECT_TRUE(ParseServerCommandLine({"--help"}).help);
  EXPECT_NE(ParseServerCommandLine({"--config", (folder.path() / "none.toml").string()}).error.find("cannot read"),
            std::string::npos);
}

TEST(LeaderboardPage, LanguageAndCountryComeFromTheBrowser) {
  // Tag asked for, Accept-Language header, and the expected index in the page's list of languages.
  // A known tag beats the header, while an unknown one such as "klingon" is passed over and the
  // header decides. The order follows the q values rather than the position: en at 0.7 beats pt-BR
  // at 0.5. With nothing usable the index is 0, and q=0 means the browser does not want that
  // language.
  const std::vector<std::tuple<const char*, const char*, size_t>> languages = {
      {"", "", 0},
      {"", "de-DE,de;q=0.9,en;q=0.8", 3},
      {"", "xx,pt-BR;q=0.5,en;q=0.7", 0},
      {"", "nl,ja;q=0.3", 7},
      {"", "zh-Hans-CN", 9},
      {"", "ar-EG", 6},
      {"vi", "de", 10},
      {"klingon", "ko", 8},
      {"", "fr;q=0", 0},
  };
  for (const auto& [tag, header, expected] : languages) {
    EXPECT_EQ(PickPageLanguage(tag, header), expected) << tag << " / " << header;
  }
  EXPECT_EQ(PickPageCountry("", "de-AT,de;q=0.9"), "AT");
  // The region is found behind the script part "Hans" and turned into capitals. A header without a
  // region gives an empty country.
  EXPECT_EQ(PickPageCountry("", "zh-Hans-cn"), "CN");
  EXPECT_EQ(PickPageCountry("", "fr"), "");
  EXPECT_EQ(PickPageCountry("JP", "de-AT"), "JP");
}

TEST(LeaderboardPage, StoredTextsAreEscaped) {
  PageContent content;
  // Index 6 is Arabic, as in the language test above, which also lets this page show the
  // right-to-left attribute.
  content.language = 6;
  content.world = {{"<script>alert('x')</script>", "Null", 10}, {"A&B \"q\"", "Null", 5}};
  const std::string html = RenderLeaderboardPage(content);
  // Searches the whole page, so a bare script tag in the page's own markup would fail this check
  // too.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("A&amp;B &quot;q&quot;"), std::string::npos);
  EXPECT_NE(html.find("lang=\"ar\" dir=\"rtl\""), std::string::npos);
  // The content names no country, so the page must leave that part out.
  EXPECT_EQ(html.find("id=\"country\""), std::string::npos);
}

// One query string for the page and the country it must yield, where an empty text stands for no
// country.
struct PageCountryCase {
  const char* query;
  const char* country;  // nullptr: refused
};

TEST(Protocol, ThePageTakesACountryInAnyCaseAndNullForNone) {
  // "Null" in any case, an empty value and a missing field all mean no country. In the last text
  // %0A decodes to a line break, which makes the value two characters long, so checking the length
  // alone would let it through.
  const std::vector<PageCountryCase> cases = {
      {"country=de", "DE"},     {"country=Null", ""},      {"country=NULL", ""},
      {"country=null", ""},     {"country=", ""},          {"", ""},
      {"country=DEU", nullptr}, {"country=d%0A", nullptr},
  };
  for (const PageCountryCase& c : cases) {
    SCOPED_TRACE(c.query);
    const ParsedRequest parsed = ParseRequest({"GET", "/", c.query, "", "", ""});
    if (!c.country) {
      // If the request was accepted, std::get throws and the test fails here.
      EXPECT_EQ(std::get<Refusal>(parsed).status, 400);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<PageRequest>(parsed)) << std::get<Refusal>(parsed).reason;
    EXPECT_EQ(std::get<PageRequest>(parsed).country, c.country);
  }
}

// The reason goes back in the reply body, so what the client sent appears in it only when plain.
TEST(Protocol, ARefusalRepeatsOnlyAPlainFieldName) {
  // Each body repeats a field, which must be noticed after decoding. A name with a line break, an
  // escape character, a byte beyond ASCII or a space is replaced as a whole: the four characters
  // of %1B%5B2J become a single '?'.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"table=a&table=b", "field 'table' given twice"},   {"%0A=1&%0A=2", "field '?' given twice"},
      {"%1B%5B2J=1&%1B%5B2J=2", "field '?' given twice"}, {"%FF=1&%FF=2", "field '?' given twice"},
      {"a+b=1&a+b=2", "field '?' given twice"},
  };
  for (const auto& [body, reason] : cases) {
    SCOPED_TRACE(body);
    const ParsedRequest parsed = ParseRequest({"POST", "/GetScoreQM.php", "", "", "", body});
    ASSERT_TRUE(std::holds_alternative<Refusal>(parsed));
    EXPECT_EQ(std::get<Refusal>(parsed).reason, reason);
  }
}

TEST(RateLimiter, ABurstThenTheRefillRate) {
  // Two requests per second after a burst of three.
  RateLimiter limiter(2.0, 3);
  // Later times are computed from this one and passed in, so the test neither sleeps nor depends
  // on the machine's speed.
  const auto t0 = RateLimiter::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("10.0.0.1", t0));
  EXPECT_FALSE(limiter.Allow("10.0.0.1", t0));
  EXPECT_TRUE(limiter.Allow("10.0.0.2", t0));  // every address has its own bucket
  // Half a second at 2 per second refills exactly one request, which this call spends. The 100 ms
  // that follow bring just 0.2 of one, so the next call is refused.
  EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + std::chrono::milliseconds(500)));
  EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + std::chrono::milliseconds(600)));
  // A rate of 0 switches the limit off, whatever the burst.
  RateLimiter off(0.0, 1);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.Allow("10.0.0.1", t0));
}

TEST(ScoreServer, RequestsPastTheRateLimitAreRefusedAndChangeNothing) {
  TempFolder folder;
  ServerConfig config = DefaultServerConfig();
  // Port 0 lets the system choose a free port, and Start returns the one it got.
  config.port = 0;
  config.database = "sqlite:" + (folder.path() / "s.sqlite").string();
  config.idHashKey = kTestKey;
  // One request refills in 1000 seconds, so in practice the burst of two is all this test gets.
  // The post and the query below use it up, as both paths draw on the same allowance.
  config.rateLimitPerSecond = 0.001;
  config.rateLimitBurst = 2;
  ScoreServer server(config);
  const int port = server.Start();
  const std::string post = Form({{"table", "useQuillmarsh"},
                                 {"idUser", "d1"},
                                 {"name", "N"},
                                 {"avatar", "Null"},
                                 {"score", "5"},
                                 {"country", "DE"},
                                 {"win", "0"},
                                 {"lose", "0"},
                                 {"fail", "0"}});
  EXPECT_EQ(PostForm(port, "/PostScoreQM.php", post).body, "Done");
  EXPECT_EQ(PostForm(port, "/GetScoreQM.php", "table=useQuillmarsh&limit=30").body, "N;Null;5\n");
  // A valid post by another player, so the limit is the one thing that can stop it.
  const HttpReply limited = PostForm(port, "/PostScoreQM.php",
                                     Form({{"table", "useQuillmarsh"},
                                           {"idUser", "d2"},
                                           {"name", "M"},
                                           {"avatar", "Null"},
                                           {"score", "9"},
                                           {"country", "DE"},
                                           {"win", "0"},
                                           {"lose", "0"},
                                           {"fail", "0"}}));
  EXPECT_EQ(limited.status, 429);
  // The refused player must not have reached the database.
  EXPECT_EQ(server.store().PlayerCount(), 1);
}

TEST(IdHash, TheDatabaseNeverHoldsTheDeviceId) {
  const std::string id = "5f0c9a7e3b2d41c6a8e9f0b1c2d3e4f5";
  // The same id under another key gives another hash, so changing the key cuts players off from
  // their stored rows.
  EXPECT_NE(IdHasher(kTestKey).Hash(id), IdHasher(std::string(kTestKey) + "x").Hash(id));
  EXPECT_EQ(IdHasher(kTestKey).Hash(id).size(), 64u);
  EXPECT_THROW(IdHasher("short"), std::invalid_argument);

  TempFolder folder;
  const auto file = folder.path() / "s.sqlite";
  {
    // The server lives in this block so that it is shut down before the test reads its files.
    ServerConfig config = DefaultServerConfig();
    config.port = 0;
    config.database = "sqlite:" + file.string();
    config.idHashKey = kTestKey;
    ScoreServer server(config);
    const int port = server.Start();
    const std::string post = Form({{"table", "useQuillmarsh"},
                                   {"idUser", id},
                                   {"name", "N"},
                                   {"avatar", "Null"},
                                   {"score", "5"},
                                   {"country", "DE"},
                                   {"win", "0"},
                                   {"lose", "0"},
                                   {"fail", "0"}});
    ASSERT_EQ(PostForm(port, "/PostScoreQM.php", post).body, "Done");
    // The player is in DE and therefore belongs on this page, but the id must not appear in it.
    const HttpReply page = Get(port, "/?country=DE");
    EXPECT_EQ(page.body.find(id), std::string::npos);
  }
  std::string bytes;
  // Recent rows may still sit in the write-ahead log. SQLite can remove that file on closing, in
  // which case the stream does not open and adds nothing.
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream in(file.string() + suffix, std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Guards the next check, which would pass on an empty read.
  ASSERT_NE(bytes.find("N"), std::string::npos);
  EXPECT_EQ(bytes.find(id), std::string::npos);
  // The hash being there proves that the row was written and that the search looked in the right
  // place.
  EXPECT_NE(bytes.find(IdHasher(kTestKey).Hash(id)), std::string::npos);
}

TEST(Store, MigratesOnceAndRefusesANewerSchema) {
  TempFolder folder;
  const std::string path = (folder.path() / "s.sqlite").string();
  // The store is a temporary and closes at the end of the statement. The first call creates the
  // schema, and the second opens the existing file and must leave the version alone.
  EXPECT_EQ(OpenStore("sqlite:" + path)->SchemaVersion(), 2);
  EXPECT_EQ(OpenStore("sqlite:" + path)->SchemaVersion(), 2);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Writes a higher version straight into the table, as a newer server would leave it.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO schema_version (version) VALUES (7)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  try {
    OpenStore("sqlite:" + path);
    ADD_FAILURE() << "opened";
  } catch (const StoreError& e) {
    EXPECT_EQ(std::string(e.what()), "the database has schema version 7, newer than this server's 2");
  }
  // An unknown kind of database is refused, and so is a path whose folders do not exist, since
  // they are not created.
  EXPECT_THROW(OpenStore("mysql://x"), StoreError);
  EXPECT_THROW(OpenStore("sqlite:" + (folder.path() / "no" / "such" / "dir.sqlite").string()), StoreError);
}

// Checkpoints run behind the writer; a stream of posts still never grows the write-ahead log past
// its limit by more than one transaction, since a full log waits for a checkpoint to copy it.
TEST(Store, TheSqliteLogStaysWithinItsLimit) {
  TempFolder folder;
  const std::string path = (folder.path() / "s.sqlite").string();
  constexpr int kMaxFrames = 60;
  // Limits this small make the log fill up many times within the 1000 posts.
  const std::unique_ptr<Store> store = OpenSqliteStore(path, SqliteLogLimits{10, kMaxFrames});
  const IdHasher hasher(kTestKey);
  std::uintmax_t largestLog = 0;
  constexpr int kPosts = 1000;
  for (int i = 0; i < kPosts; ++i) {
    store->Post({hasher.Hash("d" + std::to_string(i)), "P", "Null", "DE", i, i % 2, 0, 0, i});
    // Measured after every post, because the log may shrink again and its final size would hide a
    // peak.
    largestLog = std::max(largestLog, std::filesystem::file_size(path + "-wal"));
  }
  // A 32-byte header, then frames of a 24-byte header and a 4 KB page; one post writes a few pages
  // (a dozen when pages split).
  EXPECT_LE(largestLog, 32u + (kMaxFrames + 20) * (24u + 4096u));
  EXPECT_EQ(store->PlayerCount(), kPosts);
  // Scores rise with i, so the last post leads with 999. Together with the count this shows that
  // no post was lost while the log was being kept short.
  EXPECT_EQ(store->World(1).at(0).value, kPosts - 1);

  // A first limit of 0 and a first limit above the second are both refused.
  for (const SqliteLogLimits bad : {SqliteLogLimits{0, 10}, SqliteLogLimits{20, 10}}) {
    EXPECT_THROW(OpenSqliteStore(path, bad), StoreError);
  }
}

TEST(Store, RankingQueriesAreServedByIndexes) {
  TempFolder folder;
  const std::string path = (folder.path() / "s.sqlite").string();
  // Opened just to create the tables and indexes, and closed again at once. The plans are then
  // read over a plain connection.
  OpenStore("sqlite:" + path);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // These texts are the test's own. When a ranking query changes in the store, change it here as
  // well, or the plan checked is no longer the one in use.
  for (const char* query :
       {"SELECT name, avatar, score FROM players ORDER BY score DESC, score_time, id_hash LIMIT 30",
        "SELECT name, avatar, score FROM players WHERE country = 'DE' ORDER BY score DESC, score_time, id_hash LIMIT "
        "30",
        "SELECT name, avatar, wins FROM players WHERE wins > 0 ORDER BY wins DESC, wins_time, id_hash LIMIT 30"}) {
    SCOPED_TRACE(query);
    // Column 3 of EXPLAIN QUERY PLAN holds the readable description of a step. The steps are
    // joined so that a sort in any of them is found.
    std::string plan;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, (std::string("EXPLAIN QUERY PLAN ") + query).c_str(), -1, &stmt, nullptr),
              SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
    sqlite3_finalize(stmt);
    // Relies on the names of the ranking indexes starting with "players_".
    EXPECT_NE(plan.find("USING INDEX players_"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;  // no sort of the whole table
  }
  sqlite3_close(db);
}

TEST(ScoreServer, LogLinesCarryNoControlCharacters) {
  // The time is given in microseconds and printed in UTC with milliseconds, so the trailing 123000
  // becomes .123.
  EXPECT_EQ(FormatLogLine(1'766'630'400'123'000, "127.0.0.1", "POST", "/GetScoreQM.php", 200, 1.5),
            "2025-12-25T02:40:00.123Z 127.0.0.1 POST /GetScoreQM.php 200 1.50ms");
  // The line break, the escape character and the space each turn into '?'. Replacing the space as
  // well keeps the path a single field in a line whose fields are parted by spaces.
  EXPECT_EQ(FormatLogLine(0, "::1", "GET", "/a\nb\x1b c", 404, 0),
            "1970-01-01T00:00:00.000Z ::1 GET /a?b??c 404 0.00ms");
}

TEST(ScoreServer, ABadRecordFileStopsTheStart) {
  TempFolder folder;
  ServerConfig config = DefaultServerConfig();
  config.database = "sqlite:" + (folder.path() / "s.sqlite").string();
  config.idHashKey = kTestKey;
  config.missionsFile = folder.Write("m.txt", "M01;1;2;5;0;150\nM02;1;2;5;7;150\n");
  try {
    // The records are read while the server is being constructed, so a bad file shows up before
    // Start and no port is needed.
    ScoreServer server(config);
    ADD_FAILURE() << "started";
  } catch (const DayRecordError& e) {
    EXPECT_EQ(std::string(e.what()),
              config.missionsFile.string() + ":2: field 4 (reward kind) must be an integer from 0 to 4");
  }
}

}  // namespace
}  // namespace qm::server::test
