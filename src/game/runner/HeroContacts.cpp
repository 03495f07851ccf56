// The runner's contacts: what touching a solid object means during a run. A contact is classed by
// the side it touches (under the runner, left, right, head-on) and by the obstacle's kind; that
// class decides between a landing, a stumble with a bounce back into the old lane, a wall ride on
// the board and a fatal crash. The crash waits a moment, then the save-me offer follows.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Modules.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/runner/RunCamera.h"
#include "game/ui/DialogSupport.h"
#include "game/world/BarrierController.h"
#include "game/world/BarrierInformation.h"
#include "game/world/ItemInformation.h"

namespace qm {

using namespace hero;

namespace {

// In collider space (the collider is a unit box scaled to the body): below this height a contact
// point is under the runner; rolling lowers the collider, so the limit rises.
constexpr float kUnderLimit = -0.4f;
constexpr float kUnderLimitRolling = -0.1f;
constexpr float kSideDeadZone = 0.05f;     // |x| within it: the contact is in front
constexpr float kBelowTopMargin = 1.5f;    // a contact this far below an obstacle's top hit its side
constexpr float kSameLaneDistance = 1.5f;  // an obstacle this close in x stands in the runner's lane
// Reach of the snapshot that GetCollWhenBack takes for the bounce back.
constexpr float kObstaclesAroundRadius = 15.0f;
// Factor on the bounce speed; 1 leaves the product in BackHero unchanged.
constexpr float kSideBounceTime = 1.0f;

// Ties a kind of crash to the status, the clip and the wait that go with it. The status matters
// beyond the clip: ReturnRunBasic shows the cracked glass only for fallB.
struct CrashRow {
  TypeFalling kind;
  StatusHero status;
  TypeAniRun clip;
  float delay;  // seconds before the save-me offer
};
// Rows are found by kind, but CrashOf also uses index 3 as its fallback, so the catch has to stay
// the fourth row.
constexpr CrashRow kCrashes[] = {
    {TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront, 1.0f},
    {TypeFalling::back, StatusHero::fallA, TypeAniRun::dieBack, 1.0f},
    {TypeFalling::backScene, StatusHero::fallB, TypeAniRun::dieBackScene, 2.0f},
    {TypeFalling::policeCatch, StatusHero::fallC, TypeAniRun::dieCatch, 3.0f},
};
constexpr float kCameraNearlyStops = 0.01f;  // follow speed while the runner lies in the scenery

const CrashRow& CrashOf(TypeFalling kind) {
  for (const CrashRow& row : kCrashes)
    if (row.kind == kind) return row;
  return kCrashes[3];  // any other value counts as a catch
}

}  // namespace

// ---------------------------------------------------------------- classing a contact

TypeCollider HeroController::ClassifyContact(const Collision& collision) const {
  // A collision that reports no contact points keeps this value, unless the obstacle's kind
  // changes it further down.
  TypeCollider type = TypeCollider::front;
  const GameObject& other = *collision.gameObject;
  const Transform& o = *collision.transform;
  const auto* barrier = other.GetComponent<BarrierInformation>();
  // Measured from the x that a bounce returns to, not from the runner's present x, which may be
  // halfway through a lane change.
  const float settledX = oldPointBefore.x;
  const bool inOwnLane = std::fabs(o.position().x - settledX) < kSameLaneDistance;
  if (collision.contactCount() > 0) {
    // Of several contact points only the last one decides the side.
    const ContactPoint& contact = collision.GetContact(collision.contactCount() - 1);
    const GameObject* col = myCollider.get();
    const Vec3 local =
        col ? col->transform().InverseTransformPoint(contact.point) : transform().InverseTransformPoint(contact.point);
    // In the unit box y runs from -0.5 to 0.5. Upright, only the lowest tenth counts as under the
    // runner; rolling, the lowest four tenths do.
    if (local.y < (isDown ? kUnderLimitRolling : kUnderLimit)) {
      type = TypeCollider::bottom;
      // Half the scaled height above the centre. With centre y 1 and scale 2 the top is at 2, so a
      // contact at 0.4 lies more than 1.5 below it and becomes a head-on hit, while one at 0.6
      // stays a landing. Obstacles marked neverFall skip this test.
      const float top = o.localScale().y * 0.5f + o.position().y;
      if (barrier && barrier->typeBarrier != TypeBarrier::neverFall && contact.point.y < top - kBelowTopMargin)
        type = TypeCollider::front;
    } else if (local.x < -kSideDeadZone || local.x > kSideDeadZone) {
      // Touching the flank of an obstacle that stands in the runner's own lane still counts as
      // head-on. Only one in another lane gives left or right, by the sign of local x.
      type = inOwnLane ? TypeCollider::front : (local.x < 0.0f ? TypeCollider::left : TypeCollider::right);
    } else if (o.position().z < transform().position().z) {
      type = TypeCollider::bottom;  // its centre is already behind the runner
    } else if (barrier && barrier->typeBarrier == TypeBarrier::neverFall && inOwnLane) {
      // A neverFall obstacle met in the own lane acts as ground instead of stopping the run.
      type = TypeCollider::bottom;
    }
  }
  // Without barrier data the geometry alone decides.
  if (!barrier) return type;
  switch (barrier->typeBarrier) {
    // This kind overrides the geometry and the wall flags alike.
    case TypeBarrier::slowSpeed:
      return TypeCollider::slower;
    case TypeBarrier::alwaysFall:
      type = TypeCollider::front;
      break;
    default:
      // A left or right result is final for the remaining kinds. The wall flags below can
      // therefore change only a head-on or ground result, or an alwaysFall obstacle; if both flags
      // are set, left wins.
      if (type != TypeCollider::front && type != TypeCollider::bottom) return type;
      break;
  }
  if (barrier->isWallLeft) return TypeCollider::left;
  if (barrier->isWallRight) return TypeCollider::right;
  return type;
}

// ---------------------------------------------------------------- contact begins and ends

void HeroController::OnCollisionEnter(const Collision& collision) {
  if (onlyShowMenu >= 1 || !collision.gameObject) return;
  GameObject& other = *collision.gameObject;
  const StatusGame phase = Modules::statusGame;
  // Outside a run or a balloon flight the contact has no effect on the runner, but the object is
  // remembered so that OnCollisionExit can recognise it later.
  if (phase != StatusGame::play && phase != StatusGame::flyScene) {
    checkEnterExitCol = other.instanceId();
    return;
  }
  doneJumpHero = true;
  // A jump or fall kind left in place would keep CheckAniAllowReturnRun false. The kind is kept
  // during the balloon flight, because ActOnGround looks for balloonDriver, and during a wall
  // ride.
  if (phase != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
  typeCollider = ClassifyContact(collision);
  // Only ground is remembered, so leaving an obstacle's side does not start a fall.
  if (typeCollider == TypeCollider::bottom) checkEnterExitCol = other.instanceId();
  const auto* barrier = other.GetComponent<BarrierInformation>();
  // During a jumper, rocket or cable flight the contact is classed and logged but has no
  // consequence.
  const char* outcome = InFlight() ? "flight" : ActOnContact(other, barrier);
  LogEvent("contact", {{"side", TypeColliderName(typeCollider)},
                       {"object", other.name()},
                       {"obstacle", barrier ? Json(TypeBarrierName(barrier->typeBarrier)) : Json()},
                       {"outcome", outcome}});
}

// Turns the class in typeCollider into its effect and returns a word for the event log.
// OnCollisionEnter must have set typeCollider first.
const char* HeroController::ActOnContact(GameObject& other, const BarrierInformation* barrier) {
  switch (typeCollider) {
    case TypeCollider::bottom:
      return ActOnGround(other);
    case TypeCollider::left:
    case TypeCollider::right:
      return ActOnSide(barrier);
    case TypeCollider::front:
      // The board takes the hit in place of the runner, with or without barrier data.
      if (Modules::useSkis) {
        RebornSkis();
        return "board";
      }
      // The kind of crash comes from the barrier data, so a head-on contact without it is ignored.
      if (!barrier) return "none";
      PlaySound(Modules::audioColliderDie);
      ColliderWithBarrier(barrier->typeFalling);
      return "crash";
    case TypeCollider::slower:
      ColliderObjectSlowSpeed();
      return "stumble";
    default:
      return "none";
  }
}

const char* HeroController::ActOnGround(GameObject& other) {
  // Passing from one piece of ground to the next while running is not a landing; checkFalling is
  // set when the runner has left the ground.
  if (!checkFalling) return "none";
  if (Modules::statusGame == StatusGame::flyScene && mesAniRunNow == TypeAniRun::balloonDriver) {
    LandBalloon(other);
    return "balloon_landing";
  }
  HandleOnTerrain();
  // A roll that is still going keeps its own clip. The argument is false because the runner has
  // landed, so the clip test for automatic returns must not hold this one back.
  if (!isDown) SetReturnRunBasic(false);
  AutoControlLast();
  return "land";
}

const char* HeroController::ActOnSide(const BarrierInformation* barrier) {
  const bool left = typeCollider == TypeCollider::left;
  // The runner is still bouncing back from an earlier side hit. A second hit now costs the board
  // or, without one, the run.
  if (!doneBackHero) {
    if (Modules::useSkis) {
      RebornSkis();
      return "board";
    }
    ColliderWithBarrier(TypeFalling::backScene);
    return "crash";
  }
  // While a wall ride is under way further side contacts are ignored, or the ride would restart.
  if (handleJumpSkisWall != 0) return "none";
  if (barrier && barrier->supportSkis && Modules::useSkis) {
    JumpHero();
    // 1 means a wall on the left, 2 on the right and 0 no ride. It is set after JumpHero, so the
    // value holds whatever the jump does to it; SetDoneBackHero and ReStart clear it.
    handleJumpSkisWall = left ? 1 : 2;
    const TypeAniRun kind = WallAniOf(left, Modules::useMagnet);
    PlayAction(kind, kActionClipSpeed);
    if (GameObject* board = skisNow.get())
      if (auto* sparks = board->GetComponent<PlaySparksSkis>()) sparks->PlayParticle(left);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
    return "wall_ride";
  }
  ColliderObjectSlowSpeed();
  GetCollWhenBack();
  // Tested again because the stumble may have ended in a catch. ColliderWithBarrier then has
  // already started the bounce through HandleBackHero, and a second start is not wanted.
  if (doneBackHero) {
    BackHero(kSideBounceTime);
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
  }
  return "bounce";
}

void HeroController::OnCollisionExit(const Collision& collision) {
  if (onlyShowMenu >= 1 || !collision.gameObject) return;
  // Only the ground touched last matters. Once the runner has stepped onto another piece, leaving
  // the earlier one is ignored.
  if (!InPlay() || collision.gameObject->instanceId() != checkEnterExitCol) return;
  // A lane change, a jump and a bounce take the runner off the ground on purpose and manage the
  // body themselves.
  if (mesStartMove || mesStartJump || mesStartBack) return;
  SetRigibodyNormal();
  AddForceHero(kSettleKick);
  // Ground close below means the runner has only crossed a seam or a small step, so no fall
  // begins. A rolling runner does not enter the fall here either.
  if (!isDown && !CheckNearGround(kFallCheckHeight)) {
    checkFalling = true;
    SetAniFalling();
    if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
    LogEvent("fall", {{"cause", "edge"}, {"y", transform().position().y}});
  }
}

// ---------------------------------------------------------------- stumbles and the bounce back

void HeroController::ColliderObjectSlowSpeed() {
  // During the first-run guide stumbles cost nothing.
  if (!InPlay() || IsYes(Modules::gameGuide)) return;
  // Each stumble brings the chaser one step nearer. From 2 the first leaves 1 and slows the
  // runner; a second before the distance is restored leaves 0, which is a catch.
  Modules::distanceEnemy = Modules::distanceEnemy - 1;
  bool caught = false;
  if (Modules::distanceEnemy != 0) {
    // In flight the distance still shrinks, but the pace is left alone.
    if (!InFlight()) Modules::speedAddMoreUse = Modules::speedSlowCollider;
    Invoke(kUpdateFarEnemy, static_cast<float>(Modules::timeFarEnemy));
  } else if (Modules::useSkis) {
    LogEvent("hoverboard", {{"state", "absorbed"}, {"cause", "catch"}, {"totalSkis", Modules::totalSkis}});
    RemoveSkisItem(true);  // the board is lost instead of the run
    RemoveProgress(TypeItems::hoverboard, false);
    // Back to 2, so that the next stumble only slows the runner again.
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
  } else {
    caught = true;
  }
  LogEvent("stumble", {{"distanceEnemy", Modules::distanceEnemy}, {"caught", caught}});
  // A catch has its own, different impact inside ColliderWithBarrier, so the stumble's is left
  // out.
  if (!caught) ShowImpact(0.0f, 0.0f, kStumbleShakeMetres, kStumbleShakeSeconds);
  if (caught) ColliderWithBarrier(TypeFalling::policeCatch);
  PlaySound(Modules::audioCollider);
}

// Starts the slide back to oldPointBefore.x; RunBackHero carries it out frame by frame. The target
// lane becomes the old lane again and a lane change in progress is dropped.
void HeroController::BackHero(float timeMore) {
  RemoveForceHero(true);
  sightCheckBack = 1;
  numberLaneNew = numberLaneOld;
  speedBack = numSpeedAct * speedMoveBack * timeMore;
  // The sign is the direction of travel along x: -1 when the runner is to the right of the target.
  // RunBackHero uses it to detect arrival.
  if (transform().position().x > oldPointBefore.x) sightCheckBack = -1;
  // While this is false ActOnSide treats another side hit as fatal and HandleBackHero does not
  // start the bounce again.
  doneBackHero = false;
  SetBodyMode(false, false, true);
  mesStartMove = false;
  mesStartBack = true;
  LogEvent("bounce_back", {{"toX", oldPointBefore.x}, {"speed", speedBack}});
}

void HeroController::HandleBackHero(float timeMore) {
  if (!doneBackHero) return;
  BackHero(timeMore);
  doneMoveLeftRight = true;
  stopMoveLeftRight = true;
}

// Records the obstacles near the runner once, before the bounce moves, so RunBackHero need not
// query the physics world each frame. The entries are references, and those that have become empty
// are skipped there.
void HeroController::GetCollWhenBack() {
  listCollCheck.clear();
  PhysicsWorld::Of(engine()).OverlapSphere(transform().position(), kObstaclesAroundRadius, overlapScratch_,
                                           Layers::Bit(Layers::kBarrier));
  for (Collider* c : overlapScratch_) listCollCheck.emplace_back(c);
}

void HeroController::RunBackHero() {
  if (Modules::statusGame == StatusGame::flyScene) mesStartBack = false;
  if (!mesStartBack) return;
  const Vec3 p = transform().position();
  for (const Ref<Collider>& ref : listCollCheck) {
    const Collider* c = ref.get();
    // The runner's own position inside an obstacle's bounds means that the way back is blocked.
    if (!c || !c->bounds().Contains(p)) continue;
    if (Modules::useSkis) {
      RebornSkis();
    } else {
      ColliderWithBarrier(TypeFalling::backScene);
      mesStartBack = false;
    }
    break;
  }
  // Checked again because the crash above ends the movement, and the handling of the board may do
  // so too.
  if (!mesStartBack) return;
  const Vec3 target{oldPointBefore.x, p.y, 0.0f};
  const Vec3 next = MoveTowards(p, target, speedBack * engine().time().deltaTime);
  SetPosition(next);
  // Arrival is when the remaining distance, multiplied by the direction, is no longer positive.
  // Moving right to x 0 from -0.2 gives 0.2 and goes on; at 0 the product is 0 and the bounce
  // ends.
  if ((target.x - next.x) * static_cast<float>(sightCheckBack) <= 0.0f) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
  // These resets come before the phase test, so a bounce cut short by a flight does not leave its
  // flags behind. Position, body mode and clip are touched only when the runner is on an ordinary
  // run.
  RemoveSpeedSlow();
  doneBackHero = true;
  mesStartBack = false;
  handleJumpSkisWall = 0;
  const StatusGame phase = Modules::statusGame;
  if (phase == StatusGame::flyScene || phase == StatusGame::bonusEffect || InFlight()) return;
  SetPosition({oldPointBefore.x, transform().position().y, 0.0f});
  SetRigibodyNormal();
  // Plain running only: with a board or a magnet the runner does not look aside. Range gives 0 or
  // 1, so both sides are equally likely.
  if (phase == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
    const bool left = engine().random().Range(0, 2) == 0;
    PlayAction(left ? TypeAniRun::seeSideLeft : TypeAniRun::seeSideRight, kActionClipSpeed);
  }
  AddForceHero(kSettleKick);
  LogEvent("bounce_back_done", {{"x", oldPointBefore.x}});
}

// ---------------------------------------------------------------- clearing the way

void HeroController::ClearWayAround(float radius) {
  PhysicsWorld::Of(engine()).OverlapSphere(transform().position(), radius, overlapScratch_);
  int obstacles = 0, pickups = 0;
  for (Collider* c : overlapScratch_) {
    if (auto* item = c->gameObject().GetComponent<ItemInformation>()) {
      const TypeItems kind = item->typeItem;
      // Gates and tunnel markers stay, although they carry item data like pickups do.
      if (kind == TypeItems::nextGate || kind == TypeItems::startTunner || kind == TypeItems::endTunner) continue;
      item->ResetItem();
      c->gameObject().SetActive(false);
      ++pickups;
      continue;
    }
    const auto* info = c->gameObject().GetComponent<BarrierInformation>();
    if (!info || info->neverDestroy) continue;
    // An obstacle made of several parts is switched off as a whole through its parent. The counter
    // goes up for each collider found, so such an obstacle may count more than once in the log.
    GameObject* parent = info->parentBarrier ? info->parentBarrier.get() : &c->gameObject();
    if (auto* barrier = parent->GetComponent<BarrierController>()) barrier->ResetBarrier();
    parent->SetActive(false);
    ++obstacles;
  }
  LogEvent("way_cleared", {{"radius", radius}, {"obstacles", obstacles}, {"pickups", pickups}});
}

// ---------------------------------------------------------------- fatal crashes

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
  // The entry point for a fatal hit, whether from an obstacle, a blocked bounce or a catch. Once
  // the game is stopped it does nothing.
  if (Modules::statusGame == StatusGame::stop) return;
  if (Modules::useBonus) {
    SetDownBonusRoad(1);  // a crash on the bonus road only ends the road
    return;
  }
  doneJumpHero = true;
  mesStartJump = false;
  SetBackObjectFollow();
  // Brings the runner back to the old lane unless a bounce is already running, in which case that
  // one continues.
  HandleBackHero(kSideBounceTime);
  CancelInvoke();  // also the chaser's pending fall back
  const CrashRow& row = CrashOf(typeDie);
  statusHero = row.status;
  PlayAction(row.clip, kActionClipSpeed);
  ShowImpact(kCrashSquash, kCrashSquashSeconds, kCrashShakeMetres, kCrashShakeSeconds);
  // Has to follow SetBackObjectFollow, which resets the camera's follow speed and would undo this
  // value.
  if (row.kind == TypeFalling::backScene) {
    if (RunCamera* cam = Camera()) cam->SetTimeFollow(kCameraNearlyStops);
  } else if (row.kind == TypeFalling::policeCatch) {
    Modules::distanceEnemy = 0;
    if (EnemyController* chaser = FindChaser()) chaser->SetNearFarPoint(false);
  }
  if (GameObject* panel = Modules::panelChallenge.get()) panel->SetActive(false);
  Modules::statusGame = StatusGame::over;
  LogEvent("crash", {{"kind", TypeFallingName(typeDie)}, {"delay", row.delay}});
  // Must come after CancelInvoke above, which would otherwise drop the offer. A catch waits 3
  // seconds, a head-on crash 1.
  Invoke(kShowBoxSaveMe, row.delay);
}

void HeroController::ShowBoxSaveMe() {
  // The offer arrives after a delay; if the phase has changed in the meantime it no longer
  // applies.
  if (Modules::statusGame != StatusGame::over) return;
  // In an online race the first crash has lost: the race's result dialog follows, not a revive.
  if (Modules::startViewOnline) {
    LogEvent("save_me", {{"dialog", false}, {"race", true}});
    return;
  }
  GameObject* box = Modules::mesSaveMeBox.get();
  if (!box) {
    // No save-me dialog in this scene: the offer runs out at once.
    LogEvent("save_me", {{"dialog", false}});
    Modules::HandleGameOver();
    return;
  }
  PopUpDialog(*box);
  box->SendMessage("StartShowMessage");
  LogEvent("save_me", {{"dialog", true}});
}

void HeroController::SetBackObjectFollow() {
  if (RunCamera* cam = Camera()) {
    cam->ResetTimeFollow();
    cam->SetObjectFollow(Modules::mainCharacter.get());
  }
  ReleaseCameraGate();
}

// Leaves the runner idling and halts the run. In the stop phase Update returns early and
// ColliderWithBarrier ignores hits; cancelling the timers also drops a save-me offer that is still
// pending.
void HeroController::SetStopGame() {
  SetRigibodyNormal();
  CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f);
  statusHero = StatusHero::fallB;
  Modules::statusGame = StatusGame::stop;
  CancelInvoke();
}

}  // namespace qm
