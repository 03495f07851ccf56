#include "game/runner/HeroController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourcePool.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/GroundTrap.h"
#include "game/runner/RunCamera.h"
#include "game/text/AllLanguages.h"
#include "game/world/BarrierInformation.h"
#include "game/world/TerrainController.h"

namespace qm {
namespace {

// Ground and ceiling rays see solid scenery only: not the runner itself, not pickups.
LayerMask RayMask() { return kAllLayers & ~Layers::Bit(Layers::kHero); }

constexpr float kPlayAreaHalfWidth = 10.0f;  // beyond it the runner has been pushed off the track
constexpr float kPlayAreaFloor = -50.0f;     // below it the runner has fallen off the world
constexpr float kRiseSlowdownStep = 0.01f;   // per frame: the climb slows to 2/3 over 50 frames
constexpr float kRiseSlowdownCap = 1.5f;
constexpr float kLowCeilingMargin = 3.6f;  // a sneakers jump needs this much headroom above its top
constexpr float kFallCheckHeight = 5.5f;   // ground within this distance counts as near
constexpr float kCameraPitchPerSecond = 70.0f;

bool IsYes(const std::string& v) { return v == "YES"; }

}  // namespace

// ---------------------------------------------------------------- lifecycle

void HeroController::Awake() {
  body_ = gameObject().GetComponent<Rigidbody>();
  if (anim::ClipPlayer* player = aniHero.get()) {
    for (const Clip& clip : AllClips())
      if (clip && !player->HasClip(clip->name)) player->AddClip(clip);
  }
  static bool dumpRegistered = false;
  if (!dumpRegistered) {
    dumpRegistered = true;
    DumpRegistry::Register("runner", [] {
      GameObject* runner = Modules::mainCharacter.get();
      HeroController* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
      return hero ? hero->DumpState() : Json();
    });
  }
}

void HeroController::Start() {
  if (GameObject* col = myCollider.get()) {
    originScaleY = col->transform().localScale().y;
    originScaleX = col->transform().localScale().x;
    originPointY = col->transform().localPosition().y;
  }
  if (onlyShowMenu < 1) {
    if (auto* terrain = engine().FindObjectOfType<TerrainController>(true))
      terrain->groundHeight = [self = Ref<HeroController>(this)] { return self ? self->GetGroundNear() : 0.0f; };
  }
}

void HeroController::Update() {
  if (onlyShowMenu >= 1) return;
  if (Modules::statusGame == StatusGame::stop) return;
  ReturnRunBasic();
  RunMoveHero();
  RunJumpHero();
  if (Rigidbody* b = body_.get(); b && b->IsSleeping()) b->WakeUp();
  if (Modules::statusGame == StatusGame::play) {
    const Vec3 p = transform().position();
    if (p.y < kPlayAreaFloor || p.x > kPlayAreaHalfWidth || p.x < -kPlayAreaHalfWidth) EndRunOutOfBounds();
  }
}

void HeroController::RemapRefs(RefRemapper& remap) {
  remap(aniHero);
  remap(pointCheckRay);
  remap(pointShowHero);
  remap(myCollider);
  remap(modelIdelStun);
  remap(modelIdelWin);
  remap(modelIdelLose);
  for (auto& o : listObjectHide) remap(o);
  remap(itemCamera);
  remap(skisHide);
  remap(skisNow);
  remap(myHotAirBalloon);
  remap(body_);
}

// ---------------------------------------------------------------- menu copies and the run start

void HeroController::SetupShowMenu(int indexValue) {
  onlyShowMenu = indexValue;
  if (indexValue < 1) return;
  if (Rigidbody* b = body_.get()) engine().DestroyComponent(*b);
  body_.reset();
  if (GameObject* col = myCollider.get()) engine().Destroy(*col);
  myCollider.reset();
}

void HeroController::ReStart() {
  if (onlyShowMenu >= 1) return;
  if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  ResetStatus();
  ResetDown(false, false);
  numberLaneOld = numberLaneNew = 0;
  handleJumpSkisWall = 0;
  addMoreMove = 0;
  SetPosition({0.0f, transform().position().y, 0.0f});
  oldPointBefore = transform().position();
  checkFalling = false;
  overBonusRoad = false;
  AddForceHero(7.0f);
  typeAniRun = TypeAniRun::runNormal;
  statusHero = StatusHero::run;
  CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
  CancelInvoke();
  Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy), [this] { UpdateFarEnemy(); });
  InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f, [this] { CheckCeintBlock(); });
  LogEvent("hero_restart", {{"y", transform().position().y}});
}

