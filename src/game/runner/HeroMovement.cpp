// The runner's movement: lane changes with their buffered swipe, the jump with its apex hang, the
// roll, falling, the ground check and the body's kicks and modes.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Modules.h"
#include "game/runner/BodySquash.h"
#include "game/runner/GroundTrap.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/runner/RunCamera.h"
#include "game/world/BarrierInformation.h"

namespace qm {

using namespace hero;

// ---------------------------------------------------------------- lane changes

void HeroController::MoveLeft(bool checkMoreMove) { Lane(true, checkMoreMove); }
void HeroController::MoveRight(bool checkMoreMove) { Lane(false, checkMoreMove); }

// Both sideways swipes come through here. A swipe made during a lane change, or while doneBackHero
// is false, is buffered when checkMoreMove is set and dropped otherwise.
void HeroController::Lane(bool left, bool checkMoreMove) {
  if (!InPlay()) return;
  const char* dir = left ? "left" : "right";
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) {
      // There is one buffer slot for all four directions (1 left, 2 right, 3 up, 4 down), so a
      // later swipe replaces an earlier one.
      addMoreMove = left ? 1 : 2;
      LogEvent("move_buffered", {{"direction", dir}});
    }
    return;
  }
  // Lanes run from -1 to 1. In the guide, on the bonus road and in flight, a left swipe from lane
  // -1 is refused here; in other modes it goes on to MoveHero, which then aims at lane -2.
  const bool outermost = left ? numberLaneOld < 0 : numberLaneOld > 0;
  if (outermost && (IsYes(Modules::gameGuide) || Modules::useBonus || InFlight())) {
    LogEvent("move_refused", {{"direction", dir}, {"lane", numberLaneOld}});
    return;
  }
  GuideStep(left ? 0 : 1);
  PlaySound(Modules::audioSwipeMove);
  MoveHero(left);
  // A flight also keeps doneJumpHero false, so it is tested separately and still gets its side
  // clip.
  if (!doneJumpHero && !InFlight()) return;  // no side clip in the air
  if (!checkFalling) {
    const TypeAniRun kind = SideAniOf(typeAniRun, left);
    if (kind != TypeAniRun::none) CallAniNew(ClipOf(kind), kind, false, kSideStepClipSpeed, 0.0f, kNoSpeedCap);
  }
}

// Only sets up the slide; RunMoveHero carries it out frame by frame. A wall ride stops a move
// toward the wall before any state of the slide changes, while a move away from it goes on.
void HeroController::MoveHero(bool moveLeft) {
  if (handleJumpSkisWall != 0) {
    numberLaneNew = numberLaneOld;
    // Riding along a wall: the side of the wall is closed.
    if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
  }
  // Ends a roll first so the collider is back at full height. Both arguments are false, so there
  // is no downward kick and no ground check that could start a fall in mid-step.
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight;
  if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  // Records where the slide began, computed from the lane number and not from the current x. With
  // a lane spacing of 2, lane -1 gives x = -2.
  oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), transform().position().y, 0.0f};
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
  // The sign of travel, which RunMoveHero uses to recognise arrival from either side.
  sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
  doneMoveLeftRight = false;
  mesStartMove = true;
  stopMoveLeftRight = false;
  addMoreMove = 0;
  LogEvent("move_started", {{"direction", moveLeft ? "left" : "right"},
                            {"from", numberLaneOld},
                            {"to", numberLaneNew},
                            {"speed", speedMove}});
}

void HeroController::RunMoveHero() {
  const StatusGame phase = Modules::statusGame;
  if (phase == StatusGame::flyScene || phase == StatusGame::bonusEffect) mesStartMove = false;
  if (stopMoveLeftRight || !mesStartMove) return;
  const Vec3 p = transform().position();
  // The target takes the current height, so the slide changes only x and can run together with a
  // jump or a fall.
  const Vec3 target{moveLeftRight * static_cast<float>(numberLaneNew), p.y, 0.0f};
  const Vec3 next = MoveTowards(p, target, speedMove * engine().time().deltaTime);
  SetPosition(next);
  // The product stays positive while the runner is short of the target. Moving left from x = 0 to
  // -2, at x = -1.5 it is (-2 + 1.5) * -1 = 0.5; at -2 it is 0 and the move is finished.
  if ((target.x - next.x) * static_cast<float>(sightCheckMove) <= 0.0f) SetDoneMoveLeftRight();
}

