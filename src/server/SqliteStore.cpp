// The SQLite store: one writing connection (SQLite takes one writer at a time, and queueing on a
// mutex is cheaper than its busy retries) and a pool of reading connections, which WAL lets read
// while the writer writes. Posts arriving together share one commit (group commit): a writing
// thread of the store's own writes everything queued meanwhile in one transaction, and each post
// is acknowledged only once that transaction has committed, so a commit is paid once per group.
// synchronous=NORMAL in WAL mode keeps every committed post across a crash or kill of the process;
// only a power cut can take the last commits.
//
// Checkpoints (copying the log back into the file) run on a thread and a connection of their own:
// a checkpoint syncs the disk, and on the writer it stalled every post queued behind it. The log
// is bounded all the same: once it holds `maxFrames`, the writer waits for a checkpoint to copy
// all of it, and its next transaction starts the log over.
//
// A post writes only the columns it changes (PostWriter), so an index page is written only when
// the post moves the player in that ranking; the file's pages are read through a memory map.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <thread>

#include "server/Schema.h"
#include "server/Store.h"

namespace qm::server {

namespace {

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK) {
      throw StoreError(std::string("sqlite: cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    // "$N" parameters by number, looked up once so binding allocates nothing.
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt_); ++i) {
      const char* name = sqlite3_bind_parameter_name(stmt_, i);
      const int number = name && name[0] == '$' ? std::atoi(name + 1) : 0;
      if (number > 0 && number < static_cast<int>(index_.size())) index_[number] = i;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered as in the SQL text ($1, $2, ...).
  void Bind(int number, std::string_view text) {
    Check(sqlite3_bind_text(stmt_, Index(number), text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  }
  void Bind(int number, int64_t value) { Check(sqlite3_bind_int64(stmt_, Index(number), value)); }

  // True while there is a row; resets the statement when done.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
      Reset();
      return false;
    }
    const std::string message = sqlite3_errmsg(db_);
    Reset();
    throw StoreError("sqlite: " + message);
  }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column)) : std::string();
  }
  // Valid until the next step or reset.
  std::string_view View(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string_view(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column))
                : std::string_view();
  }
  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  int Index(int number) const {
    if (number <= 0 || number >= static_cast<int>(index_.size()) || index_[number] == 0) {
      throw StoreError("sqlite: statement has no parameter $" + std::to_string(number));
    }
    return index_[number];
  }
  void Check(int rc) {
    if (rc != SQLITE_OK) throw StoreError(std::string("sqlite: cannot bind: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::array<int, 16> index_{};
};

// Files up to this size are mapped whole (SQLite's own build limit may map less).
constexpr int64_t kMapBytes = int64_t{2} << 30;

void Exec(sqlite3* db, std::string_view sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    throw StoreError("sqlite: " + message);
  }
}

// Never throws: it runs while another error is on its way out.
void Rollback(sqlite3* db) { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }

class Connection {
 public:
  explicit Connection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError("sqlite: cannot open '" + path + "': " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    try {
      Exec(db_, "PRAGMA journal_mode=WAL");
      Exec(db_, "PRAGMA synchronous=NORMAL");
      // Pages of the file are read through a map rather than copied by a read call each: a
      // post reads a few leaves the page cache does not hold, a table query a few dozen.
      Exec(db_, "PRAGMA mmap_size=" + std::to_string(kMapBytes));
    } catch (...) {
      sqlite3_close(db_);
      throw;
    }
  }
  ~Connection() {
    statements_.clear();
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* db() { return db_; }

  // Statements are prepared once per connection, on first use.
  Statement& Prepared(std::string_view sql) {
    for (auto& [text, statement] : statements_) {
      if (text.data() == sql.data()) return *statement;
    }
    statements_.emplace_back(sql, std::make_unique<Statement>(db_, sql));
    return *statements_.back().second;
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<std::pair<std::string_view, std::unique_ptr<Statement>>> statements_;
};

constexpr std::string_view kBegin = "BEGIN IMMEDIATE";
constexpr std::string_view kCommit = "COMMIT";

void BindPost(Statement& s, const PlayerPost& p) {
  s.Bind(1, p.idHash);
  s.Bind(2, p.name);
  s.Bind(3, p.avatar);
  s.Bind(4, p.country);
  s.Bind(5, p.score);
  s.Bind(6, p.timeMicros);
  s.Bind(7, p.win);
  s.Bind(8, p.lose);
  s.Bind(9, p.fail);
}

std::vector<TableRow> ReadRows(Statement& s) {
  std::vector<TableRow> rows;
  while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Int(2)});
  return rows;
}

// Writes a post by kPost's rules but only what it changes: SQLite rewrites an index whenever an
// UPDATE sets one of its columns, even to the value it had, so one upsert setting every column
// dirtied a leaf of every index (four random pages) for each post. Here the row is read first; a
// new player is inserted by kPost, a known one updated by its rowid in one statement that sets
// only the columns that change, so the world and country indexes move only for a better score,
// the country index for a new country and the multiplayer index for a win. On the writer only.
class PostWriter {
 public:
  explicit PostWriter(Connection& connection) : connection_(connection) {}

  void Write(const PlayerPost& p) {
    Statement& read = connection_.Prepared(kRead);
    read.Bind(1, p.idHash);
    if (!read.Step()) {
      Statement& insert = connection_.Prepared(schema::kPost);
      BindPost(insert, p);
      insert.Step();
      return;
    }
    const int64_t rowid = read.Int(0);
    unsigned changes = 0;
    if (read.View(2) != p.name || read.View(3) != p.avatar || p.lose > 0 || p.fail > 0) changes |= kProfile;
    if (read.View(4) != p.country) changes |= kCountry;
    if (p.score > read.Int(1)) changes |= kScore;
    if (p.win > 0) changes |= kWins;
    read.Reset();
    if (changes == 0) return;
    Statement& update = Update(changes);
    update.Bind(1, rowid);
    if (changes & kProfile) {
      update.Bind(2, p.name);
      update.Bind(3, p.avatar);
      update.Bind(4, p.lose);
      update.Bind(5, p.fail);
    }
    if (changes & kCountry) update.Bind(6, p.country);
    if (changes & (kScore | kWins)) update.Bind(8, p.timeMicros);
    if (changes & kScore) update.Bind(7, p.score);
    if (changes & kWins) update.Bind(9, p.win);
    update.Step();
  }

 private:
  static constexpr std::string_view kRead =
      "SELECT rowid, score, name, avatar, country FROM players WHERE id_hash = $1";
  // Parts of the update, each with the columns one index (or none) covers. $1 is the rowid.
  enum : unsigned { kProfile = 1, kCountry = 2, kScore = 4, kWins = 8 };
  static constexpr std::array<std::string_view, 4> kParts = {
      "name = $2, avatar = $3, losses = losses + $4, fails = fails + $5",
      "country = $6",
      "score = $7, score_time = $8",
      "wins = wins + $9, wins_time = $8",
  };

  // One statement for each set of changing parts, prepared on first use.
  Statement& Update(unsigned changes) {
    std::unique_ptr<Statement>& update = updates_[changes];
    if (!update) {
      std::string sql = "UPDATE players SET ";
      for (size_t part = 0; part < kParts.size(); ++part) {
        if (!(changes & (1u << part))) continue;
        if (!sql.ends_with("SET ")) sql += ", ";
        sql += kParts[part];
      }
      sql += " WHERE rowid = $1";
      update = std::make_unique<Statement>(connection_.db(), sql);
    }
    return *update;
  }

  Connection& connection_;
  std::array<std::unique_ptr<Statement>, 16> updates_;
};

// Copies the log back into the database file in the background (see the top of the file).
class Checkpointer {
 public:
  Checkpointer(const std::string& path, const SqliteLogLimits& limits) : limits_(limits), connection_(path) {
    thread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "qm-checkpoint");
      Run();
    });
  }
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Called by the writer after each commit with the frames the log now holds. Returns at once
  // unless the log is full; then it returns once a checkpoint has copied all of it (or has
  // failed: the commit stands, and the log grows until checkpoints work again).
  void Committed(int logFrames) {
    std::unique_lock lock(mutex_);
    if (logFrames < logFrames_) {  // the log started over
      copiedFrames_ = 0;
      ++logRound_;
    }
    logFrames_ = logFrames;
    if (NeedsCheckpoint()) wake_.notify_one();
    copied_.wait(
        lock, [this] { return stopping_ || failed_ || logFrames_ < limits_.maxFrames || copiedFrames_ >= logFrames_; });
  }

 private:
  bool NeedsCheckpoint() const {
    return logFrames_ - copiedFrames_ >= limits_.checkpointFrames ||
           (logFrames_ >= limits_.maxFrames && copiedFrames_ < logFrames_);
  }

  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stopping_ || NeedsCheckpoint(); });
      if (stopping_) return;
      const int round = logRound_;
      lock.unlock();
      int log = 0;
      int copied = 0;
      const int rc = sqlite3_wal_checkpoint_v2(connection_.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
      lock.lock();
      failed_ = rc != SQLITE_OK;
      // Frames count from the start of the log, so the count holds while the log has not started over.
      if (!failed_ && round == logRound_) copiedFrames_ = std::max(copiedFrames_, copied);
      copied_.notify_all();
      // A reader still on older frames keeps part of the log; a failure (a full disk) leaves the
      // log intact. Either way, try again a little later.
      if (failed_ || copiedFrames_ < logFrames_) {
        wake_.wait_for(lock, std::chrono::milliseconds(failed_ ? 50 : 1), [this] { return stopping_; });
      }
    }
  }

  const SqliteLogLimits limits_;
  Connection connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable copied_;
  int logFrames_ = 0;
  int copiedFrames_ = 0;
  int logRound_ = 0;
  bool failed_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

