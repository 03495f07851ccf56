/*
 * Drives the runner from frame to frame and sets it up for a run or for a menu. Update first
 * settles the clip and its pace, then advances lane change, jump, bounce and balloon, and only
 * then pins the runner to z 0 and checks the limits of the play area. ReStart clears the state
 * these steps share, the start and done flags, lanes and timers, before a new run. A copy with
 * onlyShowMenu of 1 or more skips this loop. The first-run guide, the ray helpers and the state
 * dumps complete it.
 */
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
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/GroundTrap.h"
#include "game/runner/HeroTuning.h"
#include "game/runner/RunCamera.h"
#include "game/text/AllLanguages.h"
#include "game/ui/PageMainGame.h"
#include "game/world/BarrierInformation.h"
#include "game/world/ItemInformation.h"
#include "game/world/ShadowFixed.h"
#include "game/world/TerrainController.h"

namespace qm {

using namespace hero;

namespace {

constexpr float kDumpPickupRadius = 30.0f;  // the dump lists live pickups this close to the runner

// Ground and ceiling rays see solid scenery only: not the runner itself, not pickups.
LayerMask RayMask() { return kAllLayers & ~Layers::Bit(Layers::kHero); }

// The dump's form of each kind of runner value.
Json HeroDumpValue(int v) { return Json(v); }
Json HeroDumpValue(float v) { return Json(v); }
Json HeroDumpValue(bool v) { return Json(v); }
Json HeroDumpValue(const std::string& v) { return Json(v); }
Json HeroDumpValue(const Vec3& v) { return Json(Json::Array{v.x, v.y, v.z}); }
Json HeroDumpValue(const HeroStatus& v) { return Json(StatusHeroName(v)); }
Json HeroDumpValue(TypeAniRun v) { return Json(TypeAniRunName(v)); }
Json HeroDumpValue(TypeCollider v) { return Json(TypeColliderName(v)); }

// Gives null when no main character is set or it has no controller; the dump sections then return
// an empty value.
HeroController* MainHero() {
  GameObject* runner = Modules::mainCharacter.get();
  return runner ? runner->GetComponent<HeroController>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void HeroController::Awake() {
  body_ = gameObject().GetComponent<Rigidbody>();
  if (anim::ClipPlayer* player = aniHero.get()) {
    // Clips are registered here because the player looks them up by name. A clip used by several
    // fields is added once.
    for (const Clip& clip : AllClips())
      if (clip && !player->HasClip(clip->name)) player->AddClip(clip);
  }
  // Read whichever runner the global state names, so one section of each serves every runner.
  static const DumpSection runnerDump("runner", [] {
    HeroController* hero = MainHero();
    return hero ? hero->DumpState() : Json();
  });
  // Being function-local statics, both sections are constructed by the first Awake alone, however
  // many runners follow.
  static const DumpSection runDump("run", [] {
    HeroController* hero = MainHero();
    return hero ? hero->DumpRun() : Json();
  });
}

void HeroController::Start() {
  if (GameObject* col = myCollider.get()) {
    // The collider's own size and height, read once at the start so that they are known after the
    // collider has been changed.
    originScaleY = col->transform().localScale().y;
    originScaleX = col->transform().localScale().x;
    originPointY = col->transform().localPosition().y;
  }
  if (onlyShowMenu < 1) {
    // The terrain keeps this callback, possibly longer than the runner lives. It therefore holds a
    // reference instead of a bare pointer, and reports a height of 0 once the runner is gone.
    if (auto* terrain = engine().FindObjectOfType<TerrainController>(true))
      terrain->groundHeight = [self = Ref<HeroController>(this)] { return self ? self->GetGroundNear() : 0.0f; };
  }
}

void HeroController::Update() {
  if (onlyShowMenu >= 1) return;
  // Only the stop phase halts the loop. After a crash it goes on, so the bounce can finish and the
  // cracked glass can appear.
  if (Modules::statusGame == StatusGame::stop) return;
  ReturnRunBasic();
  KeepRunPace();
  RunMoveHero();
  RunJumpHero();
  RunBackHero();
  RunFlyBalloon();
  // Comes after the movement steps, so any z they leave behind is removed before drawing.
  HoldOnTrackLine();
  // Physics engines leave a sleeping body out of the simulation, and a runner standing still in x
  // and z could fall asleep while the track moves beneath.
  if (Rigidbody* b = body_.get(); b && b->IsSleeping()) b->WakeUp();
  if (Modules::statusGame == StatusGame::play) {
    const Vec3 p = transform().position();
    // Tested before the general limits and followed by a return: dropping off the bonus road ends
    // only the road, not the run.
    if (Modules::useBonus && p.y < kBelowBonusRoad) {
      SetDownBonusRoad(0);
      return;
    }
    if (p.y < kPlayAreaFloor || p.x > kPlayAreaHalfWidth || p.x < -kPlayAreaHalfWidth) EndRunOutOfBounds();
  }
}

void HeroController::FixedUpdate() {
  if (onlyShowMenu >= 1) return;
  HoldOnTrackLine();
}

// The track comes toward the runner, never the other way: whatever a moving segment or obstacle
// pushed along z is taken back, position and velocity, before the next step and before drawing.
void HeroController::HoldOnTrackLine() {
  const Vec3 p = transform().position();
  if (p.z != 0.0f) SetPosition({p.x, p.y, 0.0f});
  if (Rigidbody* b = body_.get(); b && b->velocity().z != 0.0f) {
    const Vec3 v = b->velocity();
    b->SetVelocity({v.x, v.y, 0.0f});
  }
}

// The field list supplies most references. body_ and gateSegment_ are remapped by hand, and a new
// reference needs a place in one or the other.
void HeroController::RemapRefs(RefRemapper& remap) {
#define QM_HERO_REF(type, name) remap(name);
#define QM_HERO_REFS(type, name) \
  for (auto& ref : name) remap(ref);
#include "game/runner/HeroControllerFieldList.inc"
  remap(body_);
  remap(gateSegment_);
}

// ---------------------------------------------------------------- menu copies and the run start

void HeroController::SetupShowMenu(int indexValue) {
  // Below 1 this is the playable runner and nothing is removed. From 1 up it is a display copy
  // without body and collider; from 2 up it loses its shadow as well.
  onlyShowMenu = indexValue;
  if (indexValue < 1) return;
  if (Rigidbody* b = body_.get()) engine().DestroyComponent(*b);
  body_.reset();
  // The whole collider object is destroyed, not just a component, and the reference is cleared so
  // that later null checks hold.
  if (GameObject* col = myCollider.get()) engine().Destroy(*col);
  myCollider.reset();
  if (indexValue >= 2)
    if (auto* shadow = gameObject().GetComponent<ShadowFixed>()) engine().DestroyComponent(*shadow);
}

// Returns the runner to the middle lane and a clean state. Height is kept, and the settling kick
// brings the runner down onto the ground.
void HeroController::ReStart() {
  if (onlyShowMenu >= 1) return;
  if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  ResetStatus();
  ResetDown(false, false);
  numberLaneOld = numberLaneNew = 0;
  handleJumpSkisWall = 0;
  addMoreMove = 0;
  SetPosition({0.0f, transform().position().y, 0.0f});
  // Read after the move, so a bounce early in the run returns to x 0 and not to a place from the
  // previous run.
  oldPointBefore = transform().position();
  checkFalling = false;
  overBonusRoad = false;
  AddForceHero(kSettleKick);
  typeAniRun = TypeAniRun::runNormal;
  statusHero = StatusHero::run;
  CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
  // Old timers go before the new ones are set; otherwise a restart would leave a second repeating
  // check running beside the first.
  CancelInvoke();
  Invoke(kUpdateFarEnemy, static_cast<float>(Modules::timeFarEnemy));
  InvokeRepeating(kCheckCeintBlock, 0.5f, 0.5f);
  LogEvent("hero_restart", {{"y", transform().position().y}});
}

// Marks lane change, jump and bounce as finished: for each the start flag is false and the done
// flag true. Setting only one of a pair would leave the action half begun.
void HeroController::ResetStatus() {
  doneMoveLeftRight = true;
  mesStartMove = false;
  mesStartJump = false;
  doneJumpHero = true;
  mesStartBack = false;
  doneBackHero = true;
}

// ---------------------------------------------------------------- the first-run guide

void HeroController::GuideStep(int atStep) {
  // Advances only if the guide is on and waiting for exactly this step, so repeated or
  // out-of-order moves have no effect.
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
  // The bound matches the four rows above and has to grow with the table.
  if (atStep < 0 || atStep > 3) return;
  const Step& step = kSteps[atStep];
  // Step 0 stores 1 and shows row 0, the swipe to the right; the next call that counts is then
  // GuideStep(1).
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

void HeroController::EndGuide() {
  if (GameObject* panel = Modules::panelGameGuide.get()) {
    if (GameObject* text = panel->FindChild("TextGuide"))
      if (auto* t = text->GetComponent<ui::Text>())
        t->SetText(std::string(AllLanguages::playBeginMove[Modules::indexLanguage]));
    if (GameObject* icon = panel->FindChild("IconItemBuy"))
      if (auto* image = icon->GetComponent<ui::Image>()) image->SetEnabled(false);
  }
  // From here on GuideStep ignores calls and ColliderObjectSlowSpeed counts stumbles again. Saving
  // keeps the guide from being due next time, and the timer leaves the closing text readable for a
  // while.
  Modules::gameGuide = "NO";
  Modules::SaveGameGuide();
  Invoke(kRemoveGuide, kGuideGoesAfter);
}

void HeroController::RemoveGuide() {
  if (GameObject* panel = Modules::panelGameGuide.get()) panel->SetActive(false);
  // The cast gives null if the page is missing or of another type, and the missions are then not
  // shown.
  if (auto* page = dynamic_cast<PageMainGame*>(Modules::pageMainGame.get())) page->ShowMissionsChallenge();
  LogEvent("guide_removed", {});
}

// ---------------------------------------------------------------- helpers

bool HeroController::InPlay() const { return Modules::statusGame == StatusGame::play; }

// The balloon is not included; code that cares about it tests the flyScene phase.
bool HeroController::InFlight() const { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

Vec3 HeroController::RayOrigin() const {
  const GameObject* point = pointCheckRay.get();
  return point ? point->transform().position() : transform().position();
}

// Looks as far as needed in the given direction, and passes through triggers as well as the
// runner's own layer.
bool HeroController::RayFrom(const Vec3& origin, const Vec3& direction, RaycastHit& hit) {
  return PhysicsWorld::Of(engine()).Raycast(origin, direction, hit, PhysicsWorld::kNoLimit, RayMask(),
                                            QueryTriggers::Ignore);
}

void HeroController::SetPosition(const Vec3& p) { transform().SetPosition(p); }

void HeroController::PlaySound(const AudioClipRef& clip) { Modules::PlayAudioClipFree(clip, false); }

void HeroController::EndRunOutOfBounds() {
  const Vec3 p = transform().position();
  LogEvent("out_of_bounds", {{"x", p.x}, {"y", p.y}});
  // Cleared, with the phase and timers, before HandleGameOver runs, so a save-me offer still
  // waiting cannot open afterwards.
  Modules::startViewOnline = false;
  Modules::statusGame = StatusGame::over;
  CancelInvoke();
  Modules::HandleGameOver();  // no revive offer: the run is over at once
}

// The search walks all objects under every root, so its result is cached. If no camera is found
// nothing is stored, and the next call searches again.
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

Json HeroController::DumpRun() {
  Json::Object o;
  o.emplace_back("coins", Modules::coinPlayer);
  o.emplace_back("score", Modules::scorePlayer);
  o.emplace_back("multiplier", Modules::xPointPlayer);
  o.emplace_back("timeSaveMe", Modules::timeSaveMe);
  o.emplace_back("distanceEnemy", Modules::distanceEnemy);
  o.emplace_back("phase", StatusGameName(Modules::statusGame));
  o.emplace_back("powerUps", DumpPowerUps());
  Json near = Json::MakeArray();
  // Triggers are requested explicitly, unlike in the ground rays, so that pickups with trigger
  // colliders are listed.
  PhysicsWorld::Of(engine()).OverlapSphere(transform().position(), kDumpPickupRadius, overlapScratch_, kAllLayers,
                                           QueryTriggers::Collide);
  for (Collider* c : overlapScratch_) {
    const auto* item = c->gameObject().GetComponent<ItemInformation>();
    if (!item || !item->startNow) continue;
    const Vec3 p = c->transform().position();
    near.Push(Json({{"kind", std::string(TypeItemsName(item->typeItem))},
                    {"x", p.x},
                    {"y", p.y},
                    {"z", p.z},
                    {"revealed", !item->checkShowItems}}));
  }
  o.emplace_back("pickupsNear", std::move(near));
  return Json(std::move(o));
}

Json HeroController::DumpState() const {
  const Vec3 p = transform().position();
  Json::Object o;
  o.emplace_back("x", p.x);
  o.emplace_back("y", p.y);
  o.emplace_back("z", p.z);
  o.emplace_back("laneOld", numberLaneOld);
  o.emplace_back("laneNew", numberLaneNew);
  o.emplace_back("clip", aniHero ? aniHero->playingClip() : std::string());
// Expands to one entry for each value field in the list, under the field's own name. A field of a
// new type needs a matching HeroDumpValue overload.
#define QM_HERO_VALUE(type, name, ...) o.emplace_back(#name, HeroDumpValue(name));
#include "game/runner/HeroControllerFieldList.inc"
  // A display copy has no body, so these three entries are absent from its dump.
  if (const Rigidbody* b = body_.get()) {
    o.emplace_back("velocityY", b->velocity().y);
    o.emplace_back("kinematic", b->isKinematic);
    o.emplace_back("gravity", b->useGravity);
  }
  return Json(std::move(o));
}

}  // namespace qm