void HeroController::ResetStatus() {
  doneMoveLeftRight = true;
  mesStartMove = false;
  mesStartJump = false;
  doneJumpHero = true;
  mesStartBack = false;
  doneBackHero = true;
}

// ---------------------------------------------------------------- lane changes

void HeroController::MoveLeft(bool checkMoreMove) { Lane(true, checkMoreMove); }
void HeroController::MoveRight(bool checkMoreMove) { Lane(false, checkMoreMove); }

void HeroController::Lane(bool left, bool checkMoreMove) {
  if (!InPlay()) return;
  const char* dir = left ? "left" : "right";
  if (!doneBackHero || !doneMoveLeftRight) {
    if (checkMoreMove) {
      addMoreMove = left ? 1 : 2;
      LogEvent("move_buffered", {{"direction", dir}});
    }
    return;
  }
  const bool outermost = left ? numberLaneOld < 0 : numberLaneOld > 0;
  if (outermost && (IsYes(Modules::gameGuide) || Modules::useBonus || InFlight())) {
    LogEvent("move_refused", {{"direction", dir}, {"lane", numberLaneOld}});
    return;
  }
  GuideStep(left ? 0 : 1);
  PlaySound(Modules::audioSwipeMove);
  MoveHero(left);
  if (!doneJumpHero && !InFlight()) return;  // no side clip in the air
  if (!checkFalling) {
    const TypeAniRun kind = SideAniOf(typeAniRun, left);
    if (kind != TypeAniRun::none) CallAniNew(ClipOf(kind), kind, false, 0.75f, 0.0f, -1.0f);
  }
}

void HeroController::MoveHero(bool moveLeft) {
  if (handleJumpSkisWall != 0) {
    numberLaneNew = numberLaneOld;
    // Riding along a wall: the side of the wall is closed.
    if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
  }
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight;
  if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), transform().position().y, 0.0f};
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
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
  const Vec3 target{moveLeftRight * static_cast<float>(numberLaneNew), p.y, 0.0f};
  const Vec3 next = MoveTowards(p, target, speedMove * engine().time().deltaTime);
  SetPosition(next);
  if ((target.x - next.x) * static_cast<float>(sightCheckMove) <= 0.0f) SetDoneMoveLeftRight();
}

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

void HeroController::AutoControlLast() {
  if (!InPlay()) return;
  switch (addMoreMove) {
    case 1:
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
  if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
}

// ---------------------------------------------------------------- jump

void HeroController::MoveUp(bool checkMoreMove) {
  if (!InPlay()) return;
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
    const float speedMore = power && onFoot ? 2.0f : 1.75f;
    CallAniNew(ClipOf(kind), kind, loop, speedMore, 0.0f, -1.0f);
  }
  statusHero = StatusHero::jump;
}