class SqliteStore : public Store {
 private:
  // Runs `work` on a reading connection taken from the pool (opened on demand).
  template <typename Work>
  auto Read(Work&& work) {
    std::unique_ptr<Connection> connection;
    {
      std::lock_guard lock(poolMutex_);
      if (!readers_.empty()) {
        connection = std::move(readers_.back());
        readers_.pop_back();
      }
    }
    if (!connection) connection = std::make_unique<Connection>(path_);
    auto result = work(*connection);
    std::lock_guard lock(poolMutex_);
    readers_.push_back(std::move(connection));
    return result;
  }

 public:
  SqliteStore(std::string path, const SqliteLogLimits& limits) : path_(std::move(path)), writer_(path_) {
    // 8 MB holds the upper levels of every index a post touches; the leaves are random anyway.
    // A larger cache made posts slower: SQLite walks part of it at every commit.
    Exec(writer_.db(), "PRAGMA cache_size=-8192");
    Exec(writer_.db(), "PRAGMA wal_autocheckpoint=0");
    // Once the log starts over, its file shrinks back to what a full log takes.
    Exec(writer_.db(), "PRAGMA journal_size_limit=" + std::to_string(int64_t{limits.maxFrames} * 4096));
    sqlite3_wal_hook(writer_.db(), &SqliteStore::OnCommit, this);
    Migrate();
    checkpointer_ = std::make_unique<Checkpointer>(path_, limits);
    writerThread_ = std::thread([this] {
      pthread_setname_np(pthread_self(), "qm-sqlite-write");
      WriteQueued();
    });
  }

