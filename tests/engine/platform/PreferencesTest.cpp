/*
 * Runs the preference store against real SQLite files, from values held in memory to what survives
 * a restart, a full disk, a read-only file or a killed writer. Changes stay in memory until Save
 * or a clean close writes them, so the tests of lasting values read them back through a new store
 * on the same folder. A DataFolder is opened before its store and closed after it. Plain SQLite
 * helpers prepare foreign files and inspect results without going through the class.
 */
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "DiskConditions.h"
#include "TempFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformError.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Gives a test an open store on an empty folder of its own.
class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() { Open(); }

  void Open() {
    // Open is evaluated before emplace drops an older folder. Reopen empties both members first,
    // or the same path would be open twice for a moment.
    folder_.emplace(DataFolder::Open(temp_.Path()));
    prefs_.emplace(*folder_);
  }
  // Closes the store the way the game does at exit and opens it again.
  void Reopen() {
    // The store goes first: closing it writes the pending changes, which needs the folder still
    // open.
    prefs_.reset();
    folder_.reset();
    Open();
  }
  Preferences& prefs() { return *prefs_; }

  // Members are destroyed from the last to the first, so the store closes before its folder, and
  // both before the temporary folder goes. Keep this order.
  test::TempFolder temp_;
  std::optional<DataFolder> folder_;
  std::optional<Preferences> prefs_;
};

TEST_F(PreferencesTest, MissingKeysGiveTheDefault) {
  EXPECT_FALSE(prefs().HasKey("SaveCoin"));
  EXPECT_EQ(prefs().GetString("SaveCoin"), "");
  EXPECT_EQ(prefs().GetString("SaveCoin", "0"), "0");
  EXPECT_EQ(prefs().GetInt("SaveTotalUseGame"), 0);
  EXPECT_EQ(prefs().GetInt("SaveTotalUseGame", 7), 7);
}

TEST_F(PreferencesTest, IntegersAndTextsKeepTheirKindAcrossRestarts) {
  prefs().SetString("digits", "007");
  prefs().SetInt("number", 12);
  prefs().SetString("empty", "");
  prefs().SetInt("low", INT_MIN);
  prefs().SetInt("high", INT_MAX);
  // Set twice in one save with different kinds: only the later value counts, so the text is gone
  // and asking for one gives the default.
  prefs().SetString("retyped", "was text");
  prefs().SetInt("retyped", 5);
  ASSERT_TRUE(prefs().Save());
  Reopen();

  // A text that looks like a number is still a text, and an integer is not a text.
  EXPECT_EQ(prefs().GetString("digits"), "007");
  // The text "007" is not converted to 7; a value of the other kind gives the default.
  EXPECT_EQ(prefs().GetInt("digits", -1), -1);
  EXPECT_EQ(prefs().GetInt("number"), 12);
  EXPECT_EQ(prefs().GetString("number", "default"), "default");
  EXPECT_TRUE(prefs().HasKey("number"));
  EXPECT_TRUE(prefs().HasKey("digits"));
  // The empty text is a value, not an absent key.
  EXPECT_TRUE(prefs().HasKey("empty"));
  EXPECT_EQ(prefs().GetString("empty", "default"), "");
  EXPECT_EQ(prefs().GetInt("low"), INT_MIN);
  EXPECT_EQ(prefs().GetInt("high"), INT_MAX);
  EXPECT_EQ(prefs().GetInt("retyped"), 5);
  EXPECT_EQ(prefs().GetString("retyped", "none"), "none");
}

TEST_F(PreferencesTest, KeysAndTextsAreStoredVerbatim) {
  // Would end the statement and drop the table if keys were pasted into the SQL.
  const std::string hostileKey = "x'); DROP TABLE prefs; --";
  const std::string unicode = "Người chơi 玩家 — \"quoted\" 'single'";
  // The length is given because the text would otherwise stop at its NUL. The store has to keep
  // all three bytes.
  const std::string withNul("a\0b", 3);
  prefs().SetString(hostileKey, unicode);
  prefs().SetString("nul", withNul);
  // The empty text is a key like any other.
  prefs().SetString("", "empty key");
  ASSERT_TRUE(prefs().Save());
  Reopen();
  EXPECT_EQ(prefs().GetString(hostileKey), unicode);
  EXPECT_EQ(prefs().GetString("nul"), withNul);
  EXPECT_EQ(prefs().GetString(""), "empty key");
}

