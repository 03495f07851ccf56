/*
 * Moves the four bend values independently through Drift, each with its own rate, bounds and
 * mesRun flag. The flag tells whether a rate is in force; outside the play phase values and rates
 * stand still and resume where they were.
 */
#include "game/world/CurvedController.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"
#include "game/world/LooksRandom.h"

namespace qm {

void CurvedController::Awake() {
  dump_ = DumpSection("bend", [this] { return DumpState(); });
}

void CurvedController::OnDestroy() { dump_.Release(); }

void CurvedController::Start() {
  if (Modules::curvedWorld == 0) gameObject().SetActive(false);
  myCurved = gameObject().GetComponent<WorldBendController>();
  // Rates come from this component's own generator, not from draws on the engine's shared one.
  looks_ = LooksRandom(*this);
}

void CurvedController::FixedUpdate() {
  WorldBendController* bend = myCurved.get();
  if (!bend || Modules::statusGame != StatusGame::play) return;
  bend->SetBendX(Drift(bend->bendX(), mesRunXBend, valueXBend, speedXBend, minXBend, maxXBend));
  bend->SetBendY(Drift(bend->bendY(), mesRunYBend, valueYBend, speedYBend, minYBend, maxYBend));
  bend->SetBiasX(Drift(bend->biasX(), mesRunXBias, valueXBias, speedXBias, minXBias, maxXBias));
  bend->SetBiasY(Drift(bend->biasY(), mesRunYBias, valueYBias, speedYBias, minYBias, maxYBias));
}

float CurvedController::Drift(float current, bool& mesRun, float& rate, const Vec2& speed, float lo, float hi) {
  if (!mesRun) {
    // The game speed is taken in at the draw, so a later change of speed shows only in the next
    // rate.
    rate = looks_.Range(speed.x, speed.y) * Modules::speedGame;
    mesRun = true;
    return current;
  }
  // The rate is per physics step. With hi = 1, a value of 0.98 and a rate of 0.03 give 1.01, so 1
  // is returned and the next step draws anew. If that rate points outward again, the value stays
  // at the bound for another draw.
  const float next = current + rate;
  if (next > hi) {
    mesRun = false;
    return hi;
  }
  if (next < lo) {
    mesRun = false;
    return lo;
  }
  return next;
}

Json CurvedController::DumpState() const {
  const WorldBendController* bend = myCurved.get();
  if (!bend) return Json{{"on", false}};
  const WorldBend& b = bend->bend();
  return Json{{"on", b.enabled && bend->isActiveAndEnabled()},
              {"bendX", b.bendX},
              {"bendY", b.bendY},
              {"biasX", b.biasX},
              {"biasY", b.biasY},
              {"rates", Json::Array{valueXBend, valueYBend, valueXBias, valueYBias}},
              {"bounds", Json::Array{minXBend, maxXBend, minYBend, maxYBend, minXBias, maxXBias, minYBias, maxYBias}}};
}

}  // namespace qm
