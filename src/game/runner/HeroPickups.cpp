// The runner's pickups and the power-up models it carries.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/runner/MoveToMagnet.h"
#include "game/world/HighItemsController.h"
#include "game/world/ItemInformation.h"

namespace qm {

using namespace hero;

namespace {

// Returns null when the pool object is gone or has no such component, so a pickup still counts
// without its effect.
HighItemsController* Effects() {
  GameObject* pool = Modules::poolOthers.get();
  return pool ? pool->GetComponent<HighItemsController>() : nullptr;
}

void ShowNumber(const Ref<GameObject>& object, int value) {
  if (GameObject* o = object.get())
    if (auto* t = o->GetComponent<ui::Text>()) t->SetText(std::to_string(value));
}

}  // namespace

// ---------------------------------------------------------------- collecting

void HeroController::OnTriggerEnter(Collider& other) {
  // Touches do nothing while onlyShowMenu is 1 or more, or when InPlay() is false.
  if (onlyShowMenu >= 1 || !InPlay()) return;
  GameObject& g = other.gameObject();
  ItemInformation* item = g.GetComponent<ItemInformation>();
  if (!item) return;
  const TypeItems kind = item->typeItem;
  switch (kind) {
    // The runner is moved onto the item in x and y, with z put back to 0, before RunFunctionItem
    // starts the flight or the bonus road from there.
    case TypeItems::trampoline:
    case TypeItems::roadBonus: {
      const Vec3 at = g.transform().position();
      SetPosition({at.x, at.y, 0.0f});
      break;
    }
    case TypeItems::balloon: {
      const Vec3 at = g.transform().position();
      SetPosition({at.x, at.y, 0.0f});
      // The balloon is taken over here, before the common code below resets and hides the item.
      CarryBalloon(g);
      break;
    }
    case TypeItems::challenge:
      // Both values must be stored before RunFunctionItem runs, since its challenge case reads
      // them from these fields and not from the item.
      valueChallenge = item->valueText;
      indexChallenge = item->indexText;
      break;
    // The start marker turns the hoverbike off and the end marker turns it on. Returning here
    // skips the effect, the reset and the hiding, so the marker stays in place.
    case TypeItems::startTunner:
    case TypeItems::endTunner:
      Modules::SetAllowHoverbike(kind == TypeItems::endTunner);
      return;
    case TypeItems::nextGate:
      // When TakeCameraGate returns true it has handled the gate and nothing more happens.
      // Otherwise the touch is just logged through RunFunctionItem, whose nextGate case changes
      // nothing.
      if (TakeCameraGate(g, *item)) return;
      RunFunctionItem(kind, g.transform().position().x, false);  // a gate without a marker stays
      return;
    case TypeItems::coin:
      // A coin in flight to a magnet is counted when it arrives; one still waiting to be revealed
      // cannot be taken.
      if (g.GetComponent<MoveToMagnet>()) return;
      // The first child's active state tells whether the coin is revealed.
      // MagnetController::Accepts makes the same test, so touch and magnet agree on which coins
      // exist.
      if (g.transform().children().empty() || !g.transform().children().front()->gameObject().activeSelf()) return;
      break;
    default:
      break;
  }
  HighItemsController* effects = Effects();
  if (effects) {
    if (kind == TypeItems::coin)
      effects->PlayEffectEatCoins(g.transform().position());
    else
      effects->PlayEffectEatItems(g.transform().position());
  }
  item->ResetItem();
  // Trampolines and bonus road items stay visible after use; the other kinds that get this far are
  // hidden.
  if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) g.SetActive(false);
  RunFunctionItem(kind, g.transform().position().x, false);
}

// Applies one item to the game state, for touched items and for coins delivered by MoveToMagnet.
// The result is false when the item had no effect. The value is only for the log: it is the new
// total where the kind has one, and stays 1 for kinds such as sneakers or magnet.
bool HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  bool applied = true;
  int value = 1;
  switch (codeItem) {
    case TypeItems::coin:
      Modules::coinPlayer = Modules::coinPlayer + 1;
      ShowNumber(Modules::textCoinPlay, Modules::coinPlayer);
      value = Modules::coinPlayer;
      break;
    case TypeItems::key:
      Modules::totalKey = Modules::totalKey + 1;
      value = Modules::totalKey;
      break;
    case TypeItems::hoverboard:
      // The stock stops at its maximum: with 4 of 5 a pickup gives 5, and another leaves it at 5
      // but still counts as applied.
      Modules::totalSkis = std::min(Modules::totalSkis + 1, Modules::maxHoverboard);
      value = Modules::totalSkis;
      break;
    case TypeItems::sneaker:
      TakeSneakers();
      break;
    case TypeItems::magnet:
      TakeMagnet();
      break;
    case TypeItems::xpoint:
      TakeMultiplier();
      value = Modules::xPointPlayer;
      break;
    case TypeItems::jetpack:
      TakeJetpack(pointXItems);
      break;
    case TypeItems::trampoline:
      TakeTrampoline(pointXItems);
      break;
    case TypeItems::hoverbike:
      TakeHoverbike(pointXItems);
      break;
    case TypeItems::scoreBooster:
      // With useBuy the booster acts at once and raises the multiplier; otherwise it goes into the
      // capped stock.
      if (useBuy) {
        UseScoreBooster();
        value = Modules::xPointPlayer;
      } else {
        Modules::totalScoreBooster = std::min(Modules::totalScoreBooster + 1, Modules::maxScorebooster);
        value = Modules::totalScoreBooster;
      }
      break;
    case TypeItems::headStart:
      Modules::totalHeadStart = std::min(Modules::totalHeadStart + 1, Modules::maxHeadstart);
      value = Modules::totalHeadStart;
      break;
    case TypeItems::mysteryBox:
      Modules::totalMysteryBox = Modules::totalMysteryBox + 1;
      value = Modules::totalMysteryBox;
      break;
    case TypeItems::nextGate:
      break;
    case TypeItems::missions:
      applied = Modules::CollectMissionItem() != PickupProgress::ignored;
      value = Modules::runItemMissions;
      break;
    case TypeItems::balloon:
      TakeBalloon(pointXItems);
      break;
    case TypeItems::roadBonus:
      TakeBonusRoad(pointXItems);
      break;
    case TypeItems::boxBonus:
      // The chest is worth something only while the bonus is on; outside it the pickup is logged
      // as not applied.
      applied = Modules::useBonus;
      if (applied) TakeBonusChest();
      break;
    case TypeItems::challenge: {
      const PickupProgress progress = Modules::CollectChallengeLetter(valueChallenge, indexChallenge);
      // The banner is hidden again only after a letter that counted; other results leave no
      // delayed call behind.
      if (progress == PickupProgress::counted) Invoke(kAudoHideChallenge, kChallengeBannerSeconds);
      applied = progress != PickupProgress::ignored;
      value = static_cast<int>(Modules::listTextColect.size());
      break;
    }
    default:
      // Markers past the tunnel's end do nothing.
      applied = false;
      break;
  }
  LogEvent("pickup", {{"kind", TypeItemsName(codeItem)}, {"value", value}, {"applied", applied}});
  return applied;
}

// Runs as the delayed call set up when a challenge letter counts.
void HeroController::AudoHideChallenge() {
  if (GameObject* panel = Modules::panelChallenge.get()) panel->SetActive(false);
}

}  // namespace qm