void HeroController::JumpHero() {
  RemoveForceHero(true);
  ResetDown(false, false);
  checkFalling = false;
  const float y = transform().position().y;
  if (doneMoveLeftRight && doneJumpHero && doneBackHero)
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), y, 0.0f};
  bool kinematic = false;
  countTimeFallNormal = 0.0f;
  timeLerpJump = 1.0f;
  speedJump = numSpeedAct * speedJumpNormal;
  maxHeightJump = y + jumpNormalHeight;
  const char* kind = "normal";
  if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
    kind = "bonus";
    speedJump = numSpeedAct * speedJumpBonus;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpBonusHeight;
    Modules::startBonusRoad = false;
    if (GameObject* panel = Modules::panelBGEffectBonus.get()) {
      panel->SetActive(true);
      if (auto* animator = panel->GetComponent<anim::Animator>()) animator->SetTrigger("TriOpen");
    }
  } else if (Modules::useJumper) {
    kind = "jumper";
    speedJump = numSpeedAct * speedJumpJumper;
    kinematic = true;
    countTimeFallJumper = 0.0f;
    timeLerpJump = 0.03f;
    maxHeightJump = jumpJumperHeight;
    PlaySound(Modules::audioTrapoline);
  } else if (Modules::useRocket) {
    kind = "rocket";
    speedJump = numSpeedAct * speedJumpRocket;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpRocketHeight;
    PlaySound(Modules::audioRocket);
  } else if (Modules::useCable) {
    kind = "cable";
    speedJump = numSpeedAct * speedJumpCable;
    kinematic = true;
    timeLerpJump = 0.02f;
    maxHeightJump = jumpCableHeight;
    PlaySound(Modules::audioCable);
  } else if (Modules::usePower) {
    RaycastHit hit;
    const bool blocked = RayFrom(RayOrigin(), {0.0f, 1.0f, 0.0f}, hit);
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
  SetBodyMode(kinematic, false, false);
  addMoreMove = 0;
  mesStartJump = true;
  timeBeginJump = 1.0f;
  apexReached_ = false;
  if (RunCamera* cam = Camera()) cam->SetTimeFollow(InFlight() ? timeLerpJump * y : timeLerpJump);
  LogEvent("takeoff", {{"kind", kind}, {"y", y}, {"maxHeight", maxHeightJump}, {"speed", speedJump}});
}

void HeroController::RunJumpHero() {
  if (Modules::statusGame == StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
  timeBeginJump = std::min(timeBeginJump + kRiseSlowdownStep, kRiseSlowdownCap);
  const Vec3 p = transform().position();
  const Vec3 target{p.x, maxHeightJump, 0.0f};
  const float dt = engine().time().deltaTime;
  const Vec3 next = MoveTowards(p, target, speedJump / timeBeginJump * dt);
  SetPosition(next);
  if (target.y - next.y <= 0.0f) {
    SetFallJumpHero();
    return;
  }
  const bool climbing = (Modules::useJumper && next.y < jumpJumperHeight) ||
                        (Modules::useRocket && next.y < jumpRocketHeight) ||
                        (Modules::useCable && next.y < jumpCableHeight);
  if (climbing) {
    if (RunCamera* cam = Camera()) {
      cam->SetTimeFollow(timeLerpJump * next.y);
      cam->LowerPitch(kCameraPitchPerSecond * dt);
    }
  }
}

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
  const bool bonusEntry = Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad;
  if (bonusEntry && !Modules::startBonusRoad) {
    // The runner waits at the top of the entry jump while the screen covers the scene change.
    GameObject* panel = Modules::panelBGEffectBonus.get();
    auto* animator = panel ? panel->GetComponent<anim::Animator>() : nullptr;
    if (!hideMeshBonus && animator && animator->IsInState("BGEffectBonusRoadShow")) {
      hideMeshBonus = true;
      for (Transform* child : transform().children()) child->gameObject().SetActive(false);
      numberLaneOld = numberLaneNew = 0;
      SetPosition({0.0f, transform().position().y, 0.0f});
      oldPointBefore = transform().position();
      animator->SetTrigger("TriClose");
    }
    SetPosition({transform().position().x, jumpBonusHeight, 0.0f});
    return;
  }
  if (bonusEntry) {
    Modules::statusGame = StatusGame::play;
    Modules::startBonusRoad = false;
    doneMoveLeftRight = true;
    mesStartMove = false;
    mesStartBack = false;
    doneBackHero = true;
    hideMeshBonus = false;
    for (Transform* child : transform().children()) child->gameObject().SetActive(true);
    SetAniFalling();
    if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  } else if (Modules::useJumper) {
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
  SetRigibodyNormal();
  oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), transform().position().y, 0.0f};
  AddForceHero(7.0f);
  if (InFlight()) {
    if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  }
  LogEvent("fall", {{"cause", "jump"}, {"y", transform().position().y}});
}

