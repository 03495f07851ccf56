// Mission and challenge replies of the score server: the record checks over any bytes. Besides not
// crashing, a refusal says why and an accepted record holds what the game relies on.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/missions/MissionRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qm::Checked<qm::MissionRecord> mission = qm::ParseMissionRecord(text, 5);
  if (mission.record.has_value() == !mission.error.empty()) std::abort();
  if (mission && (mission.record->item >= 5 || mission.record->count < 1 || mission.record->rewardAmount < 0))
    std::abort();
  if (mission && qm::CoinRewardOf(mission.record->rewardAmount) < 100) std::abort();
  const qm::Checked<qm::ChallengeRecord> challenge = qm::ParseChallengeRecord(text);
  if (challenge.record.has_value() == !challenge.error.empty()) std::abort();
  if (challenge) {
    const qm::ChallengeRecord& r = *challenge.record;
    if (r.word.empty() || r.word.size() > static_cast<size_t>(qm::kMaxWordLetters) || r.rewardMin >= r.rewardMax)
      std::abort();
    for (char c : r.word)
      if (c < 'A' || c > 'Z') std::abort();
  }
  return 0;
}
