/*
 * Checks how profile values are scrambled, stored and read back. The plain tests call the alphabet
 * lookup, the key stretching and the scramble pair directly; the fixture tests go through a
 * preference store that is written to disk. There each value is kept in plain beside a scrambled
 * copy whose name has "mh" added, and a read returns the value only if the copy unscrambles to
 * exactly the same text. Writer and reader share the static khoaBiMat, so tests with a fixed key
 * set it again after a restart before they read.
 */
#include "game/core/SaveLoadData.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "ProfileFixture.h"

namespace qm {
namespace {

using test::ProfileFixture;

TEST(SaveLoadDataAlphabet, HoldsEveryDigitLetterAndMarkOnce) {
  const std::string expected = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ,-./;";
  // A multiset ignores the order but counts repeats, so a doubled character fails as surely as a
  // lost one. The order itself is held by the known outputs further down.
  std::multiset<char> have(SaveLoadData::banKyTu.begin(), SaveLoadData::banKyTu.end());
  EXPECT_EQ(have, std::multiset<char>(expected.begin(), expected.end()));
  for (size_t i = 0; i < SaveLoadData::banKyTu.size(); ++i)
    EXPECT_EQ(SaveLoadData::AlphabetIndex(SaveLoadData::banKyTu[i]), static_cast<int>(i));
  // The accented letter is two bytes in UTF-8. The loop looks up each byte on its own, and both
  // must be unknown.
  for (char c : std::string(" :_é\"\t")) EXPECT_EQ(SaveLoadData::AlphabetIndex(c), -1) << c;
}

// The key is repeated and then cut. For length 12 the five-character key gives two whole copies
// plus its first two characters; for length 3 it is only cut.
TEST(SaveLoadDataScramble, KeyIsStretchedToTheTextLength) {
  struct Case {
    const char* key;
    size_t length;
    const char* stretched;
  } cases[] = {
      {"abcde", 3, "abc"},  {"abcde", 5, "abcde"}, {"abcde", 12, "abcdeabcdeab"},
      {"ab", 7, "abababa"}, {"abcde", 0, ""},      {"", 4, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveLoadData::StretchKey(c.key, c.length), c.stretched) << c.key << " " << c.length;
}

// The result has one shift per text character. The five-character key here has two characters that
// are not in the alphabet; they take no slot, so the three known ones move up to the front and the
// last two slots stay 0.
TEST(SaveLoadDataScramble, KeyCharactersOutsideTheAlphabetAreSkippedAndLeaveTrailingZeros) {
  const int a = SaveLoadData::AlphabetIndex('a');
  const int b = SaveLoadData::AlphabetIndex('b');
  const int c = SaveLoadData::AlphabetIndex('c');
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("xxxxx", "a_b c"), (std::vector<int>{a, b, c, 0, 0}));
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("xxxxxxx", "abc"), (std::vector<int>{a, b, c, a, b, c, a}));
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("", "abc"), std::vector<int>{});
}

// Pinned outputs: the alphabet order and the algorithm are part of every stored profile, so any
// change to either must fail here before it makes existing profiles unreadable.
TEST(SaveLoadDataScramble, KnownOutputsStayTheSame) {
  struct Case {
    const char* text;
    const char* key;
    const char* scrambled;
  } cases[] = {
      {"250", "3f9a1", "oys"},
      {"001;002;007", "Qm7rSh", "2Ru.nu/u-11"},
      {"-1500", "ab_cd", "l3G50"},
      {"1;1;2000", "3f9a1", ",FnivCIs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveLoadData::MaHoaVigenere(c.text, c.key), c.scrambled) << c.text;
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere(c.scrambled, c.key), c.text) << c.text;
  }
}