  ~SqliteStore() override {
    {
      std::lock_guard lock(queueMutex_);
      stopping_ = true;
    }
    posted_.notify_all();
    writerThread_.join();
  }

  void Post(const PlayerPost& post) override {
    QueuedPost mine{&post, false, nullptr, {}};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    posted_.notify_one();
    mine.written.wait(lock, [&] { return mine.done; });
    if (mine.error) std::rethrow_exception(mine.error);
  }

  void PostMany(const std::vector<PlayerPost>& posts) override {
    WriteInOneTransaction(posts, [](const PlayerPost& post) -> const PlayerPost& { return post; });
  }

  std::vector<TableRow> World(int limit) override {
    return Read([&](Connection& c) {
      Statement& s = c.Prepared(schema::kWorld);
      s.Bind(1, int64_t{limit});
      return ReadRows(s);
    });
  }

  std::vector<TableRow> Country(const std::string& country, int limit) override {
    return Read([&](Connection& c) {
      Statement& s = c.Prepared(schema::kCountry);
      s.Bind(1, country);
      s.Bind(2, int64_t{limit});
      return ReadRows(s);
    });
  }

  std::vector<TableRow> Multiplayer(int limit) override {
    return Read([&](Connection& c) {
      Statement& s = c.Prepared(schema::kMultiplayer);
      s.Bind(1, int64_t{limit});
      return ReadRows(s);
    });
  }

  bool Find(const std::string& idHash, PlayerRecord& out) override {
    return Read([&](Connection& c) {
      Statement& s = c.Prepared(schema::kFind);
      s.Bind(1, idHash);
      if (!s.Step()) return false;
      out = {s.Text(0), s.Text(1), s.Text(2), s.Int(3), s.Int(4), s.Int(5), s.Int(6)};
      s.Reset();
      return true;
    });
  }

  int64_t PlayerCount() override {
    return Read([&](Connection& c) {
      Statement& s = c.Prepared(schema::kCount);
      s.Step();
      const int64_t count = s.Int(0);
      s.Reset();
      return count;
    });
  }