void HeroController::HandleOnTerrain() {
  oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), transform().position().y, 0.0f};
  doneJumpHero = true;
  mesStartJump = false;
  checkFalling = false;
  if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  statusHero = StatusHero::run;
  LogEvent("land", {{"y", transform().position().y}, {"lane", numberLaneOld}});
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
  SetRigibodyNormal();
  AddForceHero(20.0f);  // a roll in the air dives to the ground
  const TypeAniRun kind = RollAniOf(typeAniRun);
  if (kind != TypeAniRun::none) CallAniNew(ClipOf(kind), kind, false, 1.0f, 0.0f, -1.0f);
  if (GameObject* col = myCollider.get()) {
    Transform& t = col->transform();
    const Vec3 s = t.localScale();
    t.SetLocalScale({s.x, originScaleY * 0.5f, s.z});
    const Vec3 lp = t.localPosition();
    t.SetLocalPosition({lp.x, originPointY * 0.5f, lp.z});
  }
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
  if (phase == StatusGame::flyScene || phase == StatusGame::bonusEffect || InFlight() || !doneJumpHero) return false;
  SetRigibodyNormal();
  if (addFore) AddForceHero(7.0f);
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
  if (!RayFrom(origin, {0.0f, -1.0f, 0.0f}, hit)) return true;
  if (const auto* trap = hit.gameObject ? hit.gameObject->GetComponent<GroundTrap>() : nullptr)
    return !trap->GetStatusTrap();
  return std::fabs(hit.point.y - origin.y) <= heightCheck;
}

float HeroController::GetGroundNear() {
  Vec3 origin{0.0f, RayOrigin().y, 0.0f};
  for (int i = 0; i < 6; ++i) {
    RaycastHit hit;
    if (!RayFrom(origin, {0.0f, -1.0f, 0.0f}, hit)) return 0.0f;
    const auto* barrier = hit.gameObject->GetComponent<BarrierInformation>();
    if (hit.gameObject->layer() == Layers::kTerrain && !barrier) return hit.point.y;
    if (barrier && barrier->neverDestroy) return hit.point.y;
    origin = {0.0f, hit.point.y - 0.1f, 0.0f};
  }
  return 0.0f;
}

void HeroController::CheckCeintBlock() {
  if (!InPlay() || IsYes(Modules::gameGuide) || Modules::useBonus) return;
  RaycastHit hit;
  if (!RayFrom(RayOrigin(), {0.0f, 1.0f, 0.0f}, hit)) {
    Modules::allowUseHoverbike = true;
  } else if (hit.gameObject->layer() != Layers::kDefault) {
    Modules::allowUseHoverbike = false;
  }
}

void HeroController::UpdateFarEnemy() {
  Modules::distanceEnemy = Modules::distanceEnemy + 1;
  if (Modules::distanceEnemy >= 3) Modules::distanceEnemy = 2;
}

