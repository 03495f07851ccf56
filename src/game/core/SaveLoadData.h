#pragma once
// The profile store. Every value is written twice into the preference storage: as plain text under
// its key and, scrambled with a per-device key, under the key followed by "mh". A value counts on
// reading only when the two copies agree, so a value edited by hand (or copied from another
// device) reads as empty and the caller falls back to its default.
//
// Every write is flushed at once: the preference storage makes a flush durable when it returns, so
// a crash never loses a value the game has already reported as saved.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class Preferences;

class SaveLoadData {
 public:
  // Suffix of the scrambled shadow copy of a key.
  static constexpr std::string_view kShadowSuffix = "mh";

  // The scrambling alphabet: digits, Latin letters and the marks , - . / ; each once. The order is
  // part of every stored shadow copy and must never change once profiles exist.
  static constexpr std::string_view kAlphabet = "jvAJpXBM8EcwzPQdfnZHms3gq1tVi0Y4WhkLO7.DKU;25Ie,TRNClaGS6/F9yxurbo-";
  static constexpr int kAlphabetSize = 67;
  static_assert(kAlphabet.size() == kAlphabetSize);
  static const std::array<char, kAlphabetSize> banKyTu;

  // The scrambling key. Until the profile loader replaces it with the first five characters of the
  // device identifier it holds the configured initial key (setting "khoaBiMat").
  static inline std::string khoaBiMat;

  // Index of a character in the alphabet, or -1 when it is not one of its characters.
  static int AlphabetIndex(char c);
  // The key repeated (and cut) to the given length.
  static std::string StretchKey(std::string_view khoa, size_t length);
  // Alphabet index of each character of the stretched key, for a text of chuoi's length. Key
  // characters outside the alphabet are skipped, so the positions after them move up one slot and
  // the last slots stay 0.
  static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
  // Shifts every alphabet character forward by its key position; other characters are dropped.
  static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
  // The inverse walk over a scrambled text with its own key positions.
  static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);

  // Sets varName to data and, with MaHoa, varName + "mh" to the scrambled data; then flushes.
  static void SaveData(std::string_view varName, std::string_view data, bool MaHoa = true);
  // The plain value (empty when absent). With MaHoa, only when the shadow copy is present and
  // unscrambles to exactly the plain value; empty otherwise.
  static std::string LoadData(std::string_view varName, bool MaHoa = true);
  // Deletes varName and its shadow copy, then flushes.
  static void DeleteVar(std::string_view varName);

  // Plain integer values (launch counter, profile version, reward timestamps): no shadow copy.
  static int LoadInt(std::string_view varName, int defaultValue);
  static void SaveInt(std::string_view varName, int value);

  // The key the store scrambles with now (the initial key when none has been set yet).
  static const std::string& CurrentKey();
  // Puts the configured initial key back (start of a process, tests).
  static void ResetKey();

  // Groups several writes into one flush (one durable transaction): used where a set of keys
  // belongs together, such as all settings or the six parts of a timestamp.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // Writes pending changes to disk now (unless inside a Batch). A failed write is logged and kept
  // pending, so the next flush retries it; the file keeps everything saved before. With the event
  // log, a write lists its keys (`profile_written`) and a failure gives its reason (`save_failed`).
  static void Flush();

  // Runs of failed writes so far: a failure after a successful write (or as the first write of the
  // process) starts a new run. The in-game notice tells the player once per run.
  static int FailureRuns() { return failureRuns_; }
  // Whether the last flush failed.
  static bool Failing() { return failing_; }
  // Back to a process that has not failed yet (tests).
  static void ForgetFailures();

 private:
  static Preferences& Store();
  static inline int batchDepth_ = 0;
  static inline bool failing_ = false;
  static inline int failureRuns_ = 0;
};

}  // namespace qm