  void SaveRun(const GhostRun& run) override {
    std::lock_guard lock(writeMutex_);
    Statement& s = writer_.Prepared(schema::kSaveRun);
    s.Bind(1, run.idHash);
    s.Bind(2, run.name);
    s.Bind(3, run.country);
    s.Bind(4, run.seconds);
    s.Bind(5, run.timeMicros);
    s.Step();
  }

  std::vector<GhostRun> Ghosts(const std::string& country, const std::string& exceptIdHash, int limit) override {
    return Read([&](Connection& c) {
      Statement& s = c.Prepared(country.empty() ? schema::kGhostsOfAnyone : schema::kGhostsOfCountry);
      int next = 1;
      if (!country.empty()) s.Bind(next++, country);
      s.Bind(next++, exceptIdHash);
      s.Bind(next, int64_t{limit});
      std::vector<GhostRun> runs;
      while (s.Step()) runs.push_back({{}, s.Text(0), s.Text(1), s.Text(2), 0});
      return runs;
    });
  }

  int SchemaVersion() override {
    std::lock_guard lock(writeMutex_);
    return ReadVersion(writer_);
  }

 private:
  // Lives on the posting thread's stack until `done`. Each post has its own condition, so a
  // commit wakes only the posters of its group rather than every poster waiting.
  struct QueuedPost {
    const PlayerPost* post;
    bool done = false;
    std::exception_ptr error;
    std::condition_variable written;
  };

  // The writer's own thread: it writes whatever queued up while it wrote the last group, so a
  // group starts the moment the last one has committed and its pages are still in this core's
  // caches.
  void WriteQueued() {
    std::vector<QueuedPost*> group;
    std::unique_lock lock(queueMutex_);
    while (true) {
      posted_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      group.swap(queue_);
      lock.unlock();
      std::exception_ptr error;
      try {
        WriteInOneTransaction(group, [](const QueuedPost* queued) -> const PlayerPost& { return *queued->post; });
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      // Notified under the lock: a poster cannot see `done`, return and take its condition away
      // before the notification has been given.
      for (QueuedPost* queued : group) {
        queued->error = error;
        queued->done = true;
        queued->written.notify_one();
      }
      group.clear();
    }
  }

  // All or nothing: a failure rolls every post of the transaction back.
  template <typename Posts, typename PostOf>
  void WriteInOneTransaction(const Posts& posts, PostOf postOf) {
    std::lock_guard lock(writeMutex_);
    writer_.Prepared(kBegin).Step();
    try {
      for (const auto& post : posts) postWriter_.Write(postOf(post));
      writer_.Prepared(kCommit).Step();
    } catch (...) {
      Rollback(writer_.db());
      throw;
    }
    if (checkpointer_) checkpointer_->Committed(logFrames_);
  }

  // SQLite calls this on the writer's thread inside each commit, with the frames in the log.
  static int OnCommit(void* self, sqlite3*, const char*, int logFrames) {
    static_cast<SqliteStore*>(self)->logFrames_ = logFrames;
    return SQLITE_OK;
  }

  static int ReadVersion(Connection& c) {
    Statement s(c.db(), schema::kReadVersion);
    s.Step();
    return static_cast<int>(s.Int(0));
  }

  void Migrate() {
    Exec(writer_.db(), "BEGIN IMMEDIATE");
    try {
      schema::Migrate([&](std::string_view sql) { Exec(writer_.db(), sql); }, [&] { return ReadVersion(writer_); },
                      [&](int version) {
                        Statement s(writer_.db(), schema::kWriteVersion);
                        s.Bind(1, int64_t{version});
                        s.Step();
                      });
      Exec(writer_.db(), "COMMIT");
    } catch (...) {
      Rollback(writer_.db());
      throw;
    }
  }

  std::string path_;
  std::mutex writeMutex_;
  Connection writer_;
  PostWriter postWriter_{writer_};
  std::mutex queueMutex_;
  std::condition_variable posted_;
  std::vector<QueuedPost*> queue_;
  bool stopping_ = false;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<Connection>> readers_;
  int logFrames_ = 0;  // written and read under writeMutex_
  std::unique_ptr<Checkpointer> checkpointer_;
  std::thread writerThread_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, const SqliteLogLimits& limits) {
  if (path.empty()) throw StoreError("sqlite: the database path is empty");
  if (limits.checkpointFrames < 1 || limits.maxFrames < limits.checkpointFrames) {
    throw StoreError("sqlite: the log limits need 1 <= checkpointFrames <= maxFrames");
  }
  return std::make_unique<SqliteStore>(path, limits);
}

}  // namespace qm::server
