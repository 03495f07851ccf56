#pragma once
// Coins pulled to the runner. A MagnetController sits on an object of the scene or of a model (the
// magnet in the runner's hand, the sneakers, the board) and, at most every 0.1 s of game time,
// looks for revealed coins in a sphere around itself; each coin it accepts gets a MoveToMagnet,
// which takes the coin off its segment, flies it at the target and counts it once on arrival (the
// runner's touch ignores a coin in flight).
//
//   magnet      always, while its object is active  pulls every coin in reach to itself
//   sneaker     while the coin magnet is off         pulls coins the runner has just passed over,
//   hoverboard  while neither magnet nor sneakers    in its lane and below it, to the runner
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qm {

class Collider;

enum class TypeMagnet { magnet = 0, sneaker = 1, hoverboard = 2 };
const char* TypeMagnetName(TypeMagnet kind);

class MagnetController : public ComponentOf<MagnetController> {
 public:
  static constexpr float kSearchEvery = 0.1f;  // seconds of game time
  static constexpr float kLaneHalfWidth = 0.5f;

  float radiusMagnet = 10.0f;
  float speedMove = 0.1f;  // per physics step
  float radiusEnd = 0.1f;
  TypeMagnet typeMagnet = TypeMagnet::magnet;
  float oldTime = 0.0f;

  MagnetController() = default;
  MagnetController(const MagnetController& other);

  void FixedUpdate() override;
  // Starts pulling the coin toward objectFollow with this magnet's speeds.
  void SetupCoins(GameObject& coinSet, GameObject& objectFollow);
  // A coin this magnet pulled has arrived (counted once), for the per-second log.
  void CountCaught() { ++caught_; }

 private:
  bool Acts() const;
  bool Accepts(const GameObject& coin, const GameObject& runner) const;
  void ReportPerSecond();

  std::vector<Collider*> found_;  // reused by every search
  int pulled_ = 0;
  int caught_ = 0;
  float reportedAt_ = 0.0f;
};

}  // namespace qm