TEST(SaveLoadDataScramble, RoundTripsEveryAlphabetCharacterAtEveryPosition) {
  const std::string alphabet(SaveLoadData::kAlphabet);
  // Every character meets every key shift: the alphabet, reversed, and rotated under keys shorter
  // than, as long as and longer than the text, and keys with characters outside the alphabet.
  std::vector<std::string> texts = {alphabet, std::string(alphabet.rbegin(), alphabet.rend())};
  // Rotating in steps of 7 puts each character under different key positions without trying every
  // possible rotation.
  for (size_t r = 1; r < alphabet.size(); r += 7) texts.push_back(alphabet.substr(r) + alphabet.substr(0, r));
  const std::vector<std::string> keys = {"3f9a1", "Qm7rSh", "-", ";;;;;", "a b:c", alphabet + alphabet + "xyz"};
  for (const std::string& key : keys) {
    for (const std::string& text : texts) {
      const std::string scrambled = SaveLoadData::MaHoaVigenere(text, key);
      // The lengths match only because these texts consist of alphabet characters; anything else
      // would be dropped and shorten the result.
      ASSERT_EQ(scrambled.size(), text.size());
      EXPECT_EQ(SaveLoadData::GiaiMaVigenere(scrambled, key), text) << "key " << key;
    }
    // A key of only alphabet characters shifts every position, so at least one changes.
    if (key != "a b:c") {
      EXPECT_NE(SaveLoadData::MaHoaVigenere(alphabet, key), alphabet) << key;
    }
  }
}

// Dropping works byte by byte: the accented word has six bytes, loses the two of its accented
// letter and keeps four.
TEST(SaveLoadDataScramble, CharactersOutsideTheAlphabetAreDropped) {
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("a b", "3f9a1").size(), 2u);
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("héllo", "3f9a1").size(), 4u);
  EXPECT_EQ(SaveLoadData::MaHoaVigenere(" :_", "3f9a1"), "");
}

class SaveLoadDataStore : public ProfileFixture {
 protected:
  // A fixed key makes the shadow copies predictable, so the tests can compare them with the
  // outputs pinned above.
  void SetUp() override { SaveLoadData::khoaBiMat = "3f9a1"; }
};

TEST_F(SaveLoadDataStore, ValueWithItsShadowSurvivesARestart) {
  SaveLoadData::SaveData("SaveCoin", "250");
  EXPECT_EQ(prefs().GetString("SaveCoin"), "250");
  EXPECT_EQ(prefs().GetString("SaveCoinmh"), "oys");
  Restart();
  SaveLoadData::khoaBiMat = "3f9a1";
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin"), "250");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", false), "250");
}

TEST_F(SaveLoadDataStore, MissingEditedOrForeignValuesReadAsEmpty) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // store as their argument.
    void (*tamper)(Preferences&);
  } cases[] = {
      {"shadow removed", [](Preferences& p) { p.DeleteKey("SaveCoinmh"); }},
      {"plain edited", [](Preferences& p) { p.SetString("SaveCoin", "9999"); }},
      {"shadow edited", [](Preferences& p) { p.SetString("SaveCoinmh", "oyt"); }},
      {"plain removed", [](Preferences& p) { p.DeleteKey("SaveCoin"); }},
      {"stored as an integer", [](Preferences& p) { p.SetInt("SaveCoin", 250); }},
  };
  for (const Case& c : cases) {
    // Saving again repairs what the previous case damaged, so each one starts from a matching
    // pair.
    SaveLoadData::SaveData("SaveCoin", "250");
    c.tamper(prefs());
    // The tampering goes straight to the store and bypasses the flush that SaveData does, so it
    // has to be saved here to outlive the restart.
    ASSERT_TRUE(prefs().Save());
    Restart();
    SaveLoadData::khoaBiMat = "3f9a1";
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin"), "") << c.name;
  }
  EXPECT_EQ(SaveLoadData::LoadData("NeverWritten"), "");
}

