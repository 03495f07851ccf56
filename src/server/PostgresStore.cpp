// The PostgreSQL store: a pool of libpq connections, each with the shared statements prepared
// under fixed names. Posts run concurrently (the upsert locks only its row); migrations take a
// transaction-scoped advisory lock, so server processes starting together migrate once.
#include <libpq-fe.h>

#include <array>
#include <mutex>
#include <utility>

#include "server/Schema.h"
#include "server/Store.h"

namespace qm::server {

namespace {

// One statement to prepare: the name Run refers to, its SQL and the number of its parameters.
struct Prepared {
  const char* name;
  std::string_view sql;
  int parameters;
};

// The array size and the parameter counts are kept by hand. A count must match the values passed
// to Run under that name.
constexpr std::array<Prepared, 9> kStatements = {{
    {"qm_post", schema::kPost, 9},
    {"qm_world", schema::kWorld, 1},
    {"qm_country", schema::kCountry, 2},
    {"qm_multiplayer", schema::kMultiplayer, 1},
    {"qm_find", schema::kFind, 1},
    {"qm_count", schema::kCount, 0},
    {"qm_save_run", schema::kSaveRun, 5},
    {"qm_ghosts_country", schema::kGhostsOfCountry, 3},
    {"qm_ghosts_anyone", schema::kGhostsOfAnyone, 2},
}};

// Any number that tells this server's migrations apart from other users of advisory locks.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7142093311)";

// Owns one libpq result and frees it exactly once. A move leaves nullptr behind, which PQclear
// accepts.
class Result {
 public:
  explicit Result(PGresult* result) : result_(result) {}
  Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
  ~Result() { PQclear(result_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* get() const { return result_; }
  int Rows() const { return PQntuples(result_); }
  // An SQL NULL reads as an empty string here, and Int would then throw from std::stoll.
  std::string Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column), PQgetlength(result_, row, column));
  }
  int64_t Int(int row, int column) const { return std::stoll(Text(row, column)); }

 private:
  PGresult* result_;
};

class Connection {
 public:
  explicit Connection(const std::string& connection) : conn_(PQconnectdb(connection.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // Copied before PQfinish, which frees the buffer the message lives in. The destructor does
      // not run when a constructor throws, so the connection has to be finished here.
      const std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      throw StoreError("postgresql: cannot connect: " + Trim(message));
    }
  }
  ~Connection() { PQfinish(conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Prepared statements belong to a single database session, so each new connection needs this
  // before its first Run.
  void PrepareAll() {
    for (const Prepared& p : kStatements) {
      // The std::string copy supplies the terminating zero that a string_view does not promise.
      // With nullptr for the types, the server infers them.
      Result r(PQprepare(conn_, p.name, std::string(p.sql).c_str(), p.parameters, nullptr));
      Check(r, PGRES_COMMAND_OK);
    }
  }

  Result Exec(std::string_view sql) {
    Result r(PQexec(conn_, std::string(sql).c_str()));
    // Statements with and without rows are both fine: only when the status is not COMMAND_OK must
    // it be TUPLES_OK, and otherwise Check throws.
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) Check(r, PGRES_TUPLES_OK);
    return r;
  }

  // Text parameters; PostgreSQL converts them to the declared column types.
  Result Run(const char* name, const std::vector<std::string>& params) {
    // The pointers borrow from params, which stays alive until the call returns.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params) values.push_back(p.c_str());
    // The final 0 asks for results as text, which Result::Text and Result::Int depend on.
    Result r(PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) Check(r, PGRES_TUPLES_OK);
    return r;
  }

  // Reports the state libpq last saw without asking the server, so a lost connection shows up only
  // after a call on it has failed.
  bool Healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

 private:
  static std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }
  void Check(const Result& r, ExecStatusType expected) {
    if (PQresultStatus(r.get()) != expected) {
      throw StoreError("postgresql: " + Trim(PQresultErrorMessage(r.get())));
    }
  }

  PGconn* conn_;
};

// The order must match the parameters $1 to $9 of schema::kPost.
std::vector<std::string> PostParams(const PlayerPost& p) {
  return {p.idHash,
          p.name,
          p.avatar,
          p.country,
          std::to_string(p.score),
          std::to_string(p.timeMicros),
          std::to_string(p.win),
          std::to_string(p.lose),
          std::to_string(p.fail)};
}

// Expects two text columns followed by an integer, as the three table queries have to return them.
std::vector<TableRow> Rows(const Result& r) {
  std::vector<TableRow> rows;
  rows.reserve(r.Rows());
  for (int i = 0; i < r.Rows(); ++i) rows.push_back({r.Text(i, 0), r.Text(i, 1), r.Int(i, 2)});
  return rows;
}

// Implements the store on a pool of connections. Each operation borrows one through With and has
// it to itself until the work ends, so calls from several threads only share the pool, not a
// session.
class PostgresStore : public Store {
 private:
  // Runs `work` on a pooled connection (opened on demand); a broken connection is not put back.
  template <typename Work>
  auto With(Work&& work) {
    std::unique_ptr<Connection> connection;
    {
      // The lock covers just the pool access; connecting below happens without it, so a slow
      // connect does not hold up other callers.
      std::lock_guard lock(poolMutex_);
      if (!pool_.empty()) {
        connection = std::move(pool_.back());
        pool_.pop_back();
      }
    }
    if (!connection) {
      // There is no upper limit: the pool grows to the largest number of calls that ran at once.
      connection = std::make_unique<Connection>(connection_);
      connection->PrepareAll();
    }
    struct ReturnToPool {
      PostgresStore* store;
      std::unique_ptr<Connection>& connection;
      // Runs after the result of work has been built, and also when work throws. A failed
      // statement on a live connection therefore still returns it to the pool, while a broken one
      // stays in the unique_ptr and is closed.
      ~ReturnToPool() {
        if (!connection->Healthy()) return;
        std::lock_guard lock(store->poolMutex_);
        store->pool_.push_back(std::move(connection));
      }
    } giveBack{this, connection};
    return work(*connection);
  }

