#pragma once
// The main camera of the run. On the menu the camera's own animator frames the scene; once that
// animator reaches "CameraMenuRun" this component takes over and follows a target (normally the
// runner) at a fixed position and angle offset, smoothed by a critically damped spring. Other
// components change the smoothing time to make the camera lag more or less (jumps, flights,
// crashes), swap the target (camera gates) or hold a fixed view for a while (bonus road).
//
// Under a ceiling (the head-start button off) and outside flights the camera lowers itself as the
// runner climbs, so it stays below the roof.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "game/runner/RunCamera.h"

namespace qm {

class CameraController : public ComponentOf<CameraController>, public RunCamera {
 public:
  // The animator state that hands the view over to following.
  static constexpr std::string_view kStateMenuRun = "CameraMenuRun";
  static constexpr float kPollSeconds = 0.1f;

  float originTimeFollow = 0.25f;                  // the normal smoothing time (the scene's timeFollow)
  Vec3 originDeltaPoint{0.0f};                     // the normal position offset
  Vec3 originPoint{0.0f};                          // menu position, and the normal offset from the target
  Vec3 originAngle{0.0f};                          // menu angles, and the normal angle offset
  Vec3 deltaPoint{0.0f};                           // current position offset from the target
  Vec3 deltaAngle{0.0f};                           // current angle offset, added to the target's angles
  bool mesStartFollow = false;                     // following has begun
  Vec3 velocityPoint{0.0f}, velocityRotate{0.0f};  // spring states
  Ref<GameObject> objectFollow;
  float heightBasic = -1.0f, heightUnder = -20.7f, numConver = 2.5f, heightMaxAllow = 15.0f;
  bool allowFollow = true;  // false while a fixed view is held
  // The camera's menu animator; the object's own Animator when unset.
  Ref<anim::Animator> animatorCamera;
  // Fired on that animator once the game leaves the menu (the run intro or the run begins), so
  // the menu view swings to the run view and following takes over when it arrives.
  std::string triggerRunView = "TriPlay";

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void RemapRefs(RefRemapper& remap) override {
    remap(objectFollow);
    remap(animatorCamera);
  }

  // RunCamera
  void ResetTimeFollow() override { timeFollow_ = originTimeFollow; }
  float timeFollow() const override { return timeFollow_; }
  void SetTimeFollow(float value) override { timeFollow_ = value; }
  void LowerPitch(float degrees) override;
  void Shake(float metres, float seconds) override;
  // How far the shake moves the view now (world space, metres); zero when still.
  Vec3 shakeOffset() const { return shakeOffset_; }

  // Back to the menu camera: offsets cleared, menu pose, animator started over.
  void CallStart();
  void ResetPointAngle();
  void ResetDeltaPoint() override { deltaPoint = originDeltaPoint; }
  void UpdateDeltaPoint(const Vec3& addMore) override { deltaPoint += addMore; }
  void SetObjectFollow(GameObject* newObject) override;
  // Holds the camera at newPoint / newAngle for timeStay seconds, then follows again with the
  // new smoothing time.
  void SetPointAngle(const Vec3& newPoint, const Vec3& newAngle, float timeStay, float newTimeFollow) override;
  void StartAllowFollow() { allowFollow = true; }
  QM_DELAYED_CALL(CameraController, StartAllowFollow);
  // Hands the view over once the animator is in "CameraMenuRun", otherwise looks again shortly.
  void CheckDoneAnimation();
  QM_DELAYED_CALL(CameraController, CheckDoneAnimation);

  // Where following is heading this frame: the target's position plus the offset, lowered under
  // a ceiling. The target's position when there is nothing to follow.
  Vec3 FollowPoint() const;
  // The follow point lifted above any obstacle it would lie in: a runner dropping off the front
  // of a train roof leaves the train between itself and the camera, and the lagging camera would
  // otherwise sink into it.
  Vec3 ClearOfObstacles(Vec3 goal);
  // The smoothed camera itself pushed out of any obstacle it would lie in, by the shortest way
  // toward free space: a board the runner rolled under runs through the camera's height, and a
  // runner dodging out of a train's lane leaves the lagging camera in that lane as it passes.
  Vec3 OutOfObstacles(Vec3 at, const Vec3& goal);
  float obstacleClearance = 0.6f;  // how far above an obstacle's top the camera keeps
  bool following() const { return mesStartFollow && allowFollow && objectFollow; }
  Json DumpState() const;

 private:
  DumpSection dump_;
  anim::Animator* CameraAnimator();
  bool CeilingApplies(const GameObject& target) const;
  void ScheduleCheck();
  // The camera_follow event: why the follow changed and what it follows now.
  void LogFollow(const char* change) const;
  // The camera's Euler angles as last written, so a pitch near 0 does not read back as 359.
  Vec3 Angles() const;
  void SetAngles(const Vec3& degrees);

  // The shake rides on top of the followed place: the offset written last is taken off before
  // following goes on, so the spring never sees it.
  void Follow(float dt);
  void ApplyShake(float dt);
  void ClearShake();
  float shakeMetres_ = 0.0f, shakeSeconds_ = 0.0f, shakeAge_ = 0.0f;
  Vec3 shakeOffset_{0.0f};

  float timeFollow_ = 0.25f;
  bool swingStarted_ = false;  // the run view's trigger was fired since the last return to the menu
  Vec3 writtenAngles_{0.0f};
  struct Obstacle {
    Bounds bounds;
    bool standing;  // stands up from the target's floor, rather than hanging over it
  };
  // What the camera's reach would touch at `point`.
  const std::vector<Obstacle>& ObstaclesAt(const Vec3& point);

  std::vector<Collider*> overlapScratch_;  // reused: no allocation per frame
  std::vector<Obstacle> obstacleScratch_;
  Quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace qm