// Contacts: only the landing and the drop off an edge are handled here; the side and head-on
// rules (stumbles, bounce backs, crashes) build on top of these.
void HeroController::OnCollisionEnter(const Collision& collision) {
  if (onlyShowMenu >= 1 || !collision.gameObject) return;
  const StatusGame phase = Modules::statusGame;
  if (phase != StatusGame::play && phase != StatusGame::flyScene) {
    checkEnterExitCol = collision.gameObject->instanceId();
    return;
  }
  doneJumpHero = true;
  if (phase != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
  typeCollider = TypeCollider::front;
  if (collision.contactCount() > 0) {
    const ContactPoint& contact = collision.GetContact(collision.contactCount() - 1);
    GameObject* col = myCollider.get();
    const Vec3 local =
        col ? col->transform().InverseTransformPoint(contact.point) : transform().InverseTransformPoint(contact.point);
    const float under = isDown ? -0.1f : -0.4f;
    if (local.y < under) {
      typeCollider = TypeCollider::bottom;
      const auto* barrier = collision.gameObject->GetComponent<BarrierInformation>();
      const Transform& o = *collision.transform;
      if (barrier && barrier->typeBarrier != TypeBarrier::neverFall &&
          contact.point.y < o.localScale().y * 0.5f + o.position().y - 1.5f)
        typeCollider = TypeCollider::front;
    }
  }
  if (typeCollider == TypeCollider::bottom) checkEnterExitCol = collision.gameObject->instanceId();
  if (InFlight()) return;
  if (typeCollider == TypeCollider::bottom && checkFalling) {
    HandleOnTerrain();
    if (!isDown) SetReturnRunBasic(false);
    AutoControlLast();
  }
}

void HeroController::OnCollisionExit(const Collision& collision) {
  if (onlyShowMenu >= 1 || !collision.gameObject) return;
  if (!InPlay() || collision.gameObject->instanceId() != checkEnterExitCol) return;
  if (mesStartMove || mesStartJump || mesStartBack) return;
  SetRigibodyNormal();
  AddForceHero(7.0f);
  if (!isDown && !CheckNearGround(kFallCheckHeight)) {
    checkFalling = true;
    SetAniFalling();
    if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
    LogEvent("fall", {{"cause", "edge"}, {"y", transform().position().y}});
  }
}

// ---------------------------------------------------------------- body modes and kicks

void HeroController::AddForceHero(float value) {
  Rigidbody* b = body_.get();
  if (!b) return;
  b->SetVelocity(Vec3(0.0f));
  b->SetAngularVelocity(Vec3(0.0f));
  b->AddForce({0.0f, -value * Modules::speedGame * numSpeedAct, 0.0f}, ForceMode::VelocityChange);
  b->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
  Rigidbody* b = body_.get();
  if (!b) return;
  b->SetVelocity(Vec3(0.0f));
  b->SetAngularVelocity(Vec3(0.0f));
  if (sleep) b->Sleep();
}

void HeroController::SetRigibodyNormal() { SetBodyMode(false, true, true); }

void HeroController::SetBodyMode(bool kinematic, bool gravity, bool interpolate) {
  Rigidbody* b = body_.get();
  if (!b) return;
  b->isKinematic = kinematic;
  b->useGravity = gravity;
  b->interpolation = interpolate ? Interpolation::Interpolate : Interpolation::None;
}

// ---------------------------------------------------------------- the first-run guide

void HeroController::GuideStep(int atStep) {
  if (!IsYes(Modules::gameGuide) || Modules::stepGuide != atStep) return;
  struct Step {
    const LangText* text;
    bool showArrow;
    float arrowZ;
  };
  static const Step kSteps[] = {
      {&AllLanguages::playSwipeRight, true, 180.0f},
      {&AllLanguages::playSwipeUp, true, 270.0f},
      {&AllLanguages::playSwipeDown, true, 90.0f},
      {&AllLanguages::playUseHoverboard, false, 0.0f},
  };
  if (atStep < 0 || atStep > 3) return;
  const Step& step = kSteps[atStep];
  Modules::stepGuide = atStep + 1;
  if (GameObject* panel = Modules::panelGameGuide.get()) {
    if (GameObject* text = panel->FindChild("TextGuide"))
      if (auto* t = text->GetComponent<ui::Text>()) t->SetText(std::string((*step.text)[Modules::indexLanguage]));
    if (GameObject* arrow = panel->FindChild("ArrowGuide")) {
      if (step.showArrow)
        arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, step.arrowZ});
      else
        arrow->SetActive(false);
    }
  }
  LogEvent("guide_step", {{"step", Modules::stepGuide}});
}

void HeroController::RemoveGuide() {
  if (GameObject* panel = Modules::panelGameGuide.get()) panel->SetActive(false);
  LogEvent("guide_removed", {});
}

// ---------------------------------------------------------------- helpers

bool HeroController::InPlay() const { return Modules::statusGame == StatusGame::play; }

