#include "game/runner/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace qm {
namespace {

Json VecJson(const Vec3& v) { return Json::Array{Json(v.x), Json(v.y), Json(v.z)}; }

constexpr float kCameraRadius = 0.3f;    // the near plane's reach around the camera
constexpr float kStandingMargin = 0.5f;  // an obstacle starting this close above the floor stands on it

bool SameRotation(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 0.999999f; }

}  // namespace

void CameraController::Awake() {
  dump_ = DumpSection("camera", [this] { return DumpState(); });
}

void CameraController::Start() {
  allowFollow = true;
  originTimeFollow = timeFollow_;
}

void CameraController::OnEnable() {
  CancelInvoke();
  ScheduleCheck();
}

void CameraController::OnDisable() { CancelInvoke(); }

void CameraController::OnDestroy() {
  // A later camera may have taken the dump section over; only this one's own goes.
  CancelInvoke();
}

void CameraController::ScheduleCheck() { Invoke(kCheckDoneAnimation, kPollSeconds); }

anim::Animator* CameraController::CameraAnimator() {
  if (anim::Animator* a = animatorCamera.get()) return a;
  return gameObject().GetComponent<anim::Animator>();
}

void CameraController::CheckDoneAnimation() {
  anim::Animator* animator = CameraAnimator();
  if (!animator || !animator->IsInState(kStateMenuRun)) {
    ScheduleCheck();
    return;
  }
  objectFollow = Modules::mainCharacter;
  animator->SetEnabled(false);
  mesStartFollow = true;
  deltaPoint = originDeltaPoint = originPoint;
  deltaAngle = originAngle;
  LogFollow("handover");
}

void CameraController::SetObjectFollow(GameObject* newObject) {
  const bool changed = objectFollow.get() != newObject;
  objectFollow = newObject;
  if (changed && mesStartFollow) LogFollow("target");
}

void CameraController::LogFollow(const char* change) const {
  if (!EventLog::enabled()) return;
  const GameObject* target = objectFollow.get();
  EventLog::Emit("camera_follow", {{"change", change},
                                   {"following", following()},
                                   {"target", target ? Json(target->name()) : Json()},
                                   {"timeFollow", timeFollow_}});
}

void CameraController::Update() {
  if (swingStarted_ || mesStartFollow || Modules::statusGame == StatusGame::menu) return;
  swingStarted_ = true;
  if (anim::Animator* animator = CameraAnimator(); animator && animator->enabled())
    animator->SetTrigger(triggerRunView);
}

void CameraController::CallStart() {
  CancelInvoke();
  swingStarted_ = false;
  // Following pauses until the next hand-over: left on, it would pull the menu view onto the
  // runner with zero offsets over whatever the animator frames.
  mesStartFollow = false;
  deltaPoint = Vec3(0.0f);
  deltaAngle = Vec3(0.0f);
  allowFollow = true;
  ResetPointAngle();
  timeFollow_ = originTimeFollow;
  // The animator was switched off at the last hand-over and still sits in "CameraMenuRun": it
  // must frame the menu again, or the next poll would hand over at once.
  if (anim::Animator* animator = CameraAnimator()) {
    animator->SetEnabled(true);
    animator->ResetTrigger(triggerRunView);
    if (const auto& ctl = animator->controller()) {
      const std::string& first =
          ctl->defaultState.empty() && !ctl->states().empty() ? ctl->states().front().name : ctl->defaultState;
      animator->Play(first);
    }
  }
  ScheduleCheck();
}

void CameraController::Shake(float metres, float seconds) {
  if (seconds <= 0.0f || metres <= 0.0f) return;
  const float left = shakeSeconds_ > 0.0f ? 1.0f - shakeAge_ / shakeSeconds_ : 0.0f;
  if (shakeMetres_ * left * left >= metres) return;
  shakeMetres_ = metres;
  shakeSeconds_ = seconds;
  shakeAge_ = 0.0f;
  if (EventLog::enabled()) EventLog::Emit("camera_shake", {{"metres", metres}, {"seconds", seconds}});
}

void CameraController::ClearShake() {
  shakeMetres_ = shakeSeconds_ = shakeAge_ = 0.0f;
  shakeOffset_ = Vec3(0.0f);
}

void CameraController::ApplyShake(float dt) {
  if (shakeSeconds_ <= 0.0f) return;
  shakeAge_ += dt;
  if (shakeAge_ >= shakeSeconds_) {
    ClearShake();
    return;
  }
  // Two unrelated wobbles a side, fading with the square of the time left: a hard knock that
  // settles. Made from the shake's own clock, so the game's random sequence is left alone.
  const float left = 1.0f - shakeAge_ / shakeSeconds_;
  const float t = shakeAge_ * 6.2831853f;
  const float a = shakeMetres_ * left * left;
  const float right = a * (0.7f * std::sin(t * 19.0f) + 0.3f * std::sin(t * 31.0f + 1.1f));
  const float up = a * (0.7f * std::sin(t * 23.0f + 0.6f) + 0.3f * std::sin(t * 37.0f + 2.3f));
  shakeOffset_ = transform().rotation() * Vec3(right, up, 0.0f);
  transform().SetPosition(transform().position() + shakeOffset_);
}

void CameraController::ResetPointAngle() {
  ClearShake();
  transform().SetPosition(originPoint);
  SetAngles(originAngle);
}

