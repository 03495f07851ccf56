#include "engine/platform/Preferences.h"

#include <sqlite3.h>

#include <climits>
#include <memory>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformError.h"

namespace qm {

namespace {

// The value column has no declared type on purpose: SQLite then applies no type affinity, so an
// integer stays an integer and a text that looks like a number ("007", "12") stays a text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value NOT NULL"
    ") WITHOUT ROWID";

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

}  // namespace

Preferences::Preferences(const DataFolder& folder) : path_(folder.File(kFileName)) {
  const auto fail = [this](const std::string& what) {
    std::string detail = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw PlatformError("preference file " + path_.string() + " " + what + ": " + detail);
  };
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    fail("cannot be opened");
  }
  sqlite3_extended_result_codes(db_, 1);
  std::string error;
  // WAL with synchronous=FULL: a commit is on disk when it returns, and a crash mid-write leaves
  // the previous commit intact. The data folder's lock already keeps other games away.
  if (!Exec(db_, "PRAGMA journal_mode=WAL", error) || !Exec(db_, "PRAGMA synchronous=FULL", error) ||
      !Exec(db_, kSchema, error)) {
    fail("is not a readable preference database");
  }
  LoadAll();
}

Preferences::~Preferences() {
  if (db_ == nullptr) return;
  Save();
  sqlite3_close(db_);
}

void Preferences::LoadAll() {
  Statement select = Prepare(db_, "SELECT key, value FROM prefs");
  if (!select) throw PlatformError("preference file " + path_.string() + " cannot be read: " + sqlite3_errmsg(db_));
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
    switch (sqlite3_column_type(select.get(), 1)) {
      case SQLITE_INTEGER: {
        // The store's integers are 32-bit; a wider one can only come from outside the game
        // and is kept out rather than silently truncated.
        const sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
        if (number >= INT_MIN && number <= INT_MAX) values_.emplace(std::move(key), static_cast<int>(number));
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        values_.emplace(std::move(key),
                        std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select.get(), 1))));
        break;
      }
      default:
        break;  // floats and blobs are not values of this store; such a row reads as absent
    }
  }
  if (rc != SQLITE_DONE) {
    throw PlatformError("preference file " + path_.string() + " cannot be read: " + sqlite3_errmsg(db_));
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
  if (db_ == nullptr) {
    lastError_ = "the preference file is closed";
    return false;
  }
  if (!WritePending()) {
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
    return false;
  }
  dirtyKeys_.clear();
  deleteAllPending_ = false;
  lastError_.clear();
  return true;
}

bool Preferences::WritePending() {
  const auto failed = [this](const char* what) {
    lastError_ =
        std::string("cannot save preferences to ") + path_.string() + " (" + what + "): " + sqlite3_errmsg(db_);
    return false;
  };
  if (!Exec(db_, "BEGIN IMMEDIATE", lastError_)) return failed("begin");
  if (deleteAllPending_ && !Exec(db_, "DELETE FROM prefs", lastError_)) return failed("delete all");

  Statement upsert = Prepare(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
  Statement remove = Prepare(db_, "DELETE FROM prefs WHERE key = ?1");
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
  if (!Exec(db_, "COMMIT", lastError_)) return failed("commit");
  return true;
}

}  // namespace qm
