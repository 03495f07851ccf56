/*
 * Ties row codes to the live counters and levels in Modules through two constant tables. UpgradeOf
 * and SingleUseOf search them, and the rows hold pointers, so a caller reads the current value and
 * saves it without a switch per item. UpgradeCost turns a level into a price, and the log
 * functions report the outcome.
 */
#include "game/ui/ShopItems.h"

#include <array>
#include <cmath>

#include "engine/core/EventLog.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"

namespace qm::shop {
namespace {

const std::array<UpgradeItem, 6> kUpgrades{{
    {0, "upgradeJetpack", &Modules::levelUpgradeRocket, &Modules::SaveLevelRocket, &AllLanguages::shopJetpack},
    {1, "upgradeSneaker", &Modules::levelUpgradePower, &Modules::SaveLevelPower, &AllLanguages::shopSneaker},
    {2, "upgradeMagnet", &Modules::levelUpgradeMagnet, &Modules::SaveLevelMagnet, &AllLanguages::shopCoinMagnet},
    {3, "upgradeMultiplier", &Modules::levelUpgradeXPoint, &Modules::SaveLevelXPoint, &AllLanguages::shop2xMultiplier},
    {4, "upgradeHoverbike", &Modules::levelUpgradeCable, &Modules::SaveLevelCable, &AllLanguages::shopHoverbike},
    {5, "upgradeHoverboard", &Modules::levelUpgradeSkis, &Modules::SaveLevelSkis, &AllLanguages::shopHoverboard},
}};

// These codes overlap the upgrade codes: 2 is the hoverboard here but the magnet above. The
// mystery box has a null counter and save, so callers must test before using them.
const std::array<SingleUseItem, 4> kSingleUse{{
    {2, "hoverboard", &Modules::totalSkis, Modules::maxHoverboard, &Modules::SaveSkis, &AllLanguages::shopHoverboard,
     &AllLanguages::shopDetailHoverboard},
    {kMysteryBoxCode, "mysteryBox", nullptr, 0, nullptr, &AllLanguages::shopChestBox,
     &AllLanguages::shopDetailChestbox},
    {4, "headStart", &Modules::totalHeadStart, Modules::maxHeadstart, &Modules::SaveHeadStart,
     &AllLanguages::shopHeadStart, &AllLanguages::shopDetailHeadstart},
    {5, "scoreBooster", &Modules::totalScoreBooster, Modules::maxScorebooster, &Modules::SaveScoreBooster,
     &AllLanguages::shopScoreBooster, &AllLanguages::shopDetailScoreBooster},
}};

}  // namespace

const UpgradeItem* UpgradeOf(int codeItem) {
  for (const UpgradeItem& item : kUpgrades)
    if (item.codeItem == codeItem) return &item;
  return nullptr;
}

const SingleUseItem* SingleUseOf(int codeItem) {
  for (const SingleUseItem& item : kSingleUse)
    if (item.codeItem == codeItem) return &item;
  return nullptr;
}

int UpgradeCost(int level, float maxCost) {
  // Doubling from 500; past 2^30 the cap has long been reached.
  const double cost = 250.0 * std::ldexp(1.0, level < 0 ? 1 : (level > 30 ? 31 : level + 1));
  // The cap is applied while the cost is still a double, since the highest exponent gives far more
  // than an int holds. With maxCost 256000, level 8 costs 128000 and level 10 costs 256000, not
  // 512000.
  return static_cast<int>(std::lround(cost < maxCost ? cost : maxCost));
}

// The balance is read at the call, so coinsLeft is right only once the price has been taken off.
void LogPurchase(std::string_view item, int price) {
  if (EventLog::enabled())
    EventLog::Emit("purchase", {{"item", item}, {"price", price}, {"coinsLeft", Modules::totalCoin}});
}

void LogRefusal(std::string_view item, int price, std::string_view reason) {
  if (EventLog::enabled())
    EventLog::Emit("purchase_refused",
                   {{"item", item}, {"price", price}, {"reason", reason}, {"coins", Modules::totalCoin}});
}

}  // namespace qm::shop
