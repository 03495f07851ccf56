#include "engine/platform/Preferences.h"

#include <sqlite3.h>

#include <array>
#include <climits>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformError.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type on purpose: SQLite then applies no type affinity, so an
// integer stays an integer and a text that looks like a number ("007", "12") stays a text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value NOT NULL"
    ") WITHOUT ROWID";

// Marks the file as this store's in the database header ("QmPf"), so a file of another program is
// told apart without reading its tables. Files of earlier builds carry 0 and are marked on their
// next write.
constexpr uint32_t kApplicationId = 0x516D5066;
constexpr const char* kStampApplicationId = "PRAGMA application_id = 1366118502";
static_assert(kApplicationId == 1366118502u);

// The profile is a few kilobytes; folding the log back every 16 pages keeps it near 64 KB instead
// of SQLite's 4 MB default, which alone would fill a nearly full phone.
constexpr const char* kBoundTheLog = "PRAGMA wal_autocheckpoint = 16; PRAGMA journal_size_limit = 65536";

constexpr size_t kHeaderSize = 100;
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr size_t kApplicationIdOffset = 68;

struct StatementDeleter {
  void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
  return Statement(stmt);
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool StepDone(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

[[noreturn]] void Refuse(const fs::path& path, const std::string& why) {
  throw PlatformError("preference file " + path.string() + " " + why + "; it was left untouched");
}

// The header alone tells a non-database and another program's marked database apart.
// Returns the application id, or nothing for an absent or empty file (a new profile).
std::optional<uint32_t> ReadHeader(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0) return std::nullopt;
  if (fs::is_directory(path, ec)) Refuse(path, "is a folder");
  std::ifstream in(path, std::ios::binary);
  std::array<char, kHeaderSize> header{};
  if (!in.read(header.data(), header.size()) || std::string_view(header.data(), kSqliteMagic.size()) != kSqliteMagic) {
    if (!in && !in.eof()) Refuse(path, "cannot be read");
    Refuse(path, "is not a SQLite database");
  }
  uint32_t id = 0;
  for (size_t i = 0; i < 4; ++i) id = (id << 8) | static_cast<unsigned char>(header[kApplicationIdOffset + i]);
  return id;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// Whether the connection's database holds this store's table and nothing else; refuses a database
// of another program. Reads only.
bool HasOurTable(sqlite3* db, const fs::path& path) {
  Statement tables = Prepare(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
  if (!tables) Refuse(path, std::string("is not a readable SQLite database: ") + sqlite3_errmsg(db));
  std::vector<std::string> names;
  int rc;
  while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) names.push_back(ColumnText(tables.get(), 0));
  if (rc != SQLITE_DONE) Refuse(path, std::string("is not a readable SQLite database: ") + sqlite3_errmsg(db));
  if (names.empty()) return false;
  std::vector<std::string> columns;
  if (names.size() == 1 && names[0] == "prefs") {
    Statement info = Prepare(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    while (info && sqlite3_step(info.get()) == SQLITE_ROW) columns.push_back(ColumnText(info.get(), 0));
  }
  if (columns != std::vector<std::string>{"key", "value"}) {
    Refuse(path, "is a database of another program (tables: " + JoinNames(names) + ")");
  }
  return true;
}

}  // namespace

void Preferences::ConnectionCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

Preferences::Preferences(const DataFolder& folder) : path_(folder.File(kFileName)) {
  // The header tells a non-database and another program's marked database apart before SQLite
  // opens the file; the tables tell an unmarked one, read over a connection that leaves the file
  // as it is if it is refused.
  const std::optional<uint32_t> applicationId = ReadHeader(path_);
  if (applicationId && *applicationId != 0 && *applicationId != kApplicationId) {
    Refuse(path_, "belongs to another program (application id " + std::to_string(*applicationId) + ")");
  }
  Connect();
  const bool hasTable = applicationId && HasOurTable(db_.get(), path_);
  markPending_ = !hasTable || *applicationId != kApplicationId;
  Adopt();
  if (hasTable) LoadAll();
}

Preferences::~Preferences() { Save(); }

void Preferences::Connect() {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<sqlite3, ConnectionCloser> db(raw);
  if (rc != SQLITE_OK) {
    throw PlatformError("preference file " + path_.string() +
                        " cannot be opened: " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
  }
  sqlite3_extended_result_codes(db.get(), 1);
  // Until the file is taken, closing must not fold a log into it.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::string error;
  // The data folder's lock already keeps every other game away, so a writable file is held by this
  // connection alone: SQLite then keeps the log's index in memory instead of a shared-memory file,
  // which a full disk could refuse to create. A read-only file cannot be held that way (its lock
  // needs write access), and it has no writes to protect. WAL with synchronous=FULL: a commit is
  // on disk when it returns, and a crash mid-write leaves the previous commit intact.
  const bool readOnly = sqlite3_db_readonly(db.get(), "main") == 1;
  if ((!readOnly && !Exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE", error)) ||
      !Exec(db.get(), "PRAGMA synchronous = FULL", error) || !Exec(db.get(), kBoundTheLog, error)) {
    throw PlatformError("preference file " + path_.string() + " cannot be opened: " + error);
  }
  db_ = std::move(db);
}

void Preferences::Adopt() {
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // Switching to WAL writes the header; on a full disk or a read-only file that waits for the
  // first save, and reading goes on in the meantime.
  std::string error;
  walPending_ = !SwitchToWal(error);
}

bool Preferences::SwitchToWal(std::string& error) {
  Statement mode = Prepare(db_.get(), "PRAGMA journal_mode = WAL");
  if (!mode) {
    error = sqlite3_errmsg(db_.get());
    return false;
  }
  if (sqlite3_step(mode.get()) != SQLITE_ROW) {
    error = sqlite3_errmsg(db_.get());
    return false;
  }
  if (ColumnText(mode.get(), 0) != "wal") {
    error = "the file cannot switch to write-ahead logging";
    return false;
  }
  return true;
}

void Preferences::LoadAll() {
  Statement select = Prepare(db_.get(), "SELECT key, value FROM prefs");
  if (!select)
    throw PlatformError("preference file " + path_.string() + " cannot be read: " + sqlite3_errmsg(db_.get()));
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = ColumnText(select.get(), 0);
    switch (sqlite3_column_type(select.get(), 1)) {
      case SQLITE_INTEGER: {
        // The store's integers are 32-bit; a wider one can only come from outside the game
        // and is kept out rather than silently truncated.
        const sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
        if (number >= INT_MIN && number <= INT_MAX) values_.emplace(std::move(key), static_cast<int>(number));
        break;
      }
      case SQLITE_TEXT:
        values_.emplace(std::move(key), ColumnText(select.get(), 1));
        break;
      default:
        break;  // floats and blobs are not values of this store; such a row reads as absent
    }
  }
  if (rc != SQLITE_DONE) {
    throw PlatformError("preference file " + path_.string() + " cannot be read: " + sqlite3_errmsg(db_.get()));
  }
}

const Preferences::Value* Preferences::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* value = Find(key);
  if (value != nullptr) {
    if (const auto* text = std::get_if<std::string>(value)) return *text;
  }
  return std::string(defaultValue);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const Value* value = Find(key);
  if (value != nullptr) {
    if (const auto* number = std::get_if<int>(value)) return *number;
  }
  return defaultValue;
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Preferences::MarkDirty(std::string_view key) {
  if (dirtyKeys_.find(key) == dirtyKeys_.end()) dirtyKeys_.emplace(key);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    it->second = std::string(value);
  }
  MarkDirty(key);
}

void Preferences::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  MarkDirty(key);
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkDirty(key);
}

void Preferences::DeleteAll() {
  values_.clear();
  dirtyKeys_.clear();
  deleteAllPending_ = true;
}

bool Preferences::Save() {
  if (!HasUnsavedChanges()) return true;
  if (!Writable()) return false;
  if (!WritePending()) {
    std::string ignored;
    Exec(db_.get(), "ROLLBACK", ignored);
    return false;
  }
  dirtyKeys_.clear();
  deleteAllPending_ = false;
  lastError_.clear();
  return true;
}

bool Preferences::Writable() {
  // SQLite opens a file it may not write read-only and stays so; a file made writable again is
  // only noticed by a new connection. Memory holds every value, so nothing is read again.
  if (!db_ || sqlite3_db_readonly(db_.get(), "main") == 1) {
    db_.reset();  // the new connection must not meet this one's lock
    MakeLogFilesWritable();
    try {
      Connect();
      // Still the store's file (it may have been replaced meanwhile), and its table may be gone.
      if (!HasOurTable(db_.get(), path_)) markPending_ = true;
      Adopt();
    } catch (const PlatformError& e) {
      lastError_ = "cannot save preferences: " + std::string(e.what());
      return false;
    }
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
      lastError_ = "cannot save preferences to " + path_.string() + ": the file is read-only";
      return false;
    }
  }
  std::string error;
  if (walPending_ && !SwitchToWal(error)) {
    lastError_ = "cannot save preferences to " + path_.string() + " (journal): " + error;
    return false;
  }
  walPending_ = false;
  return true;
}

