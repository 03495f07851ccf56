// Rewarded videos and the share text.
#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "game/core/Modules.h"

namespace qm {

namespace {

int DrawAmount(Vec2 range) { return Engine::Current().random().Range(RoundToEven(range.x), RoundToEven(range.y)); }

void LogReward(std::string_view kind, int amount, int total) {
  if (EventLog::enabled())
    EventLog::Emit("reward", {{"kind", std::string(kind)}, {"amount", amount}, {"total", total}});
}

}  // namespace

int Modules::RewardKeysSkis() {
  if (itemBonusViewAds == "Skis") {
    const int before = totalSkis;
    // The cap can cut the draw, so the amount logged and returned is the real gain: 9 owned, a
    // draw of 3 and a cap of 10 pay 1.
    totalSkis = std::min(totalSkis + DrawAmount(numberSkisBonus), maxHoverboard);
    SaveSkis();
    LogReward(itemBonusViewAds, totalSkis - before, totalSkis);
    return totalSkis - before;
  }
  if (itemBonusViewAds == "Key") {
    // Keys have no cap, so the draw is the gain.
    const int amount = DrawAmount(numberKeyBonus);
    totalKey += amount;
    SaveKey();
    LogReward(itemBonusViewAds, amount, totalKey);
    return amount;
  }
  // "DoubleCoins" is the leaderboard page's own reward, paid there.
  log::Info("rewarded video for '" + itemBonusViewAds + "' pays nothing here");
  return 0;
}

// Joins the detail sentence, the start phrase, the best score and the end phrase. The score is
// totalScore, the banked best, so a better run counts only after BankRun.
std::string Modules::ClickShareFB() {
  const int language = indexLanguage;
  std::string text(AllLanguages::menuInforDetail[language]);
  // One full stop: the English sentence brings its own.
  text += text.ends_with('.') ? " " : ". ";
  text += std::string(AllLanguages::menuInforStart[language]) + " " + FormatBestScore(totalScore) + " " +
          std::string(AllLanguages::menuInforEnd[language]);
  if (EventLog::enabled()) EventLog::Emit("share", {{"text", text}});
  return text;
}

}  // namespace qm