// Completes the lane change. The flags and numberLaneOld must be updated before the last two
// calls: AutoControlLast may start the next slide at once, and Lane would only buffer it again
// while doneMoveLeftRight was false.
void HeroController::SetDoneMoveLeftRight() {
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  doneMoveLeftRight = true;
  mesStartMove = false;
  SetPosition({moveLeftRight * static_cast<float>(numberLaneNew), transform().position().y, 0.0f});
  numberLaneOld = numberLaneNew;
  oldPointBefore = transform().position();
  LogEvent("move_done", {{"lane", numberLaneOld}, {"x", oldPointBefore.x}});
  SetFallingAfterAction(true, true);
  AutoControlLast();
}

// Passes true, so a swipe that still cannot run goes back into the buffer. The slot is not cleared
// here but by the action that starts: MoveHero, JumpHero or MoveDown.
void HeroController::AutoControlLast() {
  if (!InPlay()) return;
  switch (addMoreMove) {
    case 1:
      // A buffered swipe outward from an edge lane is skipped, because Lane itself would let it
      // through in an ordinary run.
      if (numberLaneOld != -1) MoveLeft(true);
      break;
    case 2:
      if (numberLaneOld != 1) MoveRight(true);
      break;
    case 3:
      MoveUp(true);
      break;
    case 4:
      MoveDown(true);
      break;
    default:
      break;
  }
}

void HeroController::RemoveSpeedSlow() {
  // Lifts only a slowdown: 0.6 becomes 1, while a boost such as 1.3 is left alone.
  if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

// ---------------------------------------------------------------- jump

void HeroController::MoveUp(bool checkMoreMove) {
  if (!InPlay()) return;
  // Needs the previous jump to be finished, but not the lane change, so the runner can jump in the
  // middle of a side step.
  if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
    if (checkMoreMove) {
      addMoreMove = 3;
      LogEvent("move_buffered", {{"direction", "up"}});
    }
    return;
  }
  GuideStep(2);
  PlaySound(Modules::audioSwipeUp);
  JumpHero();
  const bool power = Modules::usePower;
  const TypeAniRun kind = JumpAniOf(typeAniRun, power);
  if (kind != TypeAniRun::none) {
    const bool onFoot = typeAniRun == TypeAniRun::runNormal || typeAniRun == TypeAniRun::runMagnet;
    const bool loop = power && onFoot;
    const float speedMore = power && onFoot ? kPowerJumpClipSpeed : kJumpClipSpeed;
    CallAniNew(ClipOf(kind), kind, loop, speedMore, 0.0f, kNoSpeedCap);
  }
  statusHero = StatusHero::jump;
}

