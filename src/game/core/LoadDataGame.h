#pragma once
// First thing of the start scene: counts the launch, stamps the timed rewards on the very first
// launch, and reads the whole profile into the global state.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qm {

class LoadDataGame : public ComponentOf<LoadDataGame> {
 public:
  static constexpr int kMaxLaunchCount = 1000;

  // The object that carries ListResourcesGame.
  Ref<GameObject> listResources;

  void Awake() override;
};

}  // namespace qm
