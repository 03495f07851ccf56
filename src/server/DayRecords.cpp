/*
 * Reads the daily mission and challenge files, checks each record and picks the one for a given
 * day. LoadRecords reads a file and hands its text to ParseRecords, which runs CheckRecord on each
 * line that is neither blank nor a comment and throws a DayRecordError at the first bad one. The
 * checkers report through a string that is empty when the field is fine, so callers stop at the
 * first non-empty answer. DayRecords then holds both lists, neither of them empty, and maps a day
 * number to an index.
 */
#include "server/DayRecords.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/TextFields.h"
#include "server/Protocol.h"

namespace qm::server {

namespace {

// The index in the message counts from 0, as in the other field checks.
std::string CheckIdentifier(std::string_view field, int index) {
  if (field.empty() || field.size() > 32) return "field " + std::to_string(index) + " must be 1-32 characters";
  for (char c : field) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    if (!ok) return "field " + std::to_string(index) + " may hold only letters, digits, '_' and '-'";
  }
  return {};
}

// Both bounds are allowed values, as the message tells the designer.
std::string CheckNumber(std::string_view field, int index, const char* what, int64_t min, int64_t max) {
  int64_t value = 0;
  if (ParseBoundedInteger(field, min, max, value)) return {};
  return "field " + std::to_string(index) + " (" + what + ") must be an integer from " + std::to_string(min) + " to " +
         std::to_string(max);
}

constexpr int64_t kMaxRewardKind = 4;  // coins, keys, hoverboards, head starts, score boosters

std::string CheckMission(const std::vector<std::string_view>& f) {
  // The count is checked first because the code below indexes f[0] to f[5] directly.
  if (f.size() != 6) return "a mission has 6 fields separated by ';', this line has " + std::to_string(f.size());
  for (int i = 0; i < 2; ++i) {
    if (std::string e = CheckIdentifier(f[i], i); !e.empty()) return e;
  }
  if (std::string e = CheckNumber(f[2], 2, "mission item", 0, 99); !e.empty()) return e;
  if (std::string e = CheckNumber(f[3], 3, "items to collect", 1, 9999); !e.empty()) return e;
  if (std::string e = CheckNumber(f[4], 4, "reward kind", 0, kMaxRewardKind); !e.empty()) return e;
  return CheckNumber(f[5], 5, "reward amount", 1, 1'000'000);
}

std::string CheckChallenge(const std::vector<std::string_view>& f) {
  if (f.size() != 5) return "a challenge has 5 fields separated by ';', this line has " + std::to_string(f.size());
  for (int i = 0; i < 2; ++i) {
    if (std::string e = CheckIdentifier(f[i], i); !e.empty()) return e;
  }
  if (f[2].empty() || f[2].size() > 12) return "field 2 (the word) must be 1-12 letters";
  for (char c : f[2]) {
    if (c < 'A' || c > 'Z') return "field 2 (the word) may hold only capital letters A-Z";
  }
  if (std::string e = CheckNumber(f[3], 3, "reward kind", 0, kMaxRewardKind); !e.empty()) return e;
  const std::vector<std::string_view> range = SplitFields(f[4], ',');
  int64_t min = 0;
  int64_t max = 0;
  // The upper limits differ by one because max itself is not paid: 1000000 can still be the
  // largest reward when max is 1000001.
  if (range.size() != 2 || !ParseBoundedInteger(range[0], 0, 1'000'000, min) ||
      !ParseBoundedInteger(range[1], 1, 1'000'001, max)) {
    return "field 4 (reward range) must be two integers 'min,max'";
  }
  // For "2,5" the rewards run from 2 to 4; "5,5" would leave nothing to pay and is refused.
  if (min >= max) return "field 4 (reward range): min must be below max (max is never paid)";
  return {};
}

}  // namespace

std::string CheckRecord(RecordKind kind, std::string_view record) {
  const std::vector<std::string_view> fields = SplitFields(record, ';');
  return kind == RecordKind::Mission ? CheckMission(fields) : CheckChallenge(fields);
}

// Throws on the first bad line, so a returned list holds only checked records and at least one of
// them.
std::vector<std::string> ParseRecords(RecordKind kind, std::string_view text, const std::string& sourceName) {
  std::vector<std::string> records;
  std::vector<std::pair<std::string, int>> identifiers;
  int lineNumber = 0;
  for (std::string_view line : SplitFields(text, '\n')) {
    // Counted before any line is skipped, so the number in an error matches the line in an editor.
    ++lineNumber;
    // Files with Windows line ends leave a '\r' here, which would otherwise end up in the last
    // field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
    // Searches the whole line, so indentation and trailing blanks are refused as well; only blank
    // lines and comments may contain them.
    if (line.find_first_of(" \t") != std::string_view::npos) throw DayRecordError(where + "a record holds no spaces");
    if (std::string e = CheckRecord(kind, line); !e.empty()) throw DayRecordError(where + e);
    const std::vector<std::string_view> fields = SplitFields(line, ';');
    // The pair has to be unique, not each part: M01;1 and M01;2 may stand together. Identifiers
    // cannot contain ';', so two different pairs never join to the same text.
    std::string id = std::string(fields[0]) + ";" + std::string(fields[1]);
    for (const auto& [other, otherLine] : identifiers) {
      if (other == id) {
        throw DayRecordError(where + "identifiers '" + id + "' already used on line " + std::to_string(otherLine));
      }
    }
    // Moves id away, so it has to follow the duplicate search. The record is copied to a string
    // because line is only a view into text.
    identifiers.emplace_back(std::move(id), lineNumber);
    records.emplace_back(line);
  }
  if (records.empty()) throw DayRecordError(sourceName + ": no records");
  return records;
}

std::vector<std::string> LoadRecords(RecordKind kind, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DayRecordError(file.string() + ": cannot read the file");
  std::stringstream text;
  // An empty file yields empty text, which ParseRecords rejects for having no records.
  text << in.rdbuf();
  return ParseRecords(kind, text.str(), file.string());
}

int64_t DayNumber(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  // 1970-01-01 gives 0 and 1970-02-01 gives 31; earlier dates are negative.
  return sys_days(year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)))
      .time_since_epoch()
      .count();
}

int64_t LocalDayNumber() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, hence the two corrections.
  return DayNumber(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
}

DayRecords::DayRecords(std::vector<std::string> missions, std::vector<std::string> challenges)
    : missions_(std::move(missions)), challenges_(std::move(challenges)) {
  // Pick divides by the number of records, so neither list may be empty.
  if (missions_.empty() || challenges_.empty()) throw DayRecordError("day records: no missions or no challenges");
}

DayRecords DayRecords::Load(const std::filesystem::path& missionsFile, const std::filesystem::path& challengesFile) {
  return DayRecords(LoadRecords(RecordKind::Mission, missionsFile), LoadRecords(RecordKind::Challenge, challengesFile));
}

const std::string& DayRecords::Pick(const std::vector<std::string>& records, int64_t day) {
  const int64_t count = static_cast<int64_t>(records.size());
  // The % operator keeps the sign of the day, so count is added before the second one. With 3
  // records day 7 picks index 1, and day -1 gives -1, then 2. Consecutive days walk through the
  // file in order and wrap around; adding or removing a record shifts which day gets which.
  return records[static_cast<size_t>(((day % count) + count) % count)];
}

}  // namespace qm::server