TEST_F(SaveLoadDataStore, AnotherKeyCannotReadTheValue) {
  SaveLoadData::SaveData("SaveKey", "12");
  SaveLoadData::khoaBiMat = "4f9a1";
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey"), "");
  // A two-character value is scrambled with the first two key characters only.
  SaveLoadData::khoaBiMat = "3f000";
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey"), "12");
  // The failed read above left the stored pair alone: with the first key back, the value is
  // readable again.
  SaveLoadData::khoaBiMat = "3f9a1";
  EXPECT_EQ(SaveLoadData::LoadData("SaveKey"), "12");
}

// The plain copy keeps the space but the scrambled one drops it. It unscrambles to A01B02, which
// is not equal to "A01 B02", so the read comes back empty. Lists therefore need a separator from
// the alphabet, such as the semicolon.
TEST_F(SaveLoadDataStore, ValueWithASpaceNeverReadsBack) {
  SaveLoadData::SaveData("SaveCodeRunTerrain", "A01 B02");
  EXPECT_EQ(prefs().GetString("SaveCodeRunTerrain"), "A01 B02");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCodeRunTerrain"), "");
  SaveLoadData::SaveData("SaveCodeRunTerrain", "A01;B02");
  EXPECT_EQ(SaveLoadData::LoadData("SaveCodeRunTerrain"), "A01;B02");
}

TEST_F(SaveLoadDataStore, DeleteVarRemovesBothCopiesDurably) {
  SaveLoadData::SaveData("SaveIndexRunTerrain", "7");
  SaveLoadData::DeleteVar("SaveIndexRunTerrain");
  Restart();
  // The store is asked directly because LoadData would already return an empty string if only one
  // of the two copies were gone.
  EXPECT_FALSE(prefs().HasKey("SaveIndexRunTerrain"));
  EXPECT_FALSE(prefs().HasKey("SaveIndexRunTerrainmh"));
}

TEST_F(SaveLoadDataStore, EveryWriteIsOnDiskBeforeItReturns) {
  // The child writes and dies at once without closing the store, as in a crash: only what each
  // write flushed by itself can be on disk.
  Close();
  // The store is closed before the fork, so the child opens it for itself and the parent holds no
  // open copy while the child writes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Open();
    SaveLoadData::khoaBiMat = "3f9a1";
    SaveLoadData::SaveData("SaveCoin", "250");
    SaveLoadData::SaveInt("SaveTotalUseGame", 4);
    // Unlike exit, _exit runs no static destructors or atexit handlers, so nothing gets a late
    // chance to flush.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Shows that the child reached its end; had it died earlier, the values read below would prove
  // nothing.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Open();
  SaveLoadData::khoaBiMat = "3f9a1";
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin"), "250");
  EXPECT_EQ(SaveLoadData::LoadInt("SaveTotalUseGame", 0), 4);
}

TEST_F(SaveLoadDataStore, BatchedWritesFlushOnceAtTheEnd) {
  {
    // The batch holds back the flush that normally follows each write. Its destructor at the
    // closing brace writes both values together.
    SaveLoadData::Batch batch;
    SaveLoadData::SaveData("SaveSetVolumeBG", "0");
    SaveLoadData::SaveData("SaveSetVolumeAT", "0");
    EXPECT_TRUE(prefs().HasUnsavedChanges());
  }
  EXPECT_FALSE(prefs().HasUnsavedChanges());
}

TEST_F(SaveLoadDataStore, TheInitialKeyIsASetting) {
  SaveLoadData::khoaBiMat.clear();
  EXPECT_EQ(SaveLoadData::CurrentKey(), "Qm7rSh");
  // The settings text takes effect at the next restart, so the new key appears only after that
  // call.
  settingsText = "khoaBiMat = \"Zz9-.;\"\n";
  Restart();
  EXPECT_EQ(SaveLoadData::CurrentKey(), "Zz9-.;");
  SaveLoadData::SaveData("SaveKey", "3");
  EXPECT_EQ(prefs().GetString("SaveKeymh"), SaveLoadData::MaHoaVigenere("3", "Zz9-.;"));
}

}  // namespace
}  // namespace qm