TEST_F(PreferencesTest, DeletesReachTheFile) {
  prefs().SetString("SaveCoin", "250");
  prefs().SetString("SaveCoinmh", "xyz");
  prefs().SetInt("SaveVersionCode", 3);
  ASSERT_TRUE(prefs().Save());

  prefs().DeleteKey("SaveCoin");
  // Deleting a key that was never set does nothing, and the save after it still succeeds.
  prefs().DeleteKey("never-set");
  // A delete counts at once for reads, before Save has brought it to the file.
  EXPECT_FALSE(prefs().HasKey("SaveCoin"));
  EXPECT_EQ(prefs().GetString("SaveCoin", "0"), "0");
  ASSERT_TRUE(prefs().Save());
  Reopen();
  EXPECT_FALSE(prefs().HasKey("SaveCoin"));
  // Starts with the deleted key's name but is a key of its own, so it must still be there.
  EXPECT_EQ(prefs().GetString("SaveCoinmh"), "xyz");

  prefs().DeleteAll();
  EXPECT_FALSE(prefs().HasKey("SaveCoinmh"));
  prefs().SetInt("SaveTotalUseGame", 1);  // set after the delete-all: must survive it
  ASSERT_TRUE(prefs().Save());
  Reopen();
  EXPECT_FALSE(prefs().HasKey("SaveCoinmh"));
  EXPECT_FALSE(prefs().HasKey("SaveVersionCode"));
  EXPECT_EQ(prefs().GetInt("SaveTotalUseGame"), 1);
}

TEST_F(PreferencesTest, DeleteThenSetInOneSaveKeepsTheNewValue) {
  // Saved first, so that the delete below has a row in the file to act on.
  prefs().SetString("k", "old");
  ASSERT_TRUE(prefs().Save());
  prefs().DeleteKey("k");
  // The later change wins. A save that wrote its sets first and its deletes last would lose the 9.
  prefs().SetInt("k", 9);
  ASSERT_TRUE(prefs().Save());
  Reopen();
  EXPECT_EQ(prefs().GetInt("k"), 9);
}

TEST_F(PreferencesTest, CleanCloseSavesPendingChanges) {
  prefs().SetString("pending", "yes");
  EXPECT_TRUE(prefs().HasUnsavedChanges());
  // No Save was called: closing the store is what writes the value.
  Reopen();
  EXPECT_EQ(prefs().GetString("pending"), "yes");
  // Loading the file is not a change, so a store that has just been opened has nothing to save.
  EXPECT_FALSE(prefs().HasUnsavedChanges());
}

// Gives "ok" for a sound database, otherwise what SQLite found. "cannot open" also stands for a
// check that could not be run.
std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // Copied here, because the column text belongs to the statement and ends with it.
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // Must come before the close: SQLite does not close a connection that still has a statement.
    // Both calls accept null, so the failed paths run through here too.
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs SQL on a database file the way another program would.
void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied so that the error text can be freed and the database closed before the assertion, which
  // returns from the function when it fails.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// How many descriptors of this process have the file open (a leaked connection keeps one).
int OpenDescriptorsOf(const fs::path& file) {
  // Compares link targets as text, so the path must be absolute and free of symbolic links. The
  // log beside the database has another name and is not counted.
  int count = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    // A descriptor that is gone by now gives an empty path, which matches nothing.
    if (fs::read_symlink(entry.path(), linkError) == file) ++count;
  }
  return count;
}

// One file the store must not take: how to make it at a given path, and a part of the message
// expected for it.
struct RefusedFile {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* says;
};

