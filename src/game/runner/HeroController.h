#pragma once
// The player's character. During a run it owns the runner's position across the three lanes and in
// height: lane changes (with one buffered swipe), the jump and its apex hang, the roll, the check
// for ground under the feet, and the first-run guide's reaction to the first swipes. It never moves
// the runner forward: z is written as 0 by every movement step and the track comes toward it.
// Sideways and upward motion are scripted (toward a target each frame); downward motion is the
// physics body's gravity plus a downward velocity kick.
//
// It also chooses the body's clips (run, side step, jump, roll, fall, crash, board, balloon and
// menu poses) from the run mode `typeAniRun`, and returns to the run clip when an action clip has
// ended. Copies on the menu pages are display-only (SetupShowMenu): no body, no per-frame work.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ResourceRefs.h"
#include "game/core/TypeItems.h"
#include "game/runner/StatusHero.h"
#include "game/runner/TypeAniRun.h"
#include "game/runner/TypeCollider.h"
#include "game/world/TypeFalling.h"

namespace qm {

class BarrierInformation;
class ChangeHeightFog;
class TerrainController;
class ItemInformation;
class RunCamera;
struct RaycastHit;

class HeroController : public ComponentOf<HeroController> {
 public:
  using Clip = anim::ClipPtr;
  using ClipList = std::vector<anim::ClipPtr>;

  // Every scene field, declared once in HeroControllerFieldList.inc.
#define QM_HERO_VALUE(type, name, ...) type name{__VA_ARGS__};
#define QM_HERO_REF(type, name) Ref<type> name;
#define QM_HERO_REFS(type, name) std::vector<Ref<type>> name;
#define QM_HERO_CLIP(name) Clip name;
#define QM_HERO_CLIPS(name) ClipList name;
#define QM_HERO_DATA(type, name) type name;
#include "game/runner/HeroControllerFieldList.inc"

  // Calls one(name, clip) for every single clip field and list(name, clips) for every list of
  // variants, in declaration order (the character clip sets and the test fixtures fill them so).
  template <class One, class List>
  void ForEachClipField(One&& one, List&& list) {
#define QM_HERO_CLIP(name) one(std::string_view(#name), name);
#define QM_HERO_CLIPS(name) list(std::string_view(#name), name);
#include "game/runner/HeroControllerFieldList.inc"
  }

  // ---- Lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
  void RemapRefs(RefRemapper& remap) override;

  // ---- Called by other parts of the game
  // 0: the playing runner; 1 or more: a display copy without body and collider.
  void SetupShowMenu(int indexValue);
  // The start-of-run state; nothing on a display copy.
  void ReStart();
  // The four swipes. checkMoreMove lets a swipe that cannot run now wait in addMoreMove.
  void MoveLeft(bool checkMoreMove);
  void MoveRight(bool checkMoreMove);
  void MoveUp(bool checkMoreMove);
  void MoveDown(bool checkMoreMove);
  // Calls the hoverboard (the double tap).
  void UseSkis();
  // ---- Contacts, stumbles and crashes
  // The class of a contact by the side it touches and the obstacle's kind (BarrierInformation).
  TypeCollider ClassifyContact(const Collision& collision) const;
  // A stumble: the chaser comes one step closer; at distance 0 it catches the runner.
  void ColliderObjectSlowSpeed();
  // A fatal crash of that kind: the clip, the phase `over`, the save-me offer after its delay.
  void ColliderWithBarrier(TypeFalling typeDie);
  void BackHero(float timeMore);
  void HandleBackHero(float timeMore);
  void GetCollWhenBack();
  void RunBackHero();
  void SetDoneBackHero();
  // Opens the save-me dialog if the run is still over; without a dialog the run ends at once.
  void ShowBoxSaveMe();
  QM_DELAYED_CALL(HeroController, ShowBoxSaveMe);
  void SetBackObjectFollow();
  QM_DELAYED_CALL(HeroController, SetBackObjectFollow);
  // A camera gate: the camera follows the gate's marker for a moment; false without a marker.
  bool TakeCameraGate(GameObject& gate, const ItemInformation& item);
  void ReleaseCameraGate();
  // The online race is over: the runner stands in its idle pose and nothing more happens.
  void SetStopGame();
  // Resets and hides every obstacle and pickup within the radius, except those that must stay.
  void ClearWayAround(float radius);
  // ---- The balloon ride (HeroBalloon.cpp)
  // Lift-off once the balloon clip has played: the climb to balloonHeight begins.
  void FlyBalloon();
  // The climb, the wait at the top (the world below changes once) and the drop; every frame.
  void RunFlyBalloon();
  void SetFallBalloon();
  // Lands from the balloon on that object, leaving the balloon there for a moment.
  void LandBalloon(GameObject& landedOn);
  void DestroyBalloon();
  QM_DELAYED_CALL(HeroController, DestroyBalloon);
  // ---- The bonus road (HeroBonusRoad.cpp)
  // Leaves the bonus road: 0 fell through it, 1 crashed, 2 took the chest.
  void SetDownBonusRoad(int typeAni);
  // Once the screen is covered again, drops the runner back onto the normal track.
  void CheckEffectBonusDone();
  QM_DELAYED_CALL(HeroController, CheckEffectBonusDone);