void CameraController::SetPointAngle(const Vec3& newPoint, const Vec3& newAngle, float timeStay, float newTimeFollow) {
  allowFollow = false;
  timeFollow_ = newTimeFollow;
  ClearShake();
  transform().SetPosition(newPoint);
  SetAngles(newAngle);
  Invoke(kStartAllowFollow, timeStay);
  LogFollow("fixed_view");
}

void CameraController::LowerPitch(float degrees) {
  Vec3 a = Angles();
  a.x = std::max(0.0f, a.x - degrees);
  SetAngles(a);
}

bool CameraController::CeilingApplies(const GameObject& target) const {
  if (Modules::useJumper || Modules::useRocket || Modules::useCable) return false;
  if (Modules::statusGame == StatusGame::flyScene || Modules::allowUseHoverbike) return false;
  const HeroController* hero = target.GetComponent<HeroController>();
  return hero && !hero->hideMeshBonus;
}

Vec3 CameraController::FollowPoint() const {
  const GameObject* target = objectFollow.get();
  if (!target) return transform().position();
  const Vec3 at = target->transform().position();
  Vec3 offset = deltaPoint;
  if (CeilingApplies(*target)) {
    const float base = at.y < heightBasic ? heightUnder : heightBasic;
    if (at.y < base + heightMaxAllow) offset.y = deltaPoint.y - (at.y - base) / numConver;
  }
  return at + offset;
}

const std::vector<CameraController::Obstacle>& CameraController::ObstaclesAt(const Vec3& point) {
  PhysicsWorld::Of(engine()).OverlapSphere(point, kCameraRadius, overlapScratch_, Layers::Bit(Layers::kBarrier),
                                           QueryTriggers::Ignore);
  const GameObject* target = objectFollow.get();
  const float floor = target ? target->transform().position().y : point.y;
  obstacleScratch_.clear();
  for (const Collider* c : overlapScratch_) {
    const Bounds b = c->bounds();
    obstacleScratch_.push_back({b, b.min().y <= floor + kStandingMargin});
  }
  return obstacleScratch_;
}

Vec3 CameraController::ClearOfObstacles(Vec3 goal) {
  // Only what stands up from the target's floor (trains, blocks, ramps) lifts the goal; a board
  // the runner rolled under hangs higher, and the camera passes under it as the runner did.
  for (const Obstacle& o : ObstaclesAt(goal))
    if (o.standing) goal.y = std::max(goal.y, o.bounds.max().y + obstacleClearance);
  return goal;
}

Vec3 CameraController::OutOfObstacles(Vec3 at, const Vec3& goal) {
  for (const Obstacle& o : ObstaclesAt(at)) {
    const Vec3 lo = o.bounds.min() - Vec3(kCameraRadius), hi = o.bounds.max() + Vec3(kCameraRadius);
    // The shortest way out wins. Sideways only toward the goal (the other side would pull the
    // camera back in); under only a hanging board; out of the front or back for what passes by.
    Vec3 best = at;
    float shortest = std::numeric_limits<float>::infinity();
    auto consider = [&](int axis, float to) {
      if (std::fabs(to - at[axis]) >= shortest) return;
      shortest = std::fabs(to - at[axis]);
      best = at;
      best[axis] = to;
    };
    consider(1, o.bounds.max().y + obstacleClearance);
    if (!o.standing) consider(1, lo.y);
    if (goal.x <= lo.x) consider(0, lo.x);
    if (goal.x >= hi.x) consider(0, hi.x);
    consider(2, lo.z);
    consider(2, hi.z);
    at = best;
  }
  return at;
}

void CameraController::LateUpdate() {
  const float dt = engine().time().deltaTime;
  // Off the followed place first: whatever moves the camera next starts from where it rests.
  if (shakeOffset_ != Vec3(0.0f)) {
    transform().SetPosition(transform().position() - shakeOffset_);
    shakeOffset_ = Vec3(0.0f);
  }
  if (following()) Follow(dt);
  ApplyShake(dt);
}

void CameraController::Follow(float dt) {
  const float noLimit = std::numeric_limits<float>::infinity();
  const Vec3 goal = ClearOfObstacles(FollowPoint());
  Vec3 p = transform().position();
  for (int i = 0; i < 3; ++i) p[i] = SmoothDamp(p[i], goal[i], velocityPoint[i], timeFollow_, noLimit, dt);
  transform().SetPosition(OutOfObstacles(p, goal));
  // Angles are smoothed as plain numbers, component by component.
  const Vec3 goalAngles = objectFollow->transform().eulerAngles() + deltaAngle;
  Vec3 a = Angles();
  for (int i = 0; i < 3; ++i) a[i] = SmoothDamp(a[i], goalAngles[i], velocityRotate[i], timeFollow_, noLimit, dt);
  SetAngles(a);
}

Vec3 CameraController::Angles() const {
  const Quat now = transform().rotation();
  return SameRotation(now, writtenRotation_) ? writtenAngles_ : EulerFromQuat(now);
}

void CameraController::SetAngles(const Vec3& degrees) {
  transform().SetEulerAngles(degrees);
  writtenAngles_ = degrees;
  writtenRotation_ = transform().rotation();
}

Json CameraController::DumpState() const {
  Json::Object o;
  o.emplace_back("position", VecJson(transform().position()));
  o.emplace_back("angles", VecJson(Angles()));
  o.emplace_back("following", following());
  o.emplace_back("timeFollow", timeFollow_);
  o.emplace_back("deltaPoint", VecJson(deltaPoint));
  return Json(std::move(o));
}

}  // namespace qm
