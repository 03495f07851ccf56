/*
 * Stores profile values in the platform's preferences and checks them against a second, scrambled
 * copy. SaveData sets both copies and then flushes; LoadData unscrambles the second and hands out
 * the first only if they match. Scrambling and unscrambling are one shift over the alphabet, run
 * with opposite signs. Each write here ends in Flush: an open Batch holds it back, and its result
 * drives the failure state that the in-game notice reads.
 */
#include "game/core/SaveLoadData.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace qm {

namespace {

// Reverse lookup of the alphabet, built at compile time; -1 marks every byte outside it.
constexpr std::array<int8_t, 256> MakeIndexTable() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (size_t i = 0; i < SaveLoadData::kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(SaveLoadData::kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kIndex = MakeIndexTable();

constexpr std::array<char, SaveLoadData::kAlphabetSize> MakeAlphabet() {
  std::array<char, SaveLoadData::kAlphabetSize> a{};
  for (size_t i = 0; i < a.size(); ++i) a[i] = SaveLoadData::kAlphabet[i];
  return a;
}

// Each character once: a repeated one would make two indices scramble alike.
constexpr bool AlphabetIsUnique() {
  // A repeated character would leave only its last index in the table, so its first place fails
  // this comparison.
  for (size_t i = 0; i < SaveLoadData::kAlphabet.size(); ++i)
    if (kIndex[static_cast<unsigned char>(SaveLoadData::kAlphabet[i])] != static_cast<int>(i)) return false;
  return true;
}
static_assert(AlphabetIsUnique(), "the scrambling alphabet holds a character twice");

std::string ShadowKey(std::string_view varName) {
  std::string k(varName);
  k += SaveLoadData::kShadowSuffix;
  return k;
}

// Keys changed since the last durable write, listed by the event of that write (log runs only).
std::vector<std::string>& UnwrittenKeys() {
  static std::vector<std::string> keys;
  return keys;
}

void ReportSave(std::string_view key) {
  if (!EventLog::enabled()) return;
  EventLog::Emit("save", {{"key", key}});
  UnwrittenKeys().emplace_back(key);
}

void ReportWritten() {
  if (!EventLog::enabled() || UnwrittenKeys().empty()) return;
  Json keys = Json::MakeArray();
  for (const std::string& key : UnwrittenKeys()) keys.Push(key);
  EventLog::Emit("profile_written", {{"keys", std::move(keys)}});
  UnwrittenKeys().clear();
}

// Shifts each alphabet character of the text by its key position (sign +1 or -1).
std::string Shift(std::string_view text, std::string_view khoa, int sign) {
  const std::vector<int> positions = SaveLoadData::ViTriPhanTuKhoa(text, khoa);
  std::string out;
  out.reserve(text.size());
  constexpr int n = SaveLoadData::kAlphabetSize;
  for (size_t i = 0; i < text.size(); ++i) {
    const int j = SaveLoadData::AlphabetIndex(text[i]);
    // The index i still moves on, so a dropped character uses up its key position.
    if (j < 0) continue;
    // With key vA, the text AJ (indices 2, 3) moves by 1 and 2 to JX (3, 5). The remainder of a
    // negative number is negative in C++, so going back from j (0) by 1 gives -1, which the next
    // line turns into 66.
    int shifted = (j + sign * positions[i]) % n;
    if (shifted < 0) shifted += n;
    out.push_back(SaveLoadData::kAlphabet[static_cast<size_t>(shifted)]);
  }
  return out;
}

}  // namespace

const std::array<char, SaveLoadData::kAlphabetSize> SaveLoadData::banKyTu = MakeAlphabet();

int SaveLoadData::AlphabetIndex(char c) { return kIndex[static_cast<unsigned char>(c)]; }

std::string SaveLoadData::StretchKey(std::string_view khoa, size_t length) {
  std::string out;
  // An empty key could never fill the loop below.
  if (khoa.empty()) return out;
  out.reserve(length);
  // Shorter text: the first characters of the key; longer: the whole key as often as it fits,
  // then its first (length mod key length) characters.
  while (out.size() < length) out.append(khoa.substr(0, length - out.size()));
  return out;
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
  std::vector<int> positions(chuoi.size(), 0);
  const std::string stretched = StretchKey(khoa, chuoi.size());
  size_t slot = 0;
  for (char c : stretched) {
    const int j = AlphabetIndex(c);
    // Key v#A for three characters gives 1, 2, 0: the # has no index and takes no slot.
    if (j >= 0) positions[slot++] = j;
  }
  return positions;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
  return Shift(banro, khoa, +1);
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
  return Shift(banma, khoa, -1);
}

Preferences& SaveLoadData::Store() { return Platform::Current().preferences(); }

const std::string& SaveLoadData::CurrentKey() {
  if (khoaBiMat.empty()) ResetKey();
  return khoaBiMat;
}

void SaveLoadData::ResetKey() {
  if (Platform* p = Platform::CurrentOrNull()) {
    khoaBiMat = p->settings().GetString(setting::kKhoaBiMat);
  } else {
    khoaBiMat = Settings().GetString(setting::kKhoaBiMat);
  }
}

// On failure the list of unwritten keys is kept, so the next profile_written event names those
// too. Failing twice, succeeding and failing again counts as two runs.
void SaveLoadData::Flush() {
  if (batchDepth_ > 0) return;
  Preferences& store = Store();
  if (store.Save()) {
    failing_ = false;
    ReportWritten();
    return;
  }
  if (!failing_) {
    failing_ = true;
    ++failureRuns_;
  }
  log::Error("the profile could not be written (will retry): " + store.LastError());
  if (EventLog::enabled()) EventLog::Emit("save_failed", {{"reason", store.LastError()}});
}

void SaveLoadData::ForgetFailures() {
  failing_ = false;
  failureRuns_ = 0;
  UnwrittenKeys().clear();
}

SaveLoadData::Batch::Batch() { ++batchDepth_; }

SaveLoadData::Batch::~Batch() {
  // Batches may nest; only the outermost one flushes.
  if (--batchDepth_ == 0) Flush();
}

// Both copies are set before the one flush, so they go out together. With MaHoa the data must hold
// alphabet characters only: others are dropped from the shadow, and LoadData would then see a
// mismatch and return empty.
void SaveLoadData::SaveData(std::string_view varName, std::string_view data, bool MaHoa) {
  Preferences& store = Store();
  store.SetString(varName, data);
  if (MaHoa) store.SetString(ShadowKey(varName), MaHoaVigenere(data, CurrentKey()));
  ReportSave(varName);
  Flush();
}

std::string SaveLoadData::LoadData(std::string_view varName, bool MaHoa) {
  const Preferences& store = Store();
  std::string plain = store.GetString(varName);
  if (!MaHoa) return plain;
  const std::string shadow = store.GetString(ShadowKey(varName));
  if (plain.empty() || shadow.empty()) return {};
  // Depends on the key in use when saving, so khoaBiMat must be the same again before a value is
  // loaded.
  if (GiaiMaVigenere(shadow, CurrentKey()) != plain) return {};
  return plain;
}

void SaveLoadData::DeleteVar(std::string_view varName) {
  Preferences& store = Store();
  store.DeleteKey(varName);
  // Removed along with the value, so no shadow is left to be compared with a later one.
  store.DeleteKey(ShadowKey(varName));
  if (EventLog::enabled()) {
    EventLog::Emit("delete", {{"key", varName}});
    UnwrittenKeys().emplace_back(varName);
  }
  Flush();
}

int SaveLoadData::LoadInt(std::string_view varName, int defaultValue) { return Store().GetInt(varName, defaultValue); }

void SaveLoadData::SaveInt(std::string_view varName, int value) {
  Store().SetInt(varName, value);
  ReportSave(varName);
  Flush();
}

}  // namespace qm
