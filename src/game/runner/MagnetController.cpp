/*
 * Searches for coins around a magnet and starts their flight. FixedUpdate runs the timed search,
 * asks Acts whether this kind may work now, filters the hits through Accepts and hands the rest to
 * SetupCoins. That adds a MoveToMagnet, which later reports back through CountCaught. The pulled
 * and caught counts are logged about once a second.
 */
#include "game/runner/MagnetController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Modules.h"
#include "game/runner/MoveToMagnet.h"
#include "game/world/ItemInformation.h"

namespace qm {

const char* TypeMagnetName(TypeMagnet kind) {
  switch (kind) {
    case TypeMagnet::magnet:
      return "magnet";
    case TypeMagnet::sneaker:
      return "sneaker";
    case TypeMagnet::hoverboard:
      return "hoverboard";
  }
  return "unknown";
}

// A copy (a model attached to the runner) starts its own search timer and log.
MagnetController::MagnetController(const MagnetController& other)
    : ComponentOf(other),
      radiusMagnet(other.radiusMagnet),
      speedMove(other.speedMove),
      radiusEnd(other.radiusEnd),
      typeMagnet(other.typeMagnet),
      oldTime(other.oldTime) {}

// Ranks the kinds so that a stronger one silences the weaker: the coin magnet over the sneakers,
// and both over the board.
bool MagnetController::Acts() const {
  switch (typeMagnet) {
    case TypeMagnet::magnet:
      return true;
    case TypeMagnet::sneaker:
      return !Modules::useMagnet;
    case TypeMagnet::hoverboard:
      return !Modules::useMagnet && !Modules::usePower;
  }
  return false;
}

bool MagnetController::Accepts(const GameObject& coin, const GameObject& runner) const {
  const auto* item = coin.GetComponent<ItemInformation>();
  // A coin that already has a MoveToMagnet is refused, so overlapping magnets or repeated searches
  // cannot pull, and count, it twice.
  if (!item || item->typeItem != TypeItems::coin || coin.GetComponent<MoveToMagnet>()) return false;
  // A coin still waiting for its group to be revealed is not there yet.
  const auto& children = coin.transform().children();
  if (children.empty() || !children.front()->gameObject().activeSelf()) return false;
  if (typeMagnet == TypeMagnet::magnet) return true;
  // The runner's own magnets take only what it has just passed over in its lane.
  const Vec3 r = runner.transform().position();
  const Vec3 p = coin.transform().position();
  // With the runner at x 0, a coin at 0.4 is in the lane and one at 0.6 is not. It must also be
  // below the runner and at a smaller z.
  return std::fabs(r.x - p.x) <= kLaneHalfWidth && r.y > p.y && r.z > p.z;
}

void MagnetController::FixedUpdate() {
  const float now = static_cast<float>(engine().time().time);
  // Called before the search's early returns, so counts are still logged while this magnet does
  // not act.
  ReportPerSecond();
  if (now - oldTime < kSearchEvery) return;
  // The time is stored even if the magnet then does not act, so the wait between searches goes on
  // unchanged.
  oldTime = now;
  if (!Acts()) return;
  GameObject* runner = Modules::mainCharacter.get();
  if (!runner) return;
  // The coin magnet pulls to its own object, the other kinds to the runner. The search sphere is
  // centred on the magnet in both cases.
  GameObject& target = typeMagnet == TypeMagnet::magnet ? gameObject() : *runner;
  PhysicsWorld::Of(engine()).OverlapSphere(transform().position(), radiusMagnet, found_, kAllLayers,
                                           QueryTriggers::Collide);
  for (Collider* c : found_) {
    GameObject& coin = c->gameObject();
    if (Accepts(coin, *runner)) SetupCoins(coin, target);
  }
}

// The settings are copied into the pull, so later changes to this magnet do not affect coins
// already in flight.
void MagnetController::SetupCoins(GameObject& coinSet, GameObject& objectFollow) {
  auto& pull = coinSet.AddComponent<MoveToMagnet>();
  pull.myMagnet = &objectFollow;
  pull.speedMove = speedMove;
  pull.radiusEnd = radiusEnd;
  pull.from = this;
  ++pulled_;
}

void MagnetController::ReportPerSecond() {
  const float now = static_cast<float>(engine().time().time);
  if (now - reportedAt_ < 1.0f) return;
  // A period with no coins writes nothing. The counts are cleared below even when logging is off,
  // so they do not pile up until it is turned on.
  if ((pulled_ != 0 || caught_ != 0) && EventLog::enabled())
    EventLog::Emit("magnet_pull", {{"kind", TypeMagnetName(typeMagnet)}, {"pulled", pulled_}, {"caught", caught_}});
  pulled_ = caught_ = 0;
  reportedAt_ = now;
}

}  // namespace qm