// Chooses the height, speed and body mode of the climb, then leaves the climb to RunJumpHero. The
// normal jump's values are set first and a special take-off overwrites them.
void HeroController::JumpHero() {
  RemoveForceHero(true);
  ResetDown(false, false);
  checkFalling = false;
  const float y = transform().position().y;
  // During a lane change oldPointBefore keeps the start of that slide, so it is renewed only when
  // no other action is in progress.
  if (doneMoveLeftRight && doneJumpHero && doneBackHero)
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), y, 0.0f};
  bool kinematic = false;
  countTimeFallNormal = 0.0f;
  timeLerpJump = 1.0f;
  speedJump = numSpeedAct * speedJumpNormal;
  // Normal and power jumps are measured from the take-off height, while the bonus entry and the
  // flights use a fixed world height. From y = 3, a jump height of 2 peaks at 5.
  maxHeightJump = y + jumpNormalHeight;
  const char* kind = "normal";
  // The order of the branches is a priority: bonus entry, then a flight, then the power jump. Only
  // the first two make the body kinematic.
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    kind = "bonus";
    speedJump = numSpeedAct * speedJumpBonus;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpBonusHeight;
    // While this is false, SetFallJumpHero holds the runner at the top of the entry jump.
    Modules::startBonusRoad = false;
    CoverBonusEntry();
  } else if (const char* flight = TakeOffFlight()) {
    kind = flight;
    kinematic = true;
  } else if (Modules::usePower) {
    RaycastHit hit;
    // The high jump needs a clear space above. Under a low ceiling the normal height and speed
    // stay, but the power hang counter is still reset, so the longer hang at the top applies
    // either way.
    const bool blocked = RayFrom(RayOrigin(), kRayUp, hit);
    if (!blocked || hit.point.y > y + jumpPowerHeight + kLowCeilingMargin) {
      kind = "power";
      speedJump = numSpeedAct * speedJumpPower;
      maxHeightJump = y + jumpPowerHeight;
    } else {
      kind = "power_low_ceiling";
    }
    countTimeFallPower = 0.0f;
  }
  doneJumpHero = false;
  // Must follow ResetDown, which can switch gravity back on through SetRigibodyNormal. Gravity
  // stays off during the climb because the script writes the height.
  SetBodyMode(kinematic, false, false);
  addMoreMove = 0;
  mesStartJump = true;
  timeBeginJump = 1.0f;
  apexReached_ = false;
  // A flight's follow time grows with height: a jetpack taking off at y = 5 starts with 0.02 * 5 =
  // 0.1, and ClimbFlight keeps it in step as the runner rises. Other jumps use timeLerpJump as it
  // is.
  if (RunCamera* cam = Camera()) cam->SetTimeFollow(InFlight() ? timeLerpJump * y : timeLerpJump);
  LogEvent("takeoff", {{"kind", kind}, {"y", y}, {"maxHeight", maxHeightJump}, {"speed", speedJump}});
}

void HeroController::RunJumpHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
  // The divisor starts from 1 and grows up to the cap, so the climb is fastest at take-off and
  // slows toward the top.
  timeBeginJump = std::min(timeBeginJump + kRiseSlowdownStep, kRiseSlowdownCap);
  const Vec3 p = transform().position();
  const Vec3 target{p.x, maxHeightJump, 0.0f};
  const float dt = engine().time().deltaTime;
  const Vec3 next = MoveTowards(p, target, speedJump / timeBeginJump * dt);
  SetPosition(next);
  // At the top mesStartJump stays true until the fall begins, so SetFallJumpHero runs again on
  // every following call. Its hang counters depend on that.
  if (target.y - next.y <= 0.0f) {
    SetFallJumpHero();
    return;
  }
  ClimbFlight(next.y, dt);
}

// Called repeatedly at the apex. Each early return means the runner hangs for another frame; only
// the code after the last timer starts the fall.
void HeroController::SetFallJumpHero() {
  const float dt = engine().time().deltaTime;
  if (!apexReached_) {
    apexReached_ = true;
    LogEvent("apex", {{"y", transform().position().y}});
  }
  if (handleJumpSkisWall != 0) {
    // A wall ride ends at its apex; the bounce back off the wall follows from the collision rules.
    handleJumpSkisWall = 0;
    return;
  }
  RemoveSpeedSlow();
  // A jetpack or hoverbike flight hovers at its apex for as long as its timer runs.
  if (FlightTimerRunning()) return;
  const bool bonusEntry = Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad;
  if (bonusEntry && !Modules::startBonusRoad) {
    // The runner waits at the top of the entry jump while the screen covers the scene change.
    WaitAtBonusEntry();
    return;
  }
  if (bonusEntry) {
    LandOnBonusRoad();
  } else if (Modules::useJumper) {
    // The trampoline and power hangs come before the normal one, so the times add up: 0.5 s here
    // and 0.1 s for timeFallNormal hold the runner for about 0.6 s. A trampoline in use takes
    // precedence over the power jump.
    if (countTimeFallJumper < timeFallJumper) {
      countTimeFallJumper += dt;
      return;
    }
  } else if (Modules::usePower) {
    if (countTimeFallPower < timeFallPower) {
      countTimeFallPower += dt;
      return;
    }
  }
  // Every jump hangs at its top a moment before it falls.
  if (countTimeFallNormal < timeFallNormal) {
    countTimeFallNormal += dt;
    return;
  }
  checkFalling = true;
  mesStartJump = false;
  // The body must be dynamic again before the kick, since a kinematic body does not respond to
  // forces. doneJumpHero stays false here; HandleOnTerrain sets it on landing.
  SetRigibodyNormal();
  oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), transform().position().y, 0.0f};
  AddForceHero(kSettleKick);
  LogEvent("fall", {{"cause", "jump"}, {"y", transform().position().y}});
  if (EndFlightAtFall()) {
    if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  }
}

