/*
 * Lays the flight trail one coin at a time, using the newest coin's distance as the gauge for the
 * next. FixedUpdate picks the lane and counts coins; Place puts a pooled object at the far end and
 * hangs it on the last segment, whose movement then opens the gap for another coin. An inactive
 * object counts as free in the coin and item pools, while effects are free when they are not
 * playing. The end of a flight hides the trail once and leaves the pools ready for the next.
 */
#include "game/world/HighItemsController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/core/Modules.h"
#include "game/world/ItemInformation.h"
#include "game/world/PlayParticle.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace qm {

namespace {

bool InFlight() { return Modules::useRocket || Modules::useCable || Modules::useJumper; }

void StartPickup(GameObject& o) {
  if (auto* item = o.GetComponent<ItemInformation>()) item->CallStart();
}

// Null when the whole pool is playing; the callers then skip the effect.
PlayParticle* IdleEffect(const std::vector<Ref<GameObject>>& pool) {
  for (const Ref<GameObject>& ref : pool)
    if (GameObject* o = ref.get())
      if (auto* effect = o->GetComponent<PlayParticle>(); effect && !effect->IsPlay()) return effect;
  return nullptr;
}

}  // namespace

void HighItemsController::Awake() { ResetAllItems(); }

void HighItemsController::RemapRefs(RefRemapper& remap) {
  for (auto* pool : {&listCoins, &listItems, &listParCoins, &listParEatCoins, &listParEatItems})
    for (Ref<GameObject>& o : *pool) remap(o);
}

void HighItemsController::ResetAllItems() {
  for (auto* pool : {&listCoins, &listItems})
    for (const Ref<GameObject>& o : *pool)
      if (GameObject* g = o.get()) {
        // Back from the segment it rode on, so a recycled segment does not take it along.
        g->transform().SetParent(&transform(), true);
        g->SetActive(false);
      }
}

GameObject* HighItemsController::FirstIdle(const std::vector<Ref<GameObject>>& pool) {
  for (const Ref<GameObject>& o : pool)
    if (GameObject* g = o.get(); g && !g->activeSelf()) return g;
  return nullptr;
}

// The order matters: ItemInformation::CallStart judges the pickup by its z, so the position is set
// first, and the pickup joins the segment last. CallStart may also hide it again.
void HighItemsController::Place(GameObject& item, float x) {
  item.transform().SetParent(&transform(), false);
  item.transform().SetPosition({x, heighItems, farMaxItems});
  item.SetActive(true);
  StartPickup(item);
  TerrainController* track = Track();
  if (track && !track->listShowTerrain.empty())
    if (TerrainInformation* last = track->listShowTerrain.back().get())
      item.transform().SetParent(&last->transform(), true);
}

TerrainController* HighItemsController::Track() {
  if (!track_) track_ = engine().FindObjectOfType<TerrainController>(true);
  return track_.get();
}

void HighItemsController::PlaceCoin(GameObject& coin, float x) {
  Place(coin, x);
  const auto it =
      std::find_if(listCoins.begin(), listCoins.end(), [&](const Ref<GameObject>& r) { return r.get() == &coin; });
  // Remembered because FixedUpdate measures the spacing from the newest coin.
  oldIndexCoins = static_cast<int>(it - listCoins.begin());
}

void HighItemsController::BeginStretch() {
  const int from = RoundToEven(rangeChange.x);
  const int to = RoundToEven(rangeChange.y);
  totalCoinLane = engine().random().Range(from, to);
  // Starts at 1, so the coin that opens a trail is counted in its stretch.
  runCoinLane = 1;
}

