// The SQLite store: one writing connection (SQLite takes one writer at a time, and queueing on a
// mutex is cheaper than its busy retries) and a pool of reading connections, which WAL lets read
// while the writer writes. Posts arriving together share one commit (group commit): the first
// poster writes everything queued meanwhile in one transaction and acknowledges each post only
// once that transaction has committed, so the cost of a commit is paid once per group. synchronous=NORMAL in WAL mode
// keeps every committed post across a crash or kill of the process; only a power cut can take the last commits.
#include <sqlite3.h>

#include <array>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>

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
 public:
  explicit SqliteStore(std::string path) : path_(std::move(path)), writer_(path_) {
    // The writer touches every index of a post; a larger page cache keeps their upper levels.
    Exec(writer_.db(), "PRAGMA cache_size=-65536");
    Migrate();
  }

  void Post(const PlayerPost& post) override {
    QueuedPost mine{&post, false, nullptr};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
      if (groupWriting_) {
        queueChanged_.wait(lock);
        continue;
      }
      groupWriting_ = true;
      std::vector<QueuedPost*> group;
      group.swap(queue_);
      lock.unlock();
      std::exception_ptr error;
      try {
        WriteGroup(group);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      for (QueuedPost* queued : group) {
        queued->error = error;
        queued->done = true;
      }
      groupWriting_ = false;
      queueChanged_.notify_all();
    }
    if (mine.error) std::rethrow_exception(mine.error);
  }

  void PostMany(const std::vector<PlayerPost>& posts) override {
    std::vector<const PlayerPost*> all;
    all.reserve(posts.size());
    for (const PlayerPost& post : posts) all.push_back(&post);
    WriteInOneTransaction(all);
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

  int SchemaVersion() override {
    std::lock_guard lock(writeMutex_);
    return ReadVersion(writer_);
  }

 private:
  struct QueuedPost {
    const PlayerPost* post;
    bool done = false;
    std::exception_ptr error;
  };

  void WriteGroup(const std::vector<QueuedPost*>& group) {
    std::vector<const PlayerPost*> posts;
    posts.reserve(group.size());
    for (const QueuedPost* queued : group) posts.push_back(queued->post);
    WriteInOneTransaction(posts);
  }

  // All or nothing: a failure rolls every post of the transaction back.
  void WriteInOneTransaction(const std::vector<const PlayerPost*>& posts) {
    std::lock_guard lock(writeMutex_);
    Exec(writer_.db(), "BEGIN IMMEDIATE");
    try {
      Statement& s = writer_.Prepared(schema::kPost);
      for (const PlayerPost* post : posts) {
        BindPost(s, *post);
        s.Step();
      }
      Exec(writer_.db(), "COMMIT");
    } catch (...) {
      Rollback(writer_.db());
      throw;
    }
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
  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::vector<QueuedPost*> queue_;
  bool groupWriting_ = false;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<Connection>> readers_;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
  if (path.empty()) throw StoreError("sqlite: the database path is empty");
  return std::make_unique<SqliteStore>(path);
}

}  // namespace qm::server