void Preferences::MakeLogFilesWritable() const {
  // A read-only connection leaves its log and its log index behind with the read-only file's
  // permissions; once the file may be written again, so may they (they are ours: the data folder's
  // lock keeps every other program away).
  const auto ownerMayWrite = [](const fs::path& file) {
    std::error_code ec;
    return (fs::status(file, ec).permissions() & fs::perms::owner_write) != fs::perms::none;
  };
  if (!ownerMayWrite(path_)) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = path_.string() + suffix;
    std::error_code ec;
    if (fs::exists(side, ec) && !ownerMayWrite(side)) {
      fs::permissions(side, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    }
  }
}

bool Preferences::WritePending() {
  sqlite3* db = db_.get();
  const auto failed = [this, db](const char* what) {
    lastError_ = std::string("cannot save preferences to ") + path_.string() + " (" + what + "): " + sqlite3_errmsg(db);
    return false;
  };
  if (!Exec(db, "BEGIN IMMEDIATE", lastError_)) return failed("begin");
  if (markPending_ && (!Exec(db, kSchema, lastError_) || !Exec(db, kStampApplicationId, lastError_))) {
    return failed("create");
  }
  if (deleteAllPending_ && !Exec(db, "DELETE FROM prefs", lastError_)) return failed("delete all");

  Statement upsert = Prepare(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
  Statement remove = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
  if (!upsert || !remove) return failed("prepare");

  for (const std::string& key : dirtyKeys_) {
    const Value* value = Find(key);
    if (value == nullptr) {
      if (!BindText(remove.get(), 1, key) || !StepDone(remove.get())) return failed("delete");
      continue;
    }
    bool bound = BindText(upsert.get(), 1, key);
    if (const auto* number = std::get_if<int>(value)) {
      bound = bound && sqlite3_bind_int64(upsert.get(), 2, *number) == SQLITE_OK;
    } else {
      bound = bound && BindText(upsert.get(), 2, std::get<std::string>(*value));
    }
    if (!bound || !StepDone(upsert.get())) return failed("write");
  }
  // After a delete-all, keys set again before this Save are in dirtyKeys_ and were written above.
  if (!Exec(db, "COMMIT", lastError_)) return failed("commit");
  markPending_ = false;
  return true;
}

}  // namespace qm
