#pragma once
// The air coin trail and the pickup effect pools, on the shared effects object Modules::poolOthers.
// While a flight (jetpack, hoverbike, trampoline) lasts, it lays a trail of pooled coins at flight
// height in front of the runner, one lane stretch after another with a half-way coin at each lane
// change, and now and then power-ups beside it. Every pickup attached to the chain's last segment
// travels with the track. The pools are fixed: the trail creates nothing while it runs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace qm {

class TerrainController;

class HighItemsController : public ComponentOf<HighItemsController> {
 public:
  float heighItems = 27.0f;        // height of the trail
  float farMaxItems = 50.0f;       // z at which air pickups appear
  Vec2 rangeChange{15.0f, 30.0f};  // bounds of the coins per lane stretch
  int percentItems = 5;            // chance that power-ups join a jetpack or hoverbike trail
  std::vector<Ref<GameObject>> listCoins;
  std::vector<Ref<GameObject>> listItems;
  std::vector<Ref<GameObject>> listParCoins;     // sparkles of revealed coins
  std::vector<Ref<GameObject>> listParEatCoins;  // collected coins
  std::vector<Ref<GameObject>> listParEatItems;  // collected power-ups
  bool lockAllItem = true;                       // the pools are cleared and idle
  int oldIndexCoins = 0;
  int runCoinLane = 0;
  int totalCoinLane = 15;
  int indexLane = 0;  // -1, 0 or 1
  int oldLane = 0;
  float distance = 5.0f;  // spacing of air coins along z

  static constexpr float kLaneWidth = 5.0f;

  // Hides every air coin and power-up.
  void ResetAllItems();
  // Sparkle on a revealed coin group (made a child of it).
  void PlayEffectCoin(GameObject& parent);
  void PlayEffectEatCoins(const Vec3& point);
  void PlayEffectEatItems(const Vec3& point);

  void Awake() override;
  void FixedUpdate() override;
  void RemapRefs(RefRemapper& remap) override;

 private:
  void PlaceCoin(GameObject& coin, float x);
  void Place(GameObject& item, float x);
  void BeginStretch();
  void OfferItems(bool trampoline);
  static GameObject* FirstIdle(const std::vector<Ref<GameObject>>& pool);
  // The track generator, found when first needed (the pools outlive a scene, the track does not):
  // a search of the whole scene for every coin of a trail cost more than the rest of its frame.
  TerrainController* Track();
  Ref<TerrainController> track_;
};

}  // namespace qm