void HighItemsController::FixedUpdate() {
  if (Modules::statusGame != StatusGame::play) return;
  if (!InFlight()) {
    // lockAllItem limits the reset to the first step after a flight instead of repeating it on
    // every step on the ground.
    if (!lockAllItem) {
      ResetAllItems();
      lockAllItem = true;
    }
    return;
  }
  lockAllItem = false;
  if (listCoins.empty()) return;
  GameObject* last =
      listCoins[static_cast<size_t>(std::clamp(oldIndexCoins, 0, static_cast<int>(listCoins.size()) - 1))].get();
  if (!last) return;
  // With the newest coin hidden, as after ResetAllItems, there is nothing to measure from, so a
  // trail starts afresh in the current lane.
  if (!last->activeSelf()) {
    PlaceCoin(*last, kLaneWidth * static_cast<float>(indexLane));
    BeginStretch();
    return;
  }
  // With the defaults the next coin waits until the last one has come from z 50 to 45.
  if (last->transform().position().z > farMaxItems - distance) return;
  GameObject* coin = FirstIdle(listCoins);
  // When all coins are in use the trail pauses, and the next step tries again.
  if (!coin) return;
  float x = kLaneWidth * static_cast<float>(indexLane);
  // Lane changes go to or from the centre, so one of the two lanes is 0 and the other gives the
  // side: from 0 to 1 the coin lies at x = 2.5, from -1 to 0 at -2.5.
  if (oldLane != indexLane) {
    // One coin half-way between the lanes.
    x = 0.5f * kLaneWidth * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
    oldLane = indexLane;
  }
  PlaceCoin(*coin, x);
  runCoinLane += 1;
  // An exact match gives one offer per stretch. By default 7.5 rounds to 8, which lies below the
  // shortest stretch of 15, so the count gets there.
  if (runCoinLane == RoundToEven(0.5 * rangeChange.x)) {
    const bool trampoline = Modules::useJumper;
    if (trampoline || engine().random().Range(0, 100) < percentItems) OfferItems(trampoline);
  }
  if (runCoinLane >= totalCoinLane) {
    oldLane = indexLane;
    // From a side lane the trail returns to the centre; from the centre a draw picks the side.
    indexLane = indexLane != 0 ? 0 : (engine().random().Range(0, 2) == 0 ? -1 : 1);
    BeginStretch();
  }
}

void HighItemsController::OfferItems(bool trampoline) {
  std::vector<GameObject*> candidates;
  for (const Ref<GameObject>& o : listItems) {
    GameObject* g = o.get();
    if (!g || g->activeSelf()) continue;
    const auto* item = g->GetComponent<ItemInformation>();
    const bool flight = item && (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike);
    // Flight power-ups are offered on the trampoline alone, so a jetpack or hoverbike trail does
    // not hand out another flight.
    if (flight && !trampoline) continue;
    candidates.push_back(g);
  }
  std::vector<int> lanes;
  // Two power-ups fill both lanes beside the trail. With fewer than two candidates nothing is
  // placed, rather than one lane being left empty.
  if (trampoline || engine().random().Range(0, 2) == 1) {
    if (candidates.size() < 2) return;
    for (int lane : {-1, 0, 1})
      if (lane != indexLane) lanes.push_back(lane);
  } else {
    if (candidates.empty()) return;
    // A single power-up goes to the centre when the trail runs at a side, otherwise to a random
    // side.
    lanes.push_back(indexLane != 0 ? 0 : (engine().random().Range(0, 2) == 0 ? -1 : 1));
  }
  for (int lane : lanes) {
    const int pick = engine().random().Range(0, static_cast<int>(candidates.size()));
    GameObject* item = candidates[static_cast<size_t>(pick)];
    // Removed so that the second lane cannot pick the same pooled object.
    candidates.erase(candidates.begin() + pick);
    Place(*item, kLaneWidth * static_cast<float>(lane));
  }
  if (EventLog::enabled()) EventLog::Emit("air_items", {{"count", static_cast<int>(lanes.size())}});
}

void HighItemsController::PlayEffectCoin(GameObject& parent) {
  PlayParticle* effect = IdleEffect(listParCoins);
  if (!effect) return;
  effect->transform().SetParent(&parent.transform(), false);
  effect->transform().SetLocalPosition(Vec3(0.0f));
  effect->gameObject().SetActive(true);
  effect->Play(false);
}

// Placed by world position and not made a child of the collected coin, so hiding the coin does not
// hide the effect.
void HighItemsController::PlayEffectEatCoins(const Vec3& point) {
  if (PlayParticle* effect = IdleEffect(listParEatCoins)) {
    effect->transform().SetPosition(point);
    effect->gameObject().SetActive(true);
    effect->Play(true);
  }
}

void HighItemsController::PlayEffectEatItems(const Vec3& point) {
  if (PlayParticle* effect = IdleEffect(listParEatItems)) {
    effect->transform().SetPosition(point);
    effect->gameObject().SetActive(true);
    effect->Play(false);
  }
}

}  // namespace qm
