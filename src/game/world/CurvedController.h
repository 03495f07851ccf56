#pragma once
// The slowly wandering bend of the whole world. During a run each of the four bend values (bend
// and bias along x and y) drifts at a constant random rate, scaled by the game speed, until it
// reaches one of its bounds; there it stops for one physics step and draws a new rate. With the
// player's world bending off (Modules::curvedWorld 0) the object hides itself at start, which
// switches the bend controller off and leaves the world straight.
#include "engine/core/Component.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/WorldBendController.h"

namespace qm {

class CurvedController : public ComponentOf<CurvedController> {
 public:
  Ref<WorldBendController> myCurved;
  float maxXBend = 0.0f, minXBend = 0.0f, maxXBias = 0.0f, minXBias = 0.0f;
  float maxYBend = 0.0f, minYBend = 0.0f, maxYBias = 0.0f, minYBias = 0.0f;
  Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
  Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
  bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
  float valueXBend = 0.0f, valueYBend = 0.0f, valueXBias = 0.0f, valueYBias = 0.0f;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void RemapRefs(RefRemapper& remap) override { remap(myCurved); }
  Json DumpState() const;

 private:
  // One step of one value: a new rate when none is drawn, else the value moved by it and
  // clamped to its bounds, where the rate is used up.
  float Drift(float current, bool& mesRun, float& rate, const Vec2& speed, float lo, float hi);
  DumpSection dump_;
  Random looks_;
};

}  // namespace qm
