#pragma once
// The full-screen transition panel: opening, it plays its "TriOpen" animation and removes itself
// after timeRun seconds; CallClose plays its "TriClose" animation.
#include "engine/core/Component.h"

namespace qm {

class RunEffectPanel : public ComponentOf<RunEffectPanel> {
 public:
  bool startOpen = true;
  float timeRun = 1.1f;

  void Start() override;
  void CallClose();

 private:
  void Trigger(const char* name);
};

}  // namespace qm
