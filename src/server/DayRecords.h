#pragma once
// The missions and challenges of the day, from two designer-edited text files (assets/server/):
// one record per line in the game's record format, "#" starts a comment line, blank lines are
// skipped. Every record is checked when the files are read; a bad one is an error naming the
// file and line. The record of a day is chosen from the date alone, so every player and every
// server process offers the same one that day.
//
//   missions.txt    id;id;item;count;rewardKind;rewardAmount     e.g. M01;1;2;5;0;150
//   challenges.txt  id;id;WORD;rewardKind;min,max               e.g. C01;1;RUN;1;2,5
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qm::server {

class DayRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class RecordKind { Mission, Challenge };

// Checks one record line; empty when fine, otherwise what is wrong.
std::string CheckRecord(RecordKind kind, std::string_view record);

// The records of one file, in file order. `sourceName` names the file in errors.
std::vector<std::string> ParseRecords(RecordKind kind, std::string_view text, const std::string& sourceName);
std::vector<std::string> LoadRecords(RecordKind kind, const std::filesystem::path& file);

// Days since 1970-01-01 of a civil date.
int64_t DayNumber(int year, unsigned month, unsigned day);
// Today's day number in the server's local time zone.
int64_t LocalDayNumber();

class DayRecords {
 public:
  DayRecords(std::vector<std::string> missions, std::vector<std::string> challenges);
  static DayRecords Load(const std::filesystem::path& missionsFile, const std::filesystem::path& challengesFile);

  const std::string& MissionOf(int64_t day) const { return Pick(missions_, day); }
  const std::string& ChallengeOf(int64_t day) const { return Pick(challenges_, day); }

 private:
  static const std::string& Pick(const std::vector<std::string>& records, int64_t day);

  std::vector<std::string> missions_;
  std::vector<std::string> challenges_;
};

}  // namespace qm::server
