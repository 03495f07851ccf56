// The main page's input: the run's touch gestures, the bound gestures of keyboard and gamepad, the
// back key, pause and Enter.
#include <cmath>

#include "engine/core/Engine.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/ui/PageMainGame.h"

namespace qm {

namespace {

// Looked up afresh for each gesture, so a runner that is gone, or has no controller, gives null
// and the callers drop the move.
HeroController* Runner() {
  GameObject* runner = Modules::mainCharacter.get();
  return runner ? runner->GetComponent<HeroController>() : nullptr;
}

}  // namespace

// The offset is added to the origin distances, not to the current ones, so repeated calls do not
// pile up: 10 and then 5 leaves origin + 5.
void PageMainGame::ApplySwipeOffset(int offset) {
  minSwipeDistX = originSwipeDistX + static_cast<float>(offset);
  minSwipeDistY = originSwipeDistY + static_cast<float>(offset);
}

Vec2 PageMainGame::ScreenSize() const {
  if (const Input* input = Input::Find(engine())) return input->screenSize();
  return Modules::KTCScenes;
}

// Swipe distances are kept in units of Modules::KTCScenes and scaled to the real screen: a
// distance of 50 becomes 100 on a screen twice as wide. With no Input, ScreenSize returns
// KTCScenes itself and the scale is 1.
float PageMainGame::SwipeThresholdX() const { return minSwipeDistX * ScreenSize().x / Modules::KTCScenes.x; }
float PageMainGame::SwipeThresholdY() const { return minSwipeDistY * ScreenSize().y / Modules::KTCScenes.y; }
float PageMainGame::DoubleTapRadius() const { return ScreenSize().x / Modules::KTCScenes.x * kDoubleTapRadius; }

void PageMainGame::InputButtonDown(Vec2 pointer) {
  // A press farther than the radius from the last one starts a new pair. One within it, the exact
  // radius included, completes the pair.
  const float d = glm::length(pointer - oldTap);
  if (d > DoubleTapRadius()) {
    oldTap = pointer;
    // The window belongs to this tap: an earlier tap's pending end must not cut it short.
    CancelInvoke(kResetDoubleTap);
    Invoke(kResetDoubleTap, kDoubleTapWindow);
  } else {
    SendDoubleTap("touch");
    // The pair is used up, so the next press is measured from kNoTap and not from this tap.
    oldTap = kNoTap;
    CancelInvoke(kResetDoubleTap);
  }
  startPos = pointer;
  firstSwipe = true;
}

// Called while the pointer is held, it sends at most one swipe per press. The longer axis alone is
// tested, and a tie counts as vertical: with dx 40, dy 30 and a horizontal threshold of 50 nothing
// is sent, but the press stays armed and may still pass later.
void PageMainGame::InputButtonStay(Vec2 pointer) {
  if (!firstSwipe) return;
  const float dx = std::fabs(pointer.x - startPos.x);
  const float dy = std::fabs(pointer.y - startPos.y);
  SwipeDirection direction;
  if (dx > dy) {
    if (!(dx > SwipeThresholdX())) return;
    if (pointer.x > startPos.x)
      direction = SwipeDirection::Right;
    else if (pointer.x < startPos.x)
      direction = SwipeDirection::Left;
    else
      return;
  } else {
    if (!(dy > SwipeThresholdY())) return;
    // Screen y grows upward.
    if (pointer.y > startPos.y)
      direction = SwipeDirection::Up;
    else if (pointer.y < startPos.y)
      direction = SwipeDirection::Down;
    else
      return;
  }
  // True for the first swipe since InputButtonUp, which is what empties oldSwipe. InputButtonDown
  // does not, so a press that starts before the last release sends false.
  const bool checkMoreMove = oldSwipe.empty();
  oldSwipe = std::string(SwipeName(direction));
  firstSwipe = false;
  SendSwipe(direction, checkMoreMove, "touch");
}

void PageMainGame::InputButtonUp() {
  firstSwipe = false;
  oldSwipe.clear();
}

void PageMainGame::ResetDoubleTap() { oldTap = kNoTap; }

void PageMainGame::OnSwipe(SwipeDirection direction) {
  // A bound gesture is a whole press of its own: nothing was swiped before it.
  SendSwipe(direction, true, "binding");
}

void PageMainGame::OnDoubleTap() { SendDoubleTap("binding"); }

void PageMainGame::HandleBackKey() {
  if (!CheckNoMessageShow()) return;
  if (Modules::statusGame == StatusGame::play)
    ButtonPauseGameClick();
  else if (Modules::statusGame == StatusGame::menu && containUIMenu && containUIMenu->activeSelf())
    ButtonSettingClick();
}

void PageMainGame::OnPause() {
  // A zero time scale means the game already stands still, so a pause request then opens no
  // dialog.
  if (engine().time().timeScale == 0.0f || Modules::statusGame != StatusGame::play || !CheckNoMessageShow()) return;
  ButtonPauseGameClick();
}

// Enter presses the menu's play button.
void PageMainGame::OnSubmit() {
  // Unlike the back key, this asks for activeInHierarchy, so Enter does nothing while a parent of
  // the menu is hidden.
  if (Modules::statusGame != StatusGame::menu || !containUIMenu || !containUIMenu->activeInHierarchy() ||
      !CheckNoMessageShow())
    return;
  ClickPlayGame(true);
}

void PageMainGame::SendSwipe(SwipeDirection direction, bool checkMoreMove, const char* source) {
  if (EventLog::enabled())
    EventLog::Emit("swipe",
                   {{"direction", SwipeName(direction)}, {"checkMoreMove", checkMoreMove}, {"source", source}});
  // The runner is looked up after the event is logged, so a swipe with no runner still shows in
  // the log.
  HeroController* hero = Runner();
  if (!hero) return;
  switch (direction) {
    case SwipeDirection::Right:
      hero->MoveRight(checkMoreMove);
      break;
    case SwipeDirection::Left:
      hero->MoveLeft(checkMoreMove);
      break;
    case SwipeDirection::Up:
      hero->MoveUp(checkMoreMove);
      break;
    case SwipeDirection::Down:
      hero->MoveDown(checkMoreMove);
      break;
  }
}

void PageMainGame::SendDoubleTap(const char* source) {
  if (EventLog::enabled()) EventLog::Emit("double_tap", {{"source", source}});
  if (HeroController* hero = Runner()) hero->UseSkis();
}

}  // namespace qm
