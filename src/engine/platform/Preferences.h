#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;

namespace qm {

class DataFolder;

// The key-value preference store the game keeps its profile in: text and integer values under text
// keys, on a SQLite file in the data folder.
//
// Reads come from memory. Sets and deletes change memory at once and are written to the file by the
// next Save, in one transaction that is on disk when Save returns (WAL journal, synchronous=FULL).
// A crash at any moment therefore leaves exactly the state of the last completed Save. Closing the
// store (destruction) saves what is pending, as an engine does when the game quits normally. The
// log is folded back into the file every few saves, so it stays near 64 KB.
//
// Only a file of this store is taken: a file that is not a SQLite database, or one that holds
// another program's tables, is refused before anything is written to it (the store's files carry
// their own application id in the header; files of earlier builds are told by their one table).
//
// A file that cannot be written (full disk, read-only file) is still read: the game starts with
// the saved values and every Save fails, keeping its changes, until the file can be written again,
// a read-only file included once it is writable.
//
// Values keep their kind: SetInt stores an integer, SetString a text, also across restarts. Reading
// a key with the other kind's getter gives the caller's default (GetInt of a text "12" is the
// default, not 12), as the engine's store behaves; HasKey is true for either kind.
class Preferences {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";

  // Opens kFileName in the folder, which must stay open for the store's lifetime; an absent file
  // is created by the first Save. Throws PlatformError naming the file when it cannot be opened or
  // read, or is refused (see above); a refused file is left exactly as it was.
  explicit Preferences(const DataFolder& folder);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  bool HasKey(std::string_view key) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last Save in one durable transaction. Returns false (and keeps
  // the changes pending, so the next Save retries them) when the file cannot be written; the
  // reason is in LastError(). Never throws.
  bool Save();
  bool HasUnsavedChanges() const { return deleteAllPending_ || !dirtyKeys_.empty(); }
  const std::string& LastError() const { return lastError_; }

  const std::filesystem::path& FilePath() const { return path_; }

 private:
  using Value = std::variant<int, std::string>;

  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  struct ConnectionCloser {
    void operator()(sqlite3* db) const noexcept;
  };

  // Opens a new connection in place of the current one; throws PlatformError when it cannot.
  void Connect();
  // Takes the file the connection has opened as the store's.
  void Adopt();
  bool SwitchToWal(std::string& error);
  // Whether the file can take a write now, reconnecting to a file that has become writable.
  bool Writable();
  void MakeLogFilesWritable() const;
  void LoadAll();
  void MarkDirty(std::string_view key);
  bool WritePending();
  const Value* Find(std::string_view key) const;

  std::filesystem::path path_;
  std::unique_ptr<sqlite3, ConnectionCloser> db_;
  bool walPending_ = false;   // the file is not yet in WAL mode (could not be written so far)
  bool markPending_ = false;  // the table or the application id is still to be written
  ValueMap values_;
  KeySet dirtyKeys_;
  bool deleteAllPending_ = false;
  std::string lastError_;
};

}  // namespace qm