  // ---- Pickups and power-ups
  void OnTriggerEnter(Collider& other) override;
  // Applies an item: a pickup's (useBuy false) or a bought consumable's. False when its effect is
  // not one of those this runner applies yet.
  bool RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
  // Takes every power-up model off the runner and the multiplier's share back (before a revive).
  void ResetItemUse();
  // Hides the challenge banner that a letter pickup showed.
  void AudoHideChallenge();
  QM_DELAYED_CALL(HeroController, AudoHideChallenge);
  // Ends of the timed power-ups, called by their timer panels (PanelShowUseItem).
  void RemovePowerItem();
  void RemoveMagnetItem(bool setAni);
  void RemoveXPointItem();
  // Ends of the flights, at the fall from their apex (setAni: the flight-end clip).
  void RemoveJumperItem(bool setAni);
  void RemoveRocketItem(bool setAni);
  void RemoveCableItem(bool setAni);
  // Shows the multiplier in the HUD.
  void UpdateXPoint();
  QM_DELAYED_CALL(HeroController, UpdateXPoint);
  // Closes the timer panels of one kind; `endPowerUp` false when the power-up has already ended
  // (a board lost to a crash must not play its step-off clip a second time).
  void RemoveProgress(TypeItems codeItem, bool endPowerUp = true);
  // The lane under an item's x (world units, not lane numbers: beyond +-1 is a side lane).
  void SetLaneFollowItem(float pointItems);
  // A flight's faster track, speed lines and wider catch for the air coins; and undoing it.
  void CreateEffectItemFly(float speedMore);
  void RemoveEffectItemFly();
  // The active power-ups with the time left on their timers, for the "run" dump.
  Json DumpPowerUps() const;

  // ---- The board
  // The board absorbs a fatal contact: the way around is cleared and the board is gone.
  void RebornSkis();
  void RemoveSkisItem(bool setAni);

  // Height of the walkable ground under the centre lane (the track generator places the runner by it).
  float GetGroundNear();
  Vec3 GetOldPoint() const { return oldPointBefore; }
  // The guide's last words ("begin to move"), saved as done; the panel goes a second later.
  void EndGuide();
  void RemoveGuide();
  QM_DELAYED_CALL(HeroController, RemoveGuide);

  // ---- The movement cycle
  void ResetStatus();
  void JumpHero();
  void MoveHero(bool moveLeft);
  // Ends a roll; true when that started a fall.
  bool ResetDown(bool addFore, bool checkDown);
  // After an action: kicks the runner down and starts a fall when no ground is near; true then.
  bool SetFallingAfterAction(bool addFore, bool checkDown);
  void SetDoneMoveLeftRight();
  // Carries out the buffered swipe.
  void AutoControlLast();
  void SetFallJumpHero();
  bool CheckNearGround(float heightCheck);
  void HandleOnTerrain();
  // The look of an impact: the body squashes (when it has a BodySquash) and the camera shakes.
  void ShowImpact(float squash, float squashSeconds, float shakeMetres, float shakeSeconds);
  void AddForceHero(float value);
  void RemoveForceHero(bool sleep);
  void SetRigibodyNormal();
  void RemoveSpeedSlow();
  void UpdateFarEnemy();
  QM_DELAYED_CALL(HeroController, UpdateFarEnemy);
  void CheckCeintBlock();
  QM_DELAYED_CALL(HeroController, CheckCeintBlock);
  void RunMoveHero();
  void RunJumpHero();

