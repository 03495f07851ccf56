#pragma once
// Turns a model about its own z axis once per physics step while started (the selected board's
// thumbnail); stopping puts it back at its resting angles.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

class RotateZModels : public ComponentOf<RotateZModels> {
 public:
  float speedRotate = 100.0f;  // degrees per second
  bool startStatus = false;
  Vec3 originAngle{0.0f, 0.0f, 0.0f};

  void FixedUpdate() override;
  void StartRotate() { startStatus = true; }
  void StopRotate();
};

}  // namespace qm
