#pragma once
// The mission and challenge records as the score server sends them, and the reward rules they
// pay by. Pure functions: the dialogs check a reply with them before it can become the player's
// record, and the run counters are loaded from a checked record only.
//
//   mission    id;id;item;count;rewardKind;rewardAmount    e.g. "M03;1;2;5;0;150"
//   challenge  id;id;WORD;rewardKind;min,max               e.g. "C01;1;RUN;0;200,600"
//
// The two identifiers are not read, but they are part of the text that is stored and compared
// with the record completed today. Numbers are plain decimal digits (at most nine, so they fit an
// int). A mission needs at least one item of a kind the game has a model for; a word is 1 to
// kMaxWordLetters capital letters A-Z (the letters the track has models for); a reward range
// needs min < max, since the amount is drawn from min (included) to max (excluded). Reward kinds
// other than the five known ones are accepted and pay nothing, as the reward table says.
#include <optional>
#include <string>
#include <string_view>

namespace qm {

enum class RewardKind { coins = 0, keys = 1, hoverboards = 2, headStarts = 3, scoreBoosters = 4 };
inline constexpr int kRewardKinds = 5;

inline constexpr int kMissionFields = 6;
inline constexpr int kChallengeFields = 5;
inline constexpr int kMaxWordLetters = 12;

struct MissionRecord {
  int item = 0;   // index into Modules::listMissions
  int count = 0;  // items to pick up in one run
  int rewardKind = 0;
  int rewardAmount = 0;
};

struct ChallengeRecord {
  std::string word;
  int rewardKind = 0;
  int rewardMin = 0;  // included
  int rewardMax = 0;  // excluded
};

// A record, or why the text is not one.
template <class Record>
struct Checked {
  std::optional<Record> record;
  std::string error;
  explicit operator bool() const { return record.has_value(); }
};

// `itemKinds` is the number of mission item kinds the game knows (Modules::listMissions).
Checked<MissionRecord> ParseMissionRecord(std::string_view text, int itemKinds);
Checked<ChallengeRecord> ParseChallengeRecord(std::string_view text);

// The coins a coin reward of `amount` pays: below 100 it is 100, then it is rounded to the
// nearest hundred with halves going to the even hundred (150 -> 200, 250 -> 200).
int CoinRewardOf(int amount);

// "coins", "keys", ... for logs; "unknown" for any other kind.
std::string_view RewardKindName(int kind);

}  // namespace qm
