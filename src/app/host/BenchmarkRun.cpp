#include "app/host/BenchmarkRun.h"

#include <array>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace qm::app {

namespace {
// Back and forth across the lanes with a jump and a roll, ending in the lane it started in.
constexpr std::array<SwipeDirection, 6> kSwipes = {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Right,
                                                   SwipeDirection::Left, SwipeDirection::Up,    SwipeDirection::Down};
}  // namespace

void BenchmarkRun::BeforeFrame(const Engine& engine, Input& input) {
  if (engine.activeScene() != content::kMainScene) return;
  const double now = engine.time().unscaledTime;
  if (!started_) {
    input.InjectTap(input.screenSize() * 0.5f);
    started_ = true;
    nextSwipe_ = now + 1.0;  // the camera swings into the run view first
    return;
  }
  if (now < nextSwipe_) return;
  input.InjectSwipe(kSwipes[static_cast<size_t>(swipes_++) % kSwipes.size()]);
  nextSwipe_ = now + kSwipeEvery;
}

}  // namespace qm::app
