#pragma once
// The mystery box's five prize kinds in the order of the page's prize list (the reward kinds:
// coins, keys, hoverboards, head starts, score boosters), each with its chance out of 100 and the
// counter it pays into. The roll of 0..99 walks the chances in order: 0-39 coins, 40-59 keys,
// 60-74 hoverboards, 75-89 head starts, 90-99 score boosters.
#include <array>
#include <string_view>

namespace qm::box {

struct PrizeKind {
  std::string_view name;  // in events
  int chance;             // out of 100
  bool countsItems;       // the title reads "3x NAME" rather than "300 NAME"
  int* counter;
  int cap;  // the counter never passes it
  void (*save)();
};

inline constexpr int kPrizeCount = 5;
const std::array<PrizeKind, kPrizeCount>& Prizes();

// The prize index of a roll of 0..99.
int PrizeIndexOfRoll(int roll);
// Coins come in hundreds: at least 100, halves to the even hundred (250 -> 200, 350 -> 400).
int RoundCoinPrize(int amount);
// Adds the prize to its counter (coins rounded first, capped counters cut to their cap), saves it
// and returns the amount as it is shown.
int PayPrize(int index, int amount);

}  // namespace qm::box
