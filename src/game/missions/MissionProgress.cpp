// Mission and challenge progress during a run: the counters loaded from the active records, the
// in-run banners, completion and the reward paid by kind.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/missions/MissionRecords.h"
#include "game/ui/PageMainGame.h"

namespace qm {

namespace {

constexpr Color kLetterCollected{1.0f, 0.85f, 0.1f, 1.0f};
constexpr Color kLetterMissing{0.0f, 40.0f / 255.0f, 70.0f / 255.0f, 1.0f};
constexpr const char* kLetterTemplate = "Text";

ui::Sprite IconNamed(const SpriteRef& name) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine || name.empty()) return {};
  return ui::IconLibrary::Of(*engine).Find(name);
}

template <class T>
T* ComponentOfChild(GameObject* parent, std::string_view name) {
  GameObject* child = parent ? parent->FindDescendant(name) : nullptr;
  return child ? child->GetComponent<T>() : nullptr;
}

// Adds without passing `cap` (and without wrapping past the int range).
int AddCapped(int total, int amount, int cap) {
  const int64_t sum = static_cast<int64_t>(total) + amount;
  return static_cast<int>(std::min<int64_t>(sum, cap));
}

// The consumable buttons of a run show the stock of head starts and boosters, so the main page
// rebuilds them when a reward changes it.
void RebuildConsumableButtons() {
  // No main page (tests, the start scene): no buttons to rebuild.
  if (PageMainGame* page = PageMainGame::Find()) page->ReCreateButtonItemBuys();
}