 public:
 public:
  // Connects at once, so a wrong connection string fails here and not at the first request.
  // Migration precedes PrepareAll because the server checks that the tables exist when it prepares
  // a statement.
  explicit PostgresStore(std::string connection) : connection_(std::move(connection)) {
    auto first = std::make_unique<Connection>(connection_);
    Migrate(*first);
    first->PrepareAll();
    pool_.push_back(std::move(first));
  }

  void Post(const PlayerPost& post) override {
    With([&](Connection& c) { c.Run("qm_post", PostParams(post)); });
  }

  // All posts are stored or none: an error in any of them, or in COMMIT, undoes the whole batch.
  void PostMany(const std::vector<PlayerPost>& posts) override {
    With([&](Connection& c) {
      c.Exec("BEGIN");
      try {
        for (const PlayerPost& post : posts) c.Run("qm_post", PostParams(post));
        c.Exec("COMMIT");
      } catch (...) {
        // Must happen before With gives the connection back, or its next user would land inside
        // the failed transaction.
        Rollback(c);
        throw;
      }
    });
  }

  std::vector<TableRow> World(int limit) override {
    return With([&](Connection& c) { return Rows(c.Run("qm_world", {std::to_string(limit)})); });
  }

  std::vector<TableRow> Country(const std::string& country, int limit) override {
    return With([&](Connection& c) { return Rows(c.Run("qm_country", {country, std::to_string(limit)})); });
  }

  std::vector<TableRow> Multiplayer(int limit) override {
    return With([&](Connection& c) { return Rows(c.Run("qm_multiplayer", {std::to_string(limit)})); });
  }

  bool Find(const std::string& idHash, PlayerRecord& out) override {
    return With([&](Connection& c) {
      Result r = c.Run("qm_find", {idHash});
      // When no row matches, out is left untouched.
      if (r.Rows() == 0) return false;
      out = {r.Text(0, 0), r.Text(0, 1), r.Text(0, 2), r.Int(0, 3), r.Int(0, 4), r.Int(0, 5), r.Int(0, 6)};
      return true;
    });
  }

  int64_t PlayerCount() override {
    return With([&](Connection& c) { return c.Run("qm_count", {}).Int(0, 0); });
  }

  void SaveRun(const GhostRun& run) override {
    With([&](Connection& c) {
      c.Run("qm_save_run", {run.idHash, run.name, run.country, run.seconds, std::to_string(run.timeMicros)});
    });
  }

  std::vector<GhostRun> Ghosts(const std::string& country, const std::string& exceptIdHash, int limit) override {
    return With([&](Connection& c) {
      // An empty country means ghosts from anywhere, using the query with one parameter fewer.
      Result r = country.empty() ? c.Run("qm_ghosts_anyone", {exceptIdHash, std::to_string(limit)})
                                 : c.Run("qm_ghosts_country", {country, exceptIdHash, std::to_string(limit)});
      std::vector<GhostRun> runs;
      runs.reserve(r.Rows());
      // Only three text columns are read; the first field of each run stays empty and the last is
      // 0.
      for (int i = 0; i < r.Rows(); ++i) runs.push_back({{}, r.Text(i, 0), r.Text(i, 1), r.Text(i, 2), 0});
      return runs;
    });
  }

  int SchemaVersion() override {
    // Sent as plain SQL, like in Migrate, since the version query is not among the prepared
    // statements.
    return With([&](Connection& c) { return static_cast<int>(c.Exec(schema::kReadVersion).Int(0, 0)); });
  }

 private:
  // Swallows a StoreError so that the caller can rethrow the error that caused the rollback.
  static void Rollback(Connection& c) {
    try {
      c.Exec("ROLLBACK");
    } catch (const StoreError&) {
      // The connection is already unusable; the pool drops it.
    }
  }

  // The lock is taken inside the transaction and ends with it. A second process waits there and
  // reads the version only after the first has committed, so it finds the steps already done. A
  // failure rolls back all steps together with their version rows.
  static void Migrate(Connection& c) {
    c.Exec("BEGIN");
    try {
      c.Exec(kMigrationLock);
      schema::Migrate([&](std::string_view sql) { c.Exec(sql); },
                      [&] { return static_cast<int>(c.Exec(schema::kReadVersion).Int(0, 0)); },
                      [&](int version) {
                        c.Exec("INSERT INTO schema_version (version) VALUES (" + std::to_string(version) + ")");
                      });
      c.Exec("COMMIT");
    } catch (...) {
      Rollback(c);
      throw;
    }
  }

  std::string connection_;
  // Guards pool_ only; connection_ is set in the constructor and just read afterwards.
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<Connection>> pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& connection) {
  return std::make_unique<PostgresStore>(connection);
}

std::unique_ptr<Store> OpenStore(const std::string& url) {
  // Tested first, so an SQLite path that contains '=' is not taken for a PostgreSQL string.
  // Dropping 7 characters turns "sqlite:data/game.db" into "data/game.db".
  if (url.starts_with("sqlite:")) return OpenSqliteStore(url.substr(7));
  // The '=' covers the keyword form of libpq, such as "host=localhost dbname=game".
  if (url.starts_with("postgresql://") || url.starts_with("postgres://") || url.find('=') != std::string::npos) {
    return OpenPostgresStore(url);
  }
  throw StoreError("unknown database '" + url + "': use sqlite:PATH or a PostgreSQL connection string");
}

}  // namespace qm::server
