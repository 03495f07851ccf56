#pragma once
// Makes a button feel pressed: it sinks while held (its face's shadow lowered, as if it met the
// page) and springs back past its size when let go. Real time, so it works in a paused game too.
#include "engine/core/Component.h"

namespace qm {

class ButtonPop : public ComponentOf<ButtonPop> {
 public:
  float pressedScale = 0.92f;
  float popScale = 1.07f;
  float popSeconds = 0.18f;

  void Update() override;
  void OnDisable() override;

 private:
  static constexpr float kPressedLift = 0.25f;
  void SetShadowLift(float lift);
  bool wasPressed_ = false;
  float popLeft_ = 0.0f;
};

}  // namespace qm
