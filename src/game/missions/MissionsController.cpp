/*
 * Supplies the mission side of the shared record dialog and shows a mission as required item,
 * arrow and reward. The binding hands RecordDialog the mission's global fields, functions and
 * captions. SetValueContent parses the record again, fills in the icons and counts, then arranges
 * them for the current language's reading direction.
 */
#include "game/missions/MissionsController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Modules.h"
#include "game/missions/MissionRecords.h"
#include "game/ui/FollowReadingDirection.h"

namespace qm {

namespace {

// The item bound is taken from listMissions at each call, so it follows the list's current size.
std::string CheckMission(std::string_view reply) {
  return ParseMissionRecord(reply, static_cast<int>(Modules::listMissions.size())).error;
}

const RecordBinding kMissions{
    .event = "mission",
    .table = "MissionsTavix",
    .dataUse = &Modules::dataMissionsUse,
    .dataNew = &Modules::dataMissionsNew,
    .dataOld = &Modules::dataMissionsOld,
    .newToday = &Modules::newMissions,
    .autoGet = &Modules::autoGetMissions,
    .endpoint = &Modules::linkGetMissions,
    .save = &Modules::SaveDataMissions,
    .reset = &Modules::ResetMissions,
    .check = &CheckMission,
    .textTitle = &AllLanguages::menuMissions,
    .textInfo = &AllLanguages::menuTitleMissions,
    .textNote = &AllLanguages::menuNoteMissions,
    .textNoContent = &AllLanguages::menuNoMissions,
};

ui::Sprite Icon(Engine& engine, const SpriteRef& name) {
  return name.empty() ? ui::Sprite{} : ui::IconLibrary::Of(engine).Find(name);
}

void ShowIcon(const Ref<ui::Image>& image, ui::Sprite sprite) {
  if (ui::Image* i = image.get()) i->sprite = sprite;
}

void ShowCount(const Ref<ui::Text>& text, int count) {
  if (ui::Text* t = text.get()) t->SetText("x" + std::to_string(count));
}

}  // namespace

MissionsController::MissionsController() : RecordDialog(kMissions) {}

void MissionsController::SetValueContent(const std::string& dataString) {
  const Checked<MissionRecord> checked = ParseMissionRecord(dataString, static_cast<int>(Modules::listMissions.size()));
  if (!checked) return;  // only checked records reach the dialog
  const MissionRecord& r = *checked.record;
  // The parser has already held item below the size of listMissions, so this index is in range.
  ShowIcon(iconRequire, Icon(engine(), Modules::listMissions[static_cast<size_t>(r.item)].icon));
  ShowCount(numRequire, r.count);
  // The parser sets no upper bound on reward kinds, so the index is tested here. A kind without an
  // icon gets an empty sprite, which replaces one left by an earlier record.
  const bool knownReward = r.rewardKind < static_cast<int>(Modules::listIconBonus.size());
  ShowIcon(iconResult,
           knownReward ? Icon(engine(), Modules::listIconBonus[static_cast<size_t>(r.rewardKind)]) : ui::Sprite{});
  // Coins show the rounded sum that will be paid, so a recorded 150 reads "x200"; other kinds show
  // the recorded amount.
  ShowCount(numResult,
            r.rewardKind == static_cast<int>(RewardKind::coins) ? CoinRewardOf(r.rewardAmount) : r.rewardAmount);
  FaceReadingDirection();
}

// Keeps each element's distance from its anchor and chooses only the sign, so repeated calls do
// not swap the sides. With x at 80 or -80, a language read from the right puts the requirement at
// 80 and the reward at -80; other languages get the reverse.
void MissionsController::FaceReadingDirection() {
  const float asked = FollowReadingDirection::ReadsFromRight(Modules::indexLanguage) ? 1.0f : -1.0f;
  auto place = [](GameObject& o, float side) {
    if (auto* rect = o.GetComponent<ui::RectTransform>()) {
      const Vec2 at = rect->anchoredPosition();
      rect->SetAnchoredPosition({side * std::abs(at.x), at.y});
    }
  };
  if (ui::Image* i = iconRequire.get()) place(i->gameObject(), asked);
  if (ui::Text* t = numRequire.get()) place(t->gameObject(), asked);
  if (ui::Image* i = iconResult.get()) place(i->gameObject(), -asked);
  if (ui::Text* t = numResult.get()) place(t->gameObject(), -asked);
  // The arrow is mirrored by its x scale: 1 when reading from the left, -1 when reading from the
  // right.
  if (GameObject* a = arrow.get()) a->transform().SetLocalScale({-asked, 1.0f, 1.0f});
}

void MissionsController::RemapRefs(RefRemapper& remap) {
  RecordDialog::RemapRefs(remap);
  remap(iconRequire);
  remap(iconResult);
  remap(numRequire);
  remap(numResult);
  remap(arrow);
}

}  // namespace qm