bool HeroController::InFlight() const { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

Vec3 HeroController::RayOrigin() const {
  const GameObject* point = pointCheckRay.get();
  return point ? point->transform().position() : transform().position();
}

bool HeroController::RayFrom(const Vec3& origin, const Vec3& direction, RaycastHit& hit) {
  return PhysicsWorld::Of(engine()).Raycast(origin, direction, hit, PhysicsWorld::kNoLimit, RayMask(),
                                            QueryTriggers::Ignore);
}

void HeroController::SetPosition(const Vec3& p) { transform().SetPosition(p); }

void HeroController::PlaySound(const AudioClipRef& clip) {
  if (!clip || Modules::volumeAction != 1) return;
  if (AudioSource* source = FirstFreeSource(Modules::audioSource)) {
    source->SetClip(clip);
    source->SetPitch(1.0f);
    source->SetLoop(false);
    source->Play();
  }
}

void HeroController::EndRunOutOfBounds() {
  const Vec3 p = transform().position();
  LogEvent("out_of_bounds", {{"x", p.x}, {"y", p.y}});
  Modules::startViewOnline = false;
  Modules::statusGame = StatusGame::over;
}

RunCamera* HeroController::Camera() {
  if (Component* c = camera_.get()) return dynamic_cast<RunCamera*>(c);
  for (GameObject* root : engine().roots()) {
    for (Component* c : root->GetComponentsInChildren<Component>(true)) {
      if (auto* cam = dynamic_cast<RunCamera*>(c)) {
        camera_ = c;
        return cam;
      }
    }
  }
  return nullptr;
}

void HeroController::LogEvent(std::string_view type, Json fields) const {
  if (!EventLog::enabled() || onlyShowMenu >= 1) return;
  EventLog::Emit(type, std::move(fields));
}

Json HeroController::DumpState() const {
  const Vec3 p = transform().position();
  Json::Object o;
  o.emplace_back("x", p.x);
  o.emplace_back("y", p.y);
  o.emplace_back("z", p.z);
  o.emplace_back("laneOld", numberLaneOld);
  o.emplace_back("laneNew", numberLaneNew);
  o.emplace_back("statusHero", StatusHeroName(statusHero));
  o.emplace_back("typeAniRun", TypeAniRunName(typeAniRun));
  o.emplace_back("mesAniRunNow", TypeAniRunName(mesAniRunNow));
  o.emplace_back("clip", aniHero ? aniHero->playingClip() : std::string());
  o.emplace_back("addMoreMove", addMoreMove);
  o.emplace_back("isDown", isDown);
  o.emplace_back("mesStartMove", mesStartMove);
  o.emplace_back("doneMoveLeftRight", doneMoveLeftRight);
  o.emplace_back("stopMoveLeftRight", stopMoveLeftRight);
  o.emplace_back("mesStartJump", mesStartJump);
  o.emplace_back("doneJumpHero", doneJumpHero);
  o.emplace_back("checkFalling", checkFalling);
  o.emplace_back("mesStartBack", mesStartBack);
  o.emplace_back("doneBackHero", doneBackHero);
  o.emplace_back("handleJumpSkisWall", handleJumpSkisWall);
  o.emplace_back("maxHeightJump", maxHeightJump);
  o.emplace_back("timeBeginJump", timeBeginJump);
  o.emplace_back("countTimeFallNormal", countTimeFallNormal);
  o.emplace_back("countTimeFallPower", countTimeFallPower);
  o.emplace_back("countTimeFallJumper", countTimeFallJumper);
  o.emplace_back("oldPointBefore", Json(Json::Array{oldPointBefore.x, oldPointBefore.y, oldPointBefore.z}));
  o.emplace_back("onlyShowMenu", onlyShowMenu);
  if (const Rigidbody* b = body_.get()) {
    o.emplace_back("velocityY", b->velocity().y);
    o.emplace_back("kinematic", b->isKinematic);
    o.emplace_back("gravity", b->useGravity);
  }
  return Json(std::move(o));
}

}  // namespace qm