TEST(PreferencesFile, ARefusedFileIsLeftAsItWasAndNothingStaysOpen) {
  const RefusedFile cases[] = {
      {"not a database", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, 'x'); },
       "is not a SQLite database"},
      {"a short file", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "SQLite"; },
       "is not a SQLite database"},
      {"another program's database",
       [](const fs::path& f) {
         RunSql(f, "CREATE TABLE scores (name TEXT, points INT); INSERT INTO scores VALUES ('a', 1)");
       },
       "another program"},
      {"another program's database in WAL",
       [](const fs::path& f) {
         // The WAL mode is recorded in the database itself, so this one opens differently from the
         // case above and must still come out unchanged.
         RunSql(f, "PRAGMA journal_mode=WAL; CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep me')");
       },
       "another program"},
      {"another program's application id",
       [](const fs::path& f) { RunSql(f, "PRAGMA application_id = 1234; CREATE TABLE prefs (key, value)"); },
       "another program"},
      {"a prefs table of another shape",
       [](const fs::path& f) { RunSql(f, "CREATE TABLE prefs (id INTEGER PRIMARY KEY, payload BLOB)"); },
       "another program"},
      {"prefs beside other tables",
       [](const fs::path& f) {
         // The prefs table has the very shape the store uses; only the second table shows that the
         // file belongs to something else.
         RunSql(f,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                "CREATE TABLE accounts (id INT)");
       },
       "another program"},
  };
  for (const RefusedFile& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    const fs::path file = temp / Preferences::kFileName;
    c.make(file);
    // Read once the file is complete and closed, to be compared byte by byte after the attempts.
    const std::string before = ReadBytes(file);
    DataFolder folder = DataFolder::Open(temp.Path());
    // Repeated on one open folder, so that anything a failed attempt left behind would change the
    // next one or add to the open descriptors.
    for (int attempt = 0; attempt < 3; ++attempt) {
      try {
        // The constructor must throw; reaching the next line is the failure.
        Preferences prefs(folder);
        ADD_FAILURE() << "the file was taken as a preference file";
      } catch (const PlatformError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
      }
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(OpenDescriptorsOf(file), 0);
  }
}

TEST(PreferencesFile, ProfilesOfEarlierBuildsAndEmptyDatabasesAreTaken) {
  // Earlier builds made the table without marking the file as theirs.
  test::TempFolder old;
  // The same table as in the refused case with two tables, but alone in its file, which is what
  // makes it acceptable.
  RunSql(old / Preferences::kFileName,
         "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
         "INSERT INTO prefs VALUES ('SaveCoin', '250'), ('SaveTotalUseGame', 4)");
  {
    DataFolder folder = DataFolder::Open(old.Path());
    Preferences prefs(folder);
    EXPECT_EQ(prefs.GetString("SaveCoin"), "250");
    EXPECT_EQ(prefs.GetInt("SaveTotalUseGame"), 4);
    prefs.SetInt("SaveTotalUseGame", 5);
    ASSERT_TRUE(prefs.Save()) << prefs.LastError();
  }
  // A database with no table at all holds nothing of anyone's.
  test::TempFolder empty;
  // Creates the file without any table in it.
  RunSql(empty / Preferences::kFileName, "PRAGMA user_version = 0");
  for (const test::TempFolder* temp : {&old, &empty}) {
    DataFolder folder = DataFolder::Open(temp->Path());
    {
      // The store is closed at the end of this block and a second one opened on the same folder,
      // which may serve several stores in turn.
      Preferences prefs(folder);
      prefs.SetString("k", "v");
      ASSERT_TRUE(prefs.Save()) << prefs.LastError();
    }
    Preferences again(folder);
    EXPECT_EQ(again.GetString("k"), "v");
  }
}

// About 8 KB of profile, as the game keeps.
void FillProfile(Preferences& prefs) {
  // 40 values of 200 bytes make 8000. The letter follows the index and starts again after 26:
  // "Save3" holds 'd', "Save26" holds 'a' again. A later test relies on this.
  for (int i = 0; i < 40; ++i) prefs.SetString("Save" + std::to_string(i), std::string(200, 'a' + i % 26));
}

TEST(PreferencesFile, TheWriteAheadLogStaysSmall) {
  test::TempFolder temp;
  DataFolder folder = DataFolder::Open(temp.Path());
  Preferences prefs(folder);
  FillProfile(prefs);
  ASSERT_TRUE(prefs.Save());
  const fs::path wal = temp / (std::string(Preferences::kFileName) + "-wal");
  // The largest size seen, not the last one, since the log may shrink between two saves.
  std::uintmax_t largest = 0;
  // Even at one page of 4096 bytes per save, 600 saves would add about 2.4 MB to a log that is
  // never reused. The limit below is 163840 bytes.
  for (int i = 0; i < 600; ++i) {
    prefs.SetInt("SaveCoin", i);
    ASSERT_TRUE(prefs.Save()) << prefs.LastError();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(wal, ec);
    // On an error file_size returns the largest possible number, which would spoil the maximum. A
    // missing log is no failure.
    if (!ec) largest = std::max(largest, size);
  }
  EXPECT_LE(largest, 160u * 1024u);
}