// Pays `amount` of a reward kind into the profile; returns what was paid.
int PayReward(int kind, int amount) {
  switch (static_cast<RewardKind>(kind)) {
    case RewardKind::coins:
      amount = CoinRewardOf(amount);
      Modules::totalCoin = AddCapped(Modules::totalCoin, amount, INT_MAX);
      Modules::SaveCoin();
      return amount;
    case RewardKind::keys:
      Modules::totalKey = AddCapped(Modules::totalKey, amount, INT_MAX);
      Modules::SaveKey();
      return amount;
    case RewardKind::hoverboards:
      Modules::totalSkis = AddCapped(Modules::totalSkis, amount, Modules::maxHoverboard);
      Modules::SaveSkis();
      return amount;
    case RewardKind::headStarts:
      Modules::totalHeadStart = AddCapped(Modules::totalHeadStart, amount, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      RebuildConsumableButtons();
      return amount;
    case RewardKind::scoreBoosters:
      Modules::totalScoreBooster = AddCapped(Modules::totalScoreBooster, amount, Modules::maxScorebooster);
      Modules::SaveScoreBooster();
      RebuildConsumableButtons();
      return amount;
  }
  return amount;  // a kind the game does not know pays nothing
}

int TotalOfKind(int kind) {
  switch (kind) {
    case 0:
      return Modules::totalCoin;
    case 1:
      return Modules::totalKey;
    case 2:
      return Modules::totalSkis;
    case 3:
      return Modules::totalHeadStart;
    case 4:
      return Modules::totalScoreBooster;
    default:
      return 0;
  }
}

void ShowRewardPanel(int indexBonus, std::string_view title, int paid) {
  GameObject* panel = Modules::panelBonus.get();
  if (!panel) return;
  panel->SetActive(true);
  GameObject* content = panel->GetChild(1);
  if (!content) return;
  if (GameObject* titleObject = content->GetChild(0)) {
    titleObject->SetActive(!title.empty());
    if (auto* text = titleObject->GetComponent<ui::Text>(); text && !title.empty()) {
      text->SetText(std::string(title));
      text->font = TitleFontOf(Modules::indexLanguage);
    }
  }
  if (GameObject* iconObject = content->GetChild(1))
    if (auto* image = iconObject->GetComponent<ui::Image>()) {
      const auto& icons = Modules::listIconBonus;
      const bool known = indexBonus >= 0 && indexBonus < static_cast<int>(icons.size());
      image->sprite = known ? IconNamed(icons[static_cast<size_t>(indexBonus)]) : ui::Sprite{};
      image->SetEnabled(known);
    }
  if (GameObject* amountObject = content->GetChild(2))
    if (auto* text = amountObject->GetComponent<ui::Text>()) text->SetText("x" + std::to_string(paid));
}

void HidePanel(const Ref<GameObject>& panel) {
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void ShowPanel(const Ref<GameObject>& panel) {
  if (GameObject* p = panel.get()) p->SetActive(true);
}

// The global fields of one kind of record, for its completion.
struct ActiveRecord {
  const char* event;
  const char* doneStep;
  bool& newToday;
  std::string& dataUse;
  std::string& dataOld;
  void (*saveOld)();
  void (*saveUse)();
  const Ref<GameObject>& panel;
  int rewardKind;
  int rewardAmount;
};

// Today's record is done: it becomes the last completed one, nothing is active any more (both
// saved at once), its banner goes and the reward is paid.
void Complete(const ActiveRecord& r) {
  r.newToday = false;
  r.dataOld = r.dataUse;
  r.saveOld();
  const std::string record = r.dataUse;
  r.dataUse = "";
  r.saveUse();
  HidePanel(r.panel);
  if (EventLog::enabled()) EventLog::Emit(r.event, {{"step", r.doneStep}, {"record", record}});
  const int paid = Modules::BonusMissionsChallenge(r.rewardKind, "", r.rewardAmount, Vec3{0, 0, 0});
  if (EventLog::enabled())
    EventLog::Emit(r.event, {{"step", "paid"}, {"kind", RewardKindName(r.rewardKind)}, {"amount", paid}});
}

}  // namespace

void Modules::ResetMissions() {
  if (dataMissionsUse.empty()) return;
  // The stored record passed the dialog's checks when it was accepted, whatever item kinds the
  // resources now list, so only its form is checked here.
  const Checked<MissionRecord> checked = ParseMissionRecord(dataMissionsUse, INT_MAX);
  runItemMissions = 0;
  if (!checked) {
    log::Error("the active mission \"" + dataMissionsUse + "\" cannot be counted: " + checked.error);
    totalItemMissions = 0;
    return;
  }
  indexItemMissions = checked.record->item;
  totalItemMissions = checked.record->count;
  indexBonusMissions = checked.record->rewardKind;
  totalBonusMissions = checked.record->rewardAmount;
}

void Modules::ResetChallenge() {
  if (dataChallengeUse.empty()) return;
  const Checked<ChallengeRecord> checked = ParseChallengeRecord(dataChallengeUse);
  listTextRequire.clear();
  listTextColect.clear();
  if (!checked) {
    log::Error("the active challenge \"" + dataChallengeUse + "\" cannot be counted: " + checked.error);
    return;
  }
  for (char letter : checked.record->word) listTextRequire.emplace_back(1, letter);
  indexBonusChallenge = checked.record->rewardKind;
  Engine* engine = Engine::CurrentOrNull();
  totalBonusChallenge =
      engine ? engine->random().Range(checked.record->rewardMin, checked.record->rewardMax) : checked.record->rewardMin;
}

void Modules::UpdateValueMissions() {
  GameObject* panel = panelMissions.get();
  if (!panel) return;
  if (auto* icon = ComponentOfChild<ui::Image>(panel, "IconMissions")) {
    const bool known = indexItemMissions >= 0 && indexItemMissions < static_cast<int>(listMissions.size());
    icon->sprite = known ? IconNamed(listMissions[static_cast<size_t>(indexItemMissions)].icon) : ui::Sprite{};
  }
  if (auto* text = ComponentOfChild<ui::Text>(panel, "TextMissions"))
    text->SetText(std::to_string(runItemMissions) + "/" + std::to_string(totalItemMissions));
}

void Modules::UpdateValueChallenge() {
  GameObject* panel = panelChallenge.get();
  GameObject* content = panel ? panel->FindChild("Content") : nullptr;
  if (!content) return;
  Engine& engine = content->engine();
  GameObject* letterTemplate = content->FindChild(kLetterTemplate);
  if (!letterTemplate) return;
  for (size_t i = content->childCount(); i-- > 0;) {
    GameObject* child = content->GetChild(i);
    if (child == letterTemplate || child->destroyPending()) continue;
    child->SetActive(false);  // gone from this frame's picture, destroyed at its end
    engine.Destroy(*child);
  }
  const size_t collected = listTextColect.size();
  letterTemplate->SetActive(!listTextRequire.empty());
  for (size_t i = 0; i < listTextRequire.size(); ++i) {
    GameObject& letter = i == 0 ? *letterTemplate : engine.Clone(*letterTemplate, content);
    if (auto* text = letter.GetComponent<ui::Text>()) {
      text->SetText(listTextRequire[i]);
      text->color = i < collected ? kLetterCollected : kLetterMissing;
    }
  }
}

int Modules::BonusMissionsChallenge(int indexBonus, std::string_view title, int valueBonus, Vec3 pointShow) {
  (void)pointShow;
  const int paid = PayReward(indexBonus, valueBonus);
  ShowRewardPanel(indexBonus, title, paid);
  if (EventLog::enabled())
    EventLog::Emit("reward",
                   {{"kind", RewardKindName(indexBonus)}, {"amount", paid}, {"total", TotalOfKind(indexBonus)}});
  return paid;
}

PickupProgress Modules::CollectMissionItem() {
  if (dataMissionsUse.empty()) return PickupProgress::ignored;
  runItemMissions = runItemMissions + 1;
  if (runItemMissions < totalItemMissions) {
    UpdateValueMissions();
    ShowPanel(panelMissions);
    if (EventLog::enabled())
      EventLog::Emit("mission", {{"step", "progress"}, {"count", runItemMissions}, {"total", totalItemMissions}});
    return PickupProgress::counted;
  }
  Complete({"mission", "done", newMissions, dataMissionsUse, dataMissionsOld, &SaveDataMissionsOld, &SaveDataMissions,
            panelMissions, indexBonusMissions, totalBonusMissions});
  return PickupProgress::completed;
}

PickupProgress Modules::CollectChallengeLetter(std::string_view letter, int index) {
  const size_t collected = listTextColect.size();
  // Only the next letter of the word counts: a pickup laid out before the last letter was taken,
  // or one of an earlier challenge, is stale.
  if (dataChallengeUse.empty() || index < 0 || static_cast<size_t>(index) != collected ||
      collected >= listTextRequire.size() || listTextRequire[collected] != letter)
    return PickupProgress::ignored;
  listTextColect.emplace_back(letter);
  if (EventLog::enabled())
    EventLog::Emit("challenge", {{"step", "letter"},
                                 {"letter", letter},
                                 {"index", index},
                                 {"collected", static_cast<int>(listTextColect.size())},
                                 {"letters", static_cast<int>(listTextRequire.size())}});
  if (listTextColect.size() < listTextRequire.size()) {
    UpdateValueChallenge();
    ShowPanel(panelChallenge);
    return PickupProgress::counted;
  }
  Complete({"challenge", "word_done", newChallenge, dataChallengeUse, dataChallengeOld, &SaveDataChallengeOld,
            &SaveDataChallenge, panelChallenge, indexBonusChallenge, totalBonusChallenge});
  return PickupProgress::completed;
}

}  // namespace qm