  // ---- Clip choice
  // Plays a clip from its start for the running character, at numSpeedAni * speedMore + speedAdd,
  // capped at maxSpeed unless it is -1.
  void CallAniNew(const Clip& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);
  // Plays a menu clip without rewinding it; returns its length in seconds at that speed (0 without it).
  float CallAniMenu(const Clip& aniClip, float speedAni, bool loopAni);
  void ReturnRunBasic();
  // Once a frame in a run: moreSpeedAni from the game speed, and the run clip playing now at it.
  void KeepRunPace();
  // The cracked-screen overlay once the crash into the scenery has played.
  void ShowPanelCrack();
  void SetReturnRunBasic(bool autoReturn);
  bool CheckAniRunBasic() const;
  bool CheckAniAllowReturnRun() const;
  bool CheckAniAllowJump() const;
  bool CheckAniAllowDown() const;
  bool CheckAniAllowSkis() const;
  void SetAniFalling();
  void SetAniAfterFall();
  void SetAniRemoveJumperRocketCable();
  void SetAniRemoveSkis();
  void SetAniAddMagnet();
  void SetAniRemoveMagnet();
  void SetAniAddRocket();
  void SetAniAddCable();
  void SetAniAddJumper();
  void SetAniAddBonus();
  void SetAniAddBalloon();
  // The board's run mode when the board is called, with the board-call clip when there is one.
  void SetAniCallSkis();

  // The clip field that plays a kind of clip (one of a list at random); null when absent.
  Clip ClipOf(TypeAniRun kind);
  // Plays the clip of a kind at an action speed (speedMore; no added speed, no cap), once.
  void PlayAction(TypeAniRun kind, float speedMore);
  // Plays the run clip of the current run mode at run speed, looping.
  void PlayRunClip();
  // Every clip field, for the player's clip table and for checks of a character's clip set.
  std::vector<Clip> AllClips() const;

  // The runner's position, lane, flags and counters for the state dump.
  Json DumpState() const;
  // The run's counters and the live pickups near the runner, for the "run" dump section.
  Json DumpRun();
  Rigidbody* body() const { return body_.get(); }

 private:
  bool InPlay() const;
  bool InFlight() const;  // a trampoline, jetpack or hoverbike flight
  void Lane(bool left, bool checkMoreMove);
  void GuideStep(int atStep);
  bool RayFrom(const Vec3& origin, const Vec3& direction, RaycastHit& hit);
  Vec3 RayOrigin() const;
  // The take-off of a flight power-up in use (its kind for the log), or null when none is.
  const char* TakeOffFlight();
  // The camera follows a flight's climb to its height.
  void ClimbFlight(float height, float dt);
  const char* ActOnContact(GameObject& other, const BarrierInformation* barrier);
  const char* ActOnGround(GameObject& other);
  const char* ActOnSide(const BarrierInformation* barrier);
  void HoldOnTrackLine();
  void SetPosition(const Vec3& p);
  void SetBodyMode(bool kinematic, bool gravity, bool interpolate);
  void PlaySound(const AudioClipRef& clip);
  void EndRunOutOfBounds();
  RunCamera* Camera();
  void LogEvent(std::string_view type, Json fields) const;
  void LogPowerUpEnd(TypeItems kind) const;
  void LogPowerUpStart(TypeItems kind, float seconds) const;
  // ---- Power-ups (HeroPowerUps.cpp)
  void AttachModel(const Ref<GameObject>& model, std::string_view name);
  void StartTimer(TypeItems kind, size_t icon);
  void TakeSneakers();
  void TakeMagnet();
  void TakeMultiplier();
  void UseScoreBooster();
  void TakeJetpack(float pointXItems);
  void TakeTrampoline(float pointXItems);
  void TakeHoverbike(float pointXItems);
  void SetColliderWidth(float scaleX);
  // ---- Balloon and bonus road
  void CarryBalloon(GameObject& pickup);
  void TakeBalloon(float pointXItems);
  void TakeBonusRoad(float pointXItems);
  void TakeBonusChest();
  void CoverBonusEntry();
  // At the top of the entry jump until the road is ready: behind the covered screen the runner
  // hides and the bonus scene is built.
  void WaitAtBonusEntry();
  void LandOnBonusRoad();
  void SetShadowShown(bool shown);
  ChangeHeightFog* HeightFog();
  TerrainController* Terrain();
  // A jetpack or hoverbike timer still runs: the flight hovers at its apex.
  bool FlightTimerRunning() const;
  // The flight in use ends as its fall begins; false when there is none.
  bool EndFlightAtFall();

  Ref<Rigidbody> body_;
  Ref<Component> camera_;
  Ref<GameObject> gateSegment_;  // where the gate holding the camera came from
  Vec3 gateLocalPoint_{0.0f};
  std::vector<Collider*> overlapScratch_;  // reused by the sphere queries: no allocation per contact
  bool apexReached_ = false;
};

}  // namespace qm