TEST(PreferencesSmallDisk, EverySaveFitsOnASmallDisk) {
  test::SmallDisk disk(512 * 1024);
  // Mounting may not be possible where the test runs; it is then skipped with the reason.
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  DataFolder folder = DataFolder::Open(disk.Path());
  Preferences prefs(folder);
  FillProfile(prefs);
  ASSERT_TRUE(prefs.Save()) << prefs.LastError();
  int failed = 0;
  // At one page of 4096 bytes each, these saves write about 2 MB, nearly four times the disk, so
  // they fit only if the log's space is used again.
  for (int i = 0; i < 490; ++i) {
    prefs.SetInt("SaveCoin", i);
    if (!prefs.Save()) ++failed;
  }
  EXPECT_EQ(failed, 0) << prefs.LastError();
}

TEST(PreferencesSmallDisk, AFullDiskStillStartsAndLosesNothing) {
  test::SmallDisk disk(512 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  {
    DataFolder folder = DataFolder::Open(disk.Path());
    Preferences prefs(folder);
    FillProfile(prefs);
    prefs.SetString("SaveCoin", "250");
    ASSERT_TRUE(prefs.Save()) << prefs.LastError();
  }
  // Done after the first store has closed, so the profile is complete on the disk before space
  // runs out.
  disk.Fill();
  {
    DataFolder folder = DataFolder::Open(disk.Path());
    std::optional<Preferences> prefs;
    // Opening must work without free space; otherwise the game could not even read its profile.
    ASSERT_NO_THROW(prefs.emplace(folder));
    EXPECT_EQ(prefs->GetString("SaveCoin"), "250");
    prefs->SetString("SaveCoin", "300");
    // 40000 bytes of new values, for which the full disk has no room.
    for (int i = 0; i < 20; ++i) prefs->SetString("New" + std::to_string(i), std::string(2000, 'n'));
    EXPECT_FALSE(prefs->Save());
    EXPECT_NE(prefs->LastError().find(Preferences::kFileName), std::string::npos) << prefs->LastError();
    // A failed save keeps its changes, so the Save after the space is freed writes them without
    // their being set again.
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    disk.Free();
    EXPECT_TRUE(prefs->Save()) << prefs->LastError();
  }
  // Checked after the store has closed and before a new one opens the file.
  EXPECT_EQ(IntegrityCheck(disk.Path() / Preferences::kFileName), "ok");
  DataFolder folder = DataFolder::Open(disk.Path());
  Preferences prefs(folder);
  EXPECT_EQ(prefs.GetString("SaveCoin"), "300");
  EXPECT_EQ(prefs.GetString("Save3"), std::string(200, 'd'));
  EXPECT_EQ(prefs.GetString("New19"), std::string(2000, 'n'));
}

TEST(PreferencesFile, AProfileMadeWritableAgainIsSavedAgain) {
  test::TempFolder temp;
  const fs::path file = temp / Preferences::kFileName;
  {
    DataFolder folder = DataFolder::Open(temp.Path());
    Preferences prefs(folder);
    prefs.SetString("SaveCoin", "250");
    ASSERT_TRUE(prefs.Save());
  }
  // Permission bits do not stop root, for whom the first Save below would succeed. The steps that
  // follow mean something only where the bits apply.
  test::PermissionsApply permissions;
  // Only the file becomes read-only; its folder can still be written.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    DataFolder folder = DataFolder::Open(temp.Path());
    Preferences prefs(folder);
    EXPECT_EQ(prefs.GetString("SaveCoin"), "250");
    prefs.SetString("SaveCoin", "300");
    EXPECT_FALSE(prefs.Save());
    EXPECT_NE(prefs.LastError().find("read-only"), std::string::npos) << prefs.LastError();
    // The store stays open meanwhile. A file opened for reading does not become writable with its
    // permissions, so Save has to get write access anew.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(prefs.Save()) << prefs.LastError();
    // A second change shows that saving works normally again, not just once.
    prefs.SetString("SaveKey", "7");
    EXPECT_TRUE(prefs.Save()) << prefs.LastError();
  }
  DataFolder folder = DataFolder::Open(temp.Path());
  Preferences prefs(folder);
  EXPECT_EQ(prefs.GetString("SaveCoin"), "300");
  EXPECT_EQ(prefs.GetString("SaveKey"), "7");
}

// Each index writes a text and an integer, so the first save holds 600 keys.
constexpr int kFirstBatch = 300;
// 25 values of 200 bytes, 5000 in all, go into one save, so a torn one would show as a partly
// present group. The letters run from 'a' to 'y'.
constexpr int kKeysPerGroup = 25;

