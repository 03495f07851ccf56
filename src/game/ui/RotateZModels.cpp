/*
 * Adds a z turn to the current local rotation in each physics step while startStatus is set;
 * stopping overwrites the accumulated rotation with originAngle.
 */
#include "game/ui/RotateZModels.h"

#include "engine/core/Engine.h"

namespace qm {

void RotateZModels::FixedUpdate() {
  if (!startStatus) return;
  const float degrees = speedRotate * engine().time().fixedDeltaTime;
  Transform& t = transform();
  t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), Vec3(0.0f, 0.0f, 1.0f)));
}

void RotateZModels::StopRotate() {
  startStatus = false;
  transform().SetLocalEulerAngles(originAngle);
}

}  // namespace qm
