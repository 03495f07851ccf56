#pragma once
// Starts a run straight from the menu until the main page has its own play button and run intro:
// in the menu phase a press on the run's touch area, a bound swipe, Space (the bound double tap)
// or Enter turns the phase to play (the main page then starts the runner; the camera swings to
// the run view by itself once the menu is left). Objects listed in hideInPlay are shown only
// while the menu is up.
//
// A stand-in on purpose: it is one component, added by one line of the main scene, so that the
// main page's play flow can replace it whole.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/TouchArea.h"
#include "game/core/StatusGame.h"

namespace qm {

class MenuTapToPlay : public ComponentOf<MenuTapToPlay>, public GestureListener {
 public:
  // After the main page's own listener, so a gesture that starts the run is not also a move.
  static constexpr int kListenerOrder = 1;

  Ref<ui::TouchArea> touchArea;
  std::vector<Ref<GameObject>> hideInPlay;

  MenuTapToPlay() = default;
  MenuTapToPlay(const MenuTapToPlay& other);
  ~MenuTapToPlay() override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void RemapRefs(RefRemapper& remap) override;

  void OnSwipe(SwipeDirection direction) override;
  void OnSubmit() override { StartRun("enter"); }
  // Space (and a gamepad's A) arrive as the bound double tap, after the main page has seen it in
  // the menu, so it cannot also put the runner on its board.
  void OnDoubleTap() override { StartRun("doubletap"); }

  // In the menu: the phase becomes play. Elsewhere nothing.
  // `source` names what started it in the event log.
  void StartRun(const char* source);

  // Adds the component under the scene root, wired to the main page's touch area, hiding the
  // given menu-only objects during a run.
  static MenuTapToPlay& AddTo(GameObject& sceneRoot, std::vector<Ref<GameObject>> menuOnly = {});

 private:
  void BindTouchArea();
  void ShowMenuObjects(bool show);

  Input* listeningTo_ = nullptr;
  bool touchBound_ = false;
  bool menuShown_ = true;
};

}  // namespace qm