// Used by the writer and by the check, so both agree on the names. The underscore keeps group 1,
// key 12 apart from group 11, key 2.
std::string GroupKey(int group, int k) { return "g" + std::to_string(group) + "_" + std::to_string(k); }

// The child saves a first batch, tells the parent, then writes groups of keys, one Save per group,
// with a change after each Save that only the next Save writes, until it is killed.
[[noreturn]] void RunWriterChild(const fs::path& dir, int readyFd) {
  // Nothing may escape from here: the child is a copy of the test program and would go on running
  // its tests. It leaves through _exit, which skips exit handlers and does not print the parent's
  // buffered output twice. Each code marks one place of failure and appears in the status the
  // parent prints.
  try {
    DataFolder folder = DataFolder::Open(dir);
    Preferences prefs(folder);
    for (int i = 0; i < kFirstBatch; ++i) {
      prefs.SetString("first" + std::to_string(i), "value " + std::to_string(i));
      prefs.SetInt("firstN" + std::to_string(i), i * 7);
    }
    if (!prefs.Save()) ::_exit(3);
    // Sent only after Save has returned true, so the parent may demand the whole first batch
    // however early it kills.
    const char ready = 'r';
    if (::write(readyFd, &ready, 1) != 1) ::_exit(4);
    for (int group = 0; group < 1'000'000; ++group) {
      for (int k = 0; k < kKeysPerGroup; ++k) prefs.SetString(GroupKey(group, k), std::string(200, 'a' + k));
      // Part of the same save as the group's keys, so after a kill it names the last group that
      // was completely written.
      prefs.SetInt("lastGroup", group);
      if (!prefs.Save()) ::_exit(5);
      // Left pending on purpose. If group 4 is the last one saved, the file holds "after group 3".
      prefs.SetString("tail", "after group " + std::to_string(group));
    }
  } catch (...) {
    ::_exit(6);
  }
  ::_exit(7);
}

TEST(PreferencesDurability, KilledWriterLeavesTheLastSavedState) {
  // Different delays stop the writer at different points, perhaps before its first group or in the
  // middle of a save.
  for (int delayMs : {1, 15, 60}) {
    SCOPED_TRACE("kill after " + std::to_string(delayMs) + " ms");
    test::TempFolder temp;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      RunWriterChild(temp.Path(), fds[1]);
    }
    ::close(fds[1]);
    char ready = 0;
    // Waits for the first save. The parent has closed its own writing end, so a child that dies
    // early gives 0 here instead of blocking the read for good.
    const ssize_t got = ::read(fds[0], &ready, 1);
    ::close(fds[0]);
    if (got == 1) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(pid, SIGKILL);
    int status = 0;
    // The child is reaped before the assertions on it, so a failing one leaves no process behind.
    // After this it can no longer hold the folder.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(got, 1) << "the child failed before its first save, status " << status;
    // A child that ended by itself with one of its exit codes would prove nothing about being
    // killed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child must be killed while writing, status " << status;

    EXPECT_EQ(IntegrityCheck(temp / Preferences::kFileName), "ok");
    DataFolder folder = DataFolder::Open(temp.Path());  // the dead child's lock is gone
    Preferences prefs(folder);
    for (int i = 0; i < kFirstBatch; ++i) {
      ASSERT_EQ(prefs.GetString("first" + std::to_string(i)), "value " + std::to_string(i)) << i;
      ASSERT_EQ(prefs.GetInt("firstN" + std::to_string(i), -1), i * 7) << i;
    }
    // Every saved group is whole and nothing of the next one is there; the change made after
    // the last completed Save is lost, the one before it is kept.
    const int lastGroup = prefs.GetInt("lastGroup", -1);
    // With group 0 as the last one, its tail was set but never saved, so the key is absent, just
    // as when no group was saved at all.
    if (lastGroup >= 1) {
      EXPECT_EQ(prefs.GetString("tail"), "after group " + std::to_string(lastGroup - 1));
    } else {
      EXPECT_FALSE(prefs.HasKey("tail"));
    }
    // Goes one group past the last saved one to show that none of its keys got in. When lastGroup
    // is -1 only group 0 is looked at, and it must be absent.
    for (int group = 0; group <= lastGroup + 1; ++group) {
      for (int k = 0; k < kKeysPerGroup; ++k) {
        ASSERT_EQ(prefs.HasKey(GroupKey(group, k)), group <= lastGroup) << GroupKey(group, k);
      }
    }
  }
}

}  // namespace
}  // namespace qm