void HeroController::HandleOnTerrain() {
  oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), transform().position().y, 0.0f};
  doneJumpHero = true;
  mesStartJump = false;
  checkFalling = false;
  if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  statusHero = StatusHero::run;
  ShowImpact(kLandingSquash, kLandingSquashSeconds, 0.0f, 0.0f);
  LogEvent("land", {{"y", transform().position().y}, {"lane", numberLaneOld}});
}

void HeroController::ShowImpact(float squash, float squashSeconds, float shakeMetres, float shakeSeconds) {
  if (auto* body = gameObject().GetComponent<BodySquash>()) body->Squash(squash, squashSeconds);
  // A landing passes 0 for the shake, so it squashes the body without moving the camera.
  if (shakeMetres <= 0.0f) return;
  if (RunCamera* cam = Camera()) cam->Shake(shakeMetres, shakeSeconds);
}

// ---------------------------------------------------------------- roll

void HeroController::MoveDown(bool checkMoreMove) {
  if (!InPlay()) return;
  if (!doneBackHero || isDown || !CheckAniAllowDown()) {
    if (checkMoreMove) {
      addMoreMove = 4;
      LogEvent("move_buffered", {{"direction", "down"}});
    }
    return;
  }
  GuideStep(3);
  PlaySound(Modules::audioSwipeDown);
  // Gives the body back to physics before the dive kick, which matters when the roll interrupts a
  // climb.
  SetRigibodyNormal();
  AddForceHero(kRollDiveKick);
  const TypeAniRun kind = RollAniOf(typeAniRun);
  if (kind != TypeAniRun::none) CallAniNew(ClipOf(kind), kind, false, kActionClipSpeed, 0.0f, kNoSpeedCap);
  if (GameObject* col = myCollider.get()) {
    Transform& t = col->transform();
    const Vec3 s = t.localScale();
    // Scale and centre height are both halved from the stored originals, which keeps the bottom in
    // place: a collider 2 high centred at 1 spans 0 to 2, and becomes 1 high centred at 0.5,
    // spanning 0 to 1.
    t.SetLocalScale({s.x, originScaleY * 0.5f, s.z});
    const Vec3 lp = t.localPosition();
    t.SetLocalPosition({lp.x, originPointY * 0.5f, lp.z});
  }
  // Read before the flags below are overwritten. Clearing mesStartJump then cancels the climb, and
  // setting doneJumpHero lets a new jump be accepted by that test without waiting for a landing.
  const bool inAir = !doneJumpHero || checkFalling;
  mesStartJump = false;
  isDown = true;
  doneJumpHero = true;
  addMoreMove = 0;
  LogEvent("roll", {{"inAir", inAir}, {"y", transform().position().y}});
}

bool HeroController::ResetDown(bool addFore, bool checkDown) {
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  // Cleared before SetFallingAfterAction, which does not start a fall while isDown is set.
  isDown = false;
  if (GameObject* col = myCollider.get()) {
    Transform& t = col->transform();
    const Vec3 s = t.localScale();
    t.SetLocalScale({s.x, originScaleY, s.z});
    const Vec3 lp = t.localPosition();
    t.SetLocalPosition({lp.x, originPointY, lp.z});
  }
  LogEvent("roll_end", {});
  return SetFallingAfterAction(addFore, checkDown);
}

// ---------------------------------------------------------------- falling and the ground

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
  const StatusGame phase = Modules::statusGame;
  // Leaves the body alone while a scripted climb, a flight or a scene change controls the height;
  // switching gravity on here would pull the runner out of it.
  if (phase == StatusGame::flyScene || phase == StatusGame::bonusEffect || InFlight() || !doneJumpHero) return false;
  SetRigibodyNormal();
  if (addFore) AddForceHero(kSettleKick);
  // A roll in progress suppresses the fall, so a lane change that ends during a roll does not
  // replace the roll with the falling state.
  if (checkDown && !CheckNearGround(kFallCheckHeight) && !isDown) {
    checkFalling = true;
    SetAniFalling();
    LogEvent("fall", {{"cause", "no_ground"}, {"y", transform().position().y}});
    return true;
  }
  return false;
}

