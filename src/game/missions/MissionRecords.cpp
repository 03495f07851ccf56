/*
 * Turns semicolon-separated text into checked mission and challenge records and works out coin
 * rewards. Both parsers split the text, require the exact field count, then test the fields and
 * stop at the first failure. A result holds either a record or an error text, never both, because
 * the record is stored only after the last test has passed.
 */
#include "game/missions/MissionRecords.h"

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TextFields.h"

namespace qm {

namespace {

// Nine digits reach at most 999999999, below the 32-bit int limit of 2147483647, so the running
// value in PlainNumber cannot overflow.
constexpr size_t kMaxDigits = 9;

// Signs, spaces and an empty field are refused, so a result is never negative. Leading zeros pass:
// "007" gives 7.
std::optional<int> PlainNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string FieldCountError(size_t found, int wanted) {
  return std::to_string(found) + " fields where a record has " + std::to_string(wanted);
}

// Reads numbered fields into `out`; the first that is no plain number names itself in `error`.
bool ReadNumber(std::string_view field, const char* what, int& out, std::string& error) {
  const std::optional<int> value = PlainNumber(field);
  if (!value) {
    error = std::string(what) + " \"" + std::string(field) + "\" is not a number of at most 9 digits";
    return false;
  }
  out = *value;
  return true;
}

}  // namespace

Checked<MissionRecord> ParseMissionRecord(std::string_view text, int itemKinds) {
  Checked<MissionRecord> result;
  const std::vector<std::string_view> fields = SplitFields(text, ';');
  if (fields.size() != static_cast<size_t>(kMissionFields)) {
    result.error = FieldCountError(fields.size(), kMissionFields);
    return result;
  }
  MissionRecord r;
  // The chain stops at the first bad field, so the error names that one and is not overwritten by
  // a later field.
  if (!ReadNumber(fields[2], "item", r.item, result.error) || !ReadNumber(fields[3], "count", r.count, result.error) ||
      !ReadNumber(fields[4], "reward kind", r.rewardKind, result.error) ||
      !ReadNumber(fields[5], "reward amount", r.rewardAmount, result.error))
    return result;
  // A parsed item is never negative, so only the upper bound needs a test: with 5 kinds, 4 passes
  // and 5 fails. ResetMissions passes INT_MAX, which no nine-digit number reaches.
  if (r.item >= itemKinds) {
    result.error = "item " + std::to_string(r.item) + " is not one of the " + std::to_string(itemKinds) + " item kinds";
    return result;
  }
  // With negatives already refused, a count below 1 can only be the 0 that the message reports.
  if (r.count < 1) {
    result.error = "count 0: a mission needs at least one item";
    return result;
  }
  result.record = r;
  return result;
}

Checked<ChallengeRecord> ParseChallengeRecord(std::string_view text) {
  Checked<ChallengeRecord> result;
  const std::vector<std::string_view> fields = SplitFields(text, ';');
  if (fields.size() != static_cast<size_t>(kChallengeFields)) {
    result.error = FieldCountError(fields.size(), kChallengeFields);
    return result;
  }
  ChallengeRecord r;
  const std::string_view word = fields[2];
  if (word.empty() || word.size() > static_cast<size_t>(kMaxWordLetters)) {
    result.error =
        "the word has " + std::to_string(word.size()) + " letters, not 1 to " + std::to_string(kMaxWordLetters);
    return result;
  }
  for (char c : word) {
    if (c < 'A' || c > 'Z') {
      result.error = "the word \"" + std::string(word) + "\" has a character other than A-Z";
      return result;
    }
  }
  r.word = std::string(word);
  if (!ReadNumber(fields[3], "reward kind", r.rewardKind, result.error)) return result;
  const std::vector<std::string_view> range = SplitFields(fields[4], ',');
  if (range.size() != 2) {
    result.error = "reward range \"" + std::string(fields[4]) + "\" is not min,max";
    return result;
  }
  if (!ReadNumber(range[0], "reward min", r.rewardMin, result.error) ||
      !ReadNumber(range[1], "reward max", r.rewardMax, result.error))
    return result;
  // Equal bounds fail too: max is excluded, so 200,200 would leave no amount to draw.
  if (r.rewardMin >= r.rewardMax) {
    result.error = "reward range " + std::to_string(r.rewardMin) + "," + std::to_string(r.rewardMax) +
                   " is empty: min must be below max";
    return result;
  }
  result.record = r;
  return result;
}

int CoinRewardOf(int amount) {
  if (amount < 100) return 100;
  // Dividing by 100.0 keeps the fraction the rounding needs: 180 gives 1.8, then 2, then 200,
  // where integer division would give 100.
  return RoundToEven(static_cast<double>(amount) / 100.0) * 100;
}

// Takes a plain int because a record may hold a kind outside RewardKind.
std::string_view RewardKindName(int kind) {
  switch (kind) {
    case 0:
      return "coins";
    case 1:
      return "keys";
    case 2:
      return "hoverboards";
    case 3:
      return "headStarts";
    case 4:
      return "scoreBoosters";
    default:
      return "unknown";
  }
}

}  // namespace qm
