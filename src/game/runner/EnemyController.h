#pragma once
// The chaser that runs behind the runner. It is presentation only: nothing reacts to its contacts.
// It retraces the runner's path a few physics steps late (shifted by the offset it had when the
// run began), copies the runner's coarse state (run, jump, fall) as clips, and stands near
// (visible, right behind the runner) or far (out of sight) as the global Modules::distanceEnemy
// says; the runner lowers that counter per stumble and raises it again after a while. When a
// stumble brings it to 0 the runner is caught: the chaser jumps close and plays its attack clip.
//
// Per physics step it records the runner's position and state and takes the delayed entry as its
// target; per frame it draws its x and y toward that target, moves its z toward the near or far
// point, and plays the clip of the copied state.
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "game/runner/StatusHero.h"

// The chaser's clip fields in declaration order: run, jump, fall, stunned (after the runner's
// crash), attack (after a catch), the idle pose before the run. The character content builds one
// clip per row.
#define QM_CHASER_CLIPS(X) X(aniRun) X(aniJump) X(aniFall) X(aniStan) X(aniAttack) X(aniIdleStart)

namespace qm {

class HeroController;

class EnemyController : public ComponentOf<EnemyController> {
 public:
  using Clip = anim::ClipPtr;
  static constexpr float kDrawFactor = 20.0f;  // per second: how quickly x and y close on the target

  Ref<anim::ClipPlayer> aniEnemy;
#define QM_CHASER_CLIP_MEMBER(name) Clip name;
  QM_CHASER_CLIPS(QM_CHASER_CLIP_MEMBER)
#undef QM_CHASER_CLIP_MEMBER
  float numEditSpeed = 0.75f;                 // base clip speed
  StatusHero mesRunAniNow = StatusHero::run;  // the runner state being copied
  StatusHero mesRunAniOld = StatusHero::run;  // the state whose clip was last started
  Vec3 detalPoint{0.0f};                      // runner minus chaser position at ReStart
  int timeDelayFollow = 10;                   // physics steps between the runner and the chaser
  bool playAudio = true;
  std::vector<Vec3> stepHero;       // the runner's recorded positions, one per physics step
  std::vector<StatusHero> aniHero;  // the runner's recorded states
  int speedMoveNearFar = 15;
  float pointZNear = 0.0f, pointZFar = 0.0f;  // far is the smaller z, further behind
  float pointX = 0.0f;                        // x when placed anew
  int oldDistanceEnemy = 1;                   // the distance state last reacted to
  bool mesMoveNearFar = false;
  bool overGame = false;  // the end-of-run clip has started
  Ref<HeroController> myHero;
  Vec3 pointNewEnemy{0.0f};  // drawn toward each frame (x and y)
  float speedMove = 1.0f;
  float pointFinalMove = 1.0f;  // target z of the near/far move
  int sightCheckMove = 1;       // +1 toward the near z, -1 toward the far z

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void RemapRefs(RefRemapper& remap) override;

  // Start of a run (firstStart false: at once in the run clip) and after a revive.
  void ReStart(bool firstStart);
  // Places the chaser at once at the near or far z behind the runner; newPointX puts it at pointX.
  void SetNearFarPoint(bool newPointX);
  // Show or hide the visible model (the direct children); showing waits while on the bonus road.
  void ShowMesh();
  void HideMesh();
  void CallAniNew(const Clip& aniClip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);
  // Plays a clip for the menu pages; its length in seconds at that speed (0 without it).
  float CallAniMenu(const Clip& aniClip, float speedAni);

  bool visible() const;
  Json DumpState() const;

 private:
  bool Halted() const;  // no time passes, or the run has not begun
  void RecordStep();
  void PlayEndClip();
  void MoveNearFarFollow();
  void RunMoveNearFarFollow(float dt);
  void PlayAnimation(StatusHero state);
  void PlayOnce(const Clip& aniClip, StatusHero typeAni);
  void SetChildrenActive(bool active);
  void LogEvent(std::string_view state) const;
};

// The chaser of the main page (PageMainGame::createEnemyLeft), or null.
EnemyController* FindChaser();

}  // namespace qm