bool HeroController::CheckNearGround(float heightCheck) {
  const Vec3 origin = RayOrigin();
  RaycastHit hit;
  // Nothing below at all is no ground: a runner pushed off the track falls instead of running on air.
  if (!RayFrom(origin, kRayDown, hit)) return false;
  // Over a trap its own status decides, whatever the distance to it; heightCheck applies only to
  // other surfaces.
  if (const auto* trap = hit.gameObject ? hit.gameObject->GetComponent<GroundTrap>() : nullptr)
    return !trap->GetStatusTrap();
  return std::fabs(hit.point.y - origin.y) <= heightCheck;
}

// Casts down at x = 0 and passes through whatever is not walkable. Terrain without a
// BarrierInformation counts as ground, and so does a barrier marked neverDestroy. Returns 0 when
// nothing suitable is found within kMaxStackedHits rays.
float HeroController::GetGroundNear() {
  Vec3 origin{0.0f, RayOrigin().y, 0.0f};
  for (int i = 0; i < kMaxStackedHits; ++i) {
    RaycastHit hit;
    if (!RayFrom(origin, kRayDown, hit)) return 0.0f;
    const auto* barrier = hit.gameObject->GetComponent<BarrierInformation>();
    if (hit.gameObject->layer() == Layers::kTerrain && !barrier) return hit.point.y;
    if (barrier && barrier->neverDestroy) return hit.point.y;
    // Restarts a little below the last hit so the next ray does not meet the same surface again.
    origin = {0.0f, hit.point.y - kStackedHitStep, 0.0f};
  }
  return 0.0f;
}

// An open sky allows the hoverbike and an object overhead forbids it, except that a hit on the
// default layer leaves the current setting unchanged.
void HeroController::CheckCeintBlock() {
  if (!InPlay() || IsYes(Modules::gameGuide) || Modules::useBonus) return;
  RaycastHit hit;
  // Through SetAllowHoverbike, so the head-start button's lock follows.
  if (!RayFrom(RayOrigin(), kRayUp, hit)) {
    Modules::SetAllowHoverbike(true);
  } else if (hit.gameObject->layer() != Layers::kDefault) {
    Modules::SetAllowHoverbike(false);
  }
}

void HeroController::UpdateFarEnemy() {
  // The chaser falls back one step, to 2 at most: 0 becomes 1, 1 becomes 2, and 2 goes to 3 and is
  // set back to 2.
  Modules::distanceEnemy = Modules::distanceEnemy + 1;
  if (Modules::distanceEnemy >= 3) Modules::distanceEnemy = 2;
}

// ---------------------------------------------------------------- body modes and kicks

void HeroController::AddForceHero(float value) {
  Rigidbody* b = body_.get();
  if (!b) return;
  // Old motion is cleared first, so the kick replaces the velocity instead of adding to it. A
  // value of 2 at speedGame 1.5 and numSpeedAct 1 gives 3 units per second downward, whatever the
  // body's mass.
  b->SetVelocity(Vec3(0.0f));
  b->SetAngularVelocity(Vec3(0.0f));
  b->AddForce({0.0f, -value * Modules::speedGame * numSpeedAct, 0.0f}, ForceMode::VelocityChange);
  // JumpHero puts the body to sleep through RemoveForceHero, so it is woken explicitly.
  b->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
  Rigidbody* b = body_.get();
  if (!b) return;
  b->SetVelocity(Vec3(0.0f));
  b->SetAngularVelocity(Vec3(0.0f));
  if (sleep) b->Sleep();
}

// The physics-driven mode for running, rolling and falling: dynamic, with gravity and
// interpolation.
void HeroController::SetRigibodyNormal() { SetBodyMode(false, true, true); }

void HeroController::SetBodyMode(bool kinematic, bool gravity, bool interpolate) {
  Rigidbody* b = body_.get();
  if (!b) return;
  b->isKinematic = kinematic;
  b->useGravity = gravity;
  b->interpolation = interpolate ? Interpolation::Interpolate : Interpolation::None;
}

}  // namespace qm
