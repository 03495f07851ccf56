#pragma once
// The start scene's loader: starts the track pool builder, runs the progress bar while the pool
// fills, then plays the transition panel and loads the main scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace qm {

class LoadController : public ComponentOf<LoadController> {
 public:
  std::string nameSceneLoad = "MainGame";
  Ref<GameObject> poolTerrains;  // carries the pool builder
  Ref<GameObject> poolOthers;
  Ref<ui::Image> imgProgress;  // filled bar
  Color colorStart{1, 1, 1, 1};
  Color colorEnd{1, 1, 1, 1};
  Ref<GameObject> effectPanel;  // transition panel (RunEffectPanel), hidden until loading ends

  static constexpr float kStartDelay = 1.0f;
  static constexpr float kCheckEvery = 0.02f;
  static constexpr float kLeaveDelay = 1.2f;

  // Nothing else calls it: the loader starts itself with the scene.
  void Start() override { CallStart(); }
  void CallStart();

  // The pool's completed share as last shown by the bar.
  float progress() const { return progress_; }

 private:
  void StartPool();
  QM_DELAYED_CALL(LoadController, StartPool);
  void CheckProgress();
  QM_DELAYED_CALL(LoadController, CheckProgress);
  void LoadNextScene();
  QM_DELAYED_CALL(LoadController, LoadNextScene);

  float progress_ = 0.0f;
};

}  // namespace qm
