/*
 * Turns a roll into a prize and a prize into a saved counter. The table ties each prize to its
 * chance, counter, cap and save function, so PayPrize needs a special case only for rounding
 * coins.
 */
#include "game/ui/MysteryBoxPrizes.h"

#include <algorithm>
#include <climits>

#include "engine/core/Math.h"
#include "game/core/Modules.h"

namespace qm::box {

// The chances add up to 100, and coins must stay first because PayPrize knows them by index 0.
const std::array<PrizeKind, kPrizeCount>& Prizes() {
  static const std::array<PrizeKind, kPrizeCount> prizes{{
      {"coins", 40, false, &Modules::totalCoin, INT_MAX, &Modules::SaveCoin},
      {"keys", 20, false, &Modules::totalKey, INT_MAX, &Modules::SaveKey},
      {"hoverboards", 15, true, &Modules::totalSkis, Modules::maxHoverboard, &Modules::SaveSkis},
      {"headStarts", 15, true, &Modules::totalHeadStart, Modules::maxHeadstart, &Modules::SaveHeadStart},
      {"scoreBoosters", 10, true, &Modules::totalScoreBooster, Modules::maxScorebooster, &Modules::SaveScoreBooster},
  }};
  return prizes;
}

// Compares the roll with the running sums 40, 60, 75, 90 and 100: 59 gives keys, 60 gives
// hoverboards. A roll of 100 or more falls to the last prize.
int PrizeIndexOfRoll(int roll) {
  int upTo = 0;
  for (int i = 0; i < kPrizeCount; ++i) {
    upTo += Prizes()[i].chance;
    if (roll < upTo) return i;
  }
  return kPrizeCount - 1;
}

// Gives whole hundreds and at least 100: 30 becomes 100 and 260 becomes 300.
int RoundCoinPrize(int amount) { return RoundToEven(std::max(amount, 100) / 100.0) * 100; }

int PayPrize(int index, int amount) {
  const PrizeKind& prize = Prizes()[std::clamp(index, 0, kPrizeCount - 1)];
  if (index == 0) amount = RoundCoinPrize(amount);
  // Added as long long so that a counter near INT_MAX cannot overflow before the cap is applied.
  const long long total = static_cast<long long>(*prize.counter) + amount;
  *prize.counter = static_cast<int>(std::min<long long>(total, prize.cap));
  prize.save();
  // This is the prize's amount after rounding, not how much of it fitted under the cap.
  return amount;
}

}  // namespace qm::box
