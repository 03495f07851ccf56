/*
 * Turns menu input into the start of a run. Presses on the touch area, swipes, submit and double
 * taps all end in StartRun, which acts only in the menu phase, so the first to arrive starts the
 * run and later ones do nothing. Update shows or hides the menu objects when other code changes
 * the phase.
 */
#include "game/ui/MenuTapToPlay.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/core/Modules.h"
#include "game/ui/PageMainGame.h"

namespace qm {

// listeningTo_ and touchBound_ stay at their defaults on purpose: a copied listeningTo_ would make
// OnEnable skip registering the copy, and a copied touchBound_ would leave its touch area unbound.
MenuTapToPlay::MenuTapToPlay(const MenuTapToPlay& other)
    : ComponentOf<MenuTapToPlay>(other),
      GestureListener(other),
      touchArea(other.touchArea),
      hideInPlay(other.hideInPlay) {}

MenuTapToPlay::~MenuTapToPlay() {
  if (listeningTo_) listeningTo_->RemoveListener(*this);
}

void MenuTapToPlay::RemapRefs(RefRemapper& remap) {
  remap(touchArea);
  for (auto& o : hideInPlay) remap(o);
}

void MenuTapToPlay::Start() { BindTouchArea(); }

void MenuTapToPlay::BindTouchArea() {
  ui::TouchArea* area = touchArea.get();
  if (!area || touchBound_) return;
  touchBound_ = true;
  // The callback stays with the touch area, so it holds a Ref that it can test instead of a bare
  // this.
  Ref<MenuTapToPlay> self(this);
  area->onPress.AddListener([self](Vec2) {
    // StartRun tests the phase too, but without this test every press during a run would go on to
    // reset the double tap.
    if (!self || Modules::statusGame != StatusGame::menu) return;
    self->StartRun("tap");
    // The press that started the run must not pair with a quick second one into a double tap
    // (which would put the runner on its board at once).
    if (auto* page = dynamic_cast<PageMainGame*>(Modules::pageMainGame.get())) page->ResetDoubleTap();
  });
}

void MenuTapToPlay::OnEnable() {
  if (Input* input = Input::Find(engine()); input && !listeningTo_) {
    input->AddListener(*this, kListenerOrder);
    listeningTo_ = input;
  }
}

void MenuTapToPlay::OnDisable() {
  if (listeningTo_) listeningTo_->RemoveListener(*this);
  listeningTo_ = nullptr;
}

void MenuTapToPlay::Update() {
  const bool inMenu = Modules::statusGame == StatusGame::menu;
  if (inMenu != menuShown_) ShowMenuObjects(inMenu);
}

void MenuTapToPlay::ShowMenuObjects(bool show) {
  // Recording the state here keeps Update from repeating the work after StartRun has hidden the
  // objects.
  menuShown_ = show;
  for (const auto& o : hideInPlay)
    if (GameObject* obj = o.get()) obj->SetActive(show);
}

void MenuTapToPlay::OnSwipe(SwipeDirection) { StartRun("swipe"); }

void MenuTapToPlay::StartRun(const char* source) {
  if (Modules::statusGame != StatusGame::menu) return;
  if (EventLog::enabled()) EventLog::Emit("menu_tap_to_play", {{"source", source}});
  Modules::statusGame = StatusGame::play;
  ShowMenuObjects(false);
}

MenuTapToPlay& MenuTapToPlay::AddTo(GameObject& sceneRoot, std::vector<Ref<GameObject>> menuOnly) {
  auto& starter = sceneRoot.AddComponent<MenuTapToPlay>();
  if (auto* page = sceneRoot.GetComponentInChildren<PageMainGame>(true)) starter.touchArea = page->touchArea;
  starter.hideInPlay = std::move(menuOnly);
  return starter;
}

}  // namespace qm
