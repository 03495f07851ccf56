// The runner's flights: the take-off of the trampoline, jetpack and hoverbike climbs, and the
// camera that follows the climb.
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/runner/RunCamera.h"

namespace qm {

using namespace hero;

namespace {

// Camera follow lag per metre of height while a flight climbs.
constexpr float kJumperFollowLag = 0.03f;
constexpr float kFlightFollowLag = 0.02f;

}  // namespace

const char* HeroController::TakeOffFlight() {
  float speed = 0.0f;
  const char* kind = nullptr;
  if (Modules::useJumper) {
    kind = "jumper";
    speed = speedJumpJumper;
    countTimeFallJumper = 0.0f;
    timeLerpJump = kJumperFollowLag;
    maxHeightJump = jumpJumperHeight;
    PlaySound(Modules::audioTrapoline);
  } else if (Modules::useRocket) {
    kind = "rocket";
    speed = speedJumpRocket;
    timeLerpJump = kFlightFollowLag;
    maxHeightJump = jumpRocketHeight;
    PlaySound(Modules::audioRocket);
  } else if (Modules::useCable) {
    kind = "cable";
    speed = speedJumpCable;
    timeLerpJump = kFlightFollowLag;
    maxHeightJump = jumpCableHeight;
    PlaySound(Modules::audioCable);
  } else {
    return nullptr;
  }
  speedJump = numSpeedAct * speed;
  return kind;
}

void HeroController::ClimbFlight(float height, float dt) {
  const bool climbing = (Modules::useJumper && height < jumpJumperHeight) ||
                        (Modules::useRocket && height < jumpRocketHeight) ||
                        (Modules::useCable && height < jumpCableHeight);
  if (!climbing) return;
  if (RunCamera* cam = Camera()) {
    cam->SetTimeFollow(timeLerpJump * height);
    cam->LowerPitch(kCameraPitchPerSecond * dt);
  }
}

}  // namespace qm
