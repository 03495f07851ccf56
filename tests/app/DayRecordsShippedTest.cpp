// The records of the day the game ships (assets/server/): a month of them without a repeat, every
// one a record the game itself accepts, and every kind of progress and reward in use.
#include <gtest/gtest.h>

#include <set>

#include "content/Assets.h"
#include "content/icons/DotLetters.h"
#include "content/models/track/PickupModels.h"
#include "game/missions/MissionRecords.h"
#include "server/DayRecords.h"

namespace qm {
namespace {

constexpr size_t kLongestMonth = 31;

std::vector<std::string> Shipped(server::RecordKind kind, const char* file) {
  return server::LoadRecords(kind, content::AssetsDir() / "server" / file);
}

// The part of a record a player sees (everything after the two server identifiers).
std::string Shown(const std::string& record) {
  const size_t first = record.find(';');
  return record.substr(record.find(';', first + 1) + 1);
}

TEST(DayRecordsShipped, AMonthOfMissionsWithoutRepeatsUsingEveryItemAndRewardKind) {
  const std::vector<std::string> missions = Shipped(server::RecordKind::Mission, "missions.txt");
  ASSERT_GE(missions.size(), kLongestMonth);
  std::set<std::string> seen;
  std::set<int> items, rewards;
  std::vector<int> itemOfDay;
  for (const std::string& record : missions) {
    const Checked<MissionRecord> checked = ParseMissionRecord(record, content::models::kMissionItemCount);
    ASSERT_TRUE(checked) << record << ": " << checked.error;
    EXPECT_TRUE(seen.insert(Shown(record)).second) << "repeated: " << record;
    items.insert(checked.record->item);
    rewards.insert(checked.record->rewardKind);
    itemOfDay.push_back(checked.record->item);
    EXPECT_LE(checked.record->count, 20) << record << ": more items than a run offers";
  }
  EXPECT_EQ(items.size(), static_cast<size_t>(content::models::kMissionItemCount));
  EXPECT_EQ(rewards.size(), static_cast<size_t>(kRewardKinds));
  // Day after day (and across the end of the list) the item to collect changes.
  for (size_t day = 0; day < itemOfDay.size(); ++day)
    EXPECT_NE(itemOfDay[day], itemOfDay[(day + 1) % itemOfDay.size()]) << "day " << day;
}

TEST(DayRecordsShipped, AMonthOfChallengeWordsWithoutRepeatsUsingEveryRewardKind) {
  const std::vector<std::string> challenges = Shipped(server::RecordKind::Challenge, "challenges.txt");
  ASSERT_GE(challenges.size(), kLongestMonth);
  std::set<std::string> words;
  std::set<int> rewards;
  for (const std::string& record : challenges) {
    const Checked<ChallengeRecord> checked = ParseChallengeRecord(record);
    ASSERT_TRUE(checked) << record << ": " << checked.error;
    EXPECT_TRUE(words.insert(checked.record->word).second) << "repeated: " << record;
    rewards.insert(checked.record->rewardKind);
    for (char letter : checked.record->word) EXPECT_FALSE(content::DotLetterRows(letter)[0].empty()) << record;
  }
  EXPECT_EQ(rewards.size(), static_cast<size_t>(kRewardKinds));
}

}  // namespace
}  // namespace qm
