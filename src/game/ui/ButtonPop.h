#pragma once
// Makes a button feel pressed: it sinks while held and springs back past its size when let go.
// Real time, so it works in a paused game too.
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
  bool wasPressed_ = false;
  float popLeft_ = 0.0f;
};

}  // namespace qm
