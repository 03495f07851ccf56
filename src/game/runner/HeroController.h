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
#include "game/runner/StatusHero.h"
#include "game/runner/TypeAniRun.h"
#include "game/runner/TypeCollider.h"

namespace qm {

class RunCamera;
struct RaycastHit;

class HeroController : public ComponentOf<HeroController> {
 public:
  using Clip = anim::ClipPtr;
  using ClipList = std::vector<anim::ClipPtr>;

  // ---- Identity and menu data (the character pages read these)
  std::string idHero = "001";    // compared with Modules::codeHeroUse
  std::string codeBody = "N01";  // finds the attachment records of boards and power-up models
  float costHero = 10000.0f;
  int noteHero = 0;
  SpriteRef iconSale;
  std::vector<Ref<GameObject>> listObjectHide;  // hidden when shown in the result scene
  Ref<GameObject> modelIdelStun, modelIdelWin, modelIdelLose;

  // ---- Clips (any may be absent: asking for an absent clip plays nothing)
  Ref<anim::ClipPlayer> aniHero;
  Clip aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet, aniRunJumper,
      aniRunCable, aniRunCableMagnet, aniRunBonus;
  ClipList aniJumpPower, aniJumpMagnetPower, aniJumpSkisPower, aniJumpSkisMagnetPower, aniJumpNormal, aniJumpMagnet,
      aniJumpSkis, aniJumpSkisMagnet, aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
  Clip aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket, aniRightRocket, aniLeftRocketMagnet,
      aniRightRocketMagnet;
  ClipList aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
  Clip aniLeftSkis, aniRightSkis, aniLeftSkisMagnet, aniRightSkisMagnet, aniLeftSkisWall, aniRightSkisWall,
      aniLeftSkisWallMagnet, aniRightSkisWallMagnet, aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet,
      aniFallRocket, aniFallJumper, aniFallCable, aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch, aniMoveUp,
      aniMoveDown, aniDriver, aniIdleMenu, aniActionMenu, aniOhNoMenu, aniSideLeft, aniSideRight, aniCallSkis;
  float numSpeedAni = 3.0f;                         // base clip speed
  float numSpeedAct = 2.0f;                         // action speed factor of the movement (lane change, rise, kicks)
  TypeAniRun mesAniRunNow = TypeAniRun::runNormal;  // the kind of clip playing now
  TypeAniRun typeAniRun = TypeAniRun::runNormal;    // the run mode (runNormal..runJumper)

  // ---- Geometry and tuning
  Ref<GameObject> pointCheckRay;  // ground and ceiling rays start here
  Ref<GameObject> pointShowHero;  // where the menu pages place the character
  float moveLeftRight = 5.0f;     // lane spacing: lane n stands at x = moveLeftRight * n
  float speedMoveLeftRight = 1.0f;
  float speedMoveBack = 1.0f;
  float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;   // above the take-off height
  float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;     // sneakers, above the take-off height
  float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;  // jetpack, absolute
  float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;  // trampoline, absolute
  float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;    // hoverbike head start, absolute
  float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;    // into the bonus road, absolute
  float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
  Ref<GameObject> mySkis;      // the hoverboard template chosen in the menu
  Ref<GameObject> myCollider;  // the collider child, halved for the roll
  float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.5f;

  // ---- State of the movement cycle
  HeroStatus statusHero{StatusHero::run};
  int onlyShowMenu = 0;  // 0: the playing runner; 1 or more: a display copy
  int addMoreMove = 0;   // the buffered swipe: 0 none, 1 left, 2 right, 3 up, 4 down
  bool isDown = false;   // rolling
  bool mesStartMove = false;
  float speedMove = 1.0f;
  bool doneMoveLeftRight = true;
  bool stopMoveLeftRight = false;
  int sightCheckMove = 1;
  bool mesStartJump = false;
  float speedJump = 1.0f;
  bool doneJumpHero = true;
  bool checkFalling = false;
  float timeLerpJump = 100.0f;
  float maxHeightJump = 100.0f;
  float timeBeginJump = 0.0f;
  float timeFallJumper = 2.0f, countTimeFallJumper = 0.0f;
  float timeFallPower = 0.3f, countTimeFallPower = 0.0f;
  float timeFallNormal = 0.2f, countTimeFallNormal = 0.0f;
  bool hideMeshBonus = false, overBonusRoad = false;
  bool mesStartBack = false;
  float speedBack = 1.0f;
  bool doneBackHero = true;
  int sightCheckBack = 1;
  int handleJumpSkisWall = 0;  // hoverboard wall ride: 0 none, 1 wall on the left, 2 on the right
  Vec3 oldPointBefore{0.0f};   // the last settled lane position; a bounce back returns to its x
  int numberLaneOld = 0;       // the lane the runner is settled in
  int numberLaneNew = 0;       // the lane it moves to
  TypeCollider typeCollider = TypeCollider::top;
  int checkEnterExitCol = 0;  // instance id of what the runner last stood on
  std::vector<Ref<Collider>> listCollCheck;
  std::string valueChallenge;
  int indexChallenge = -1;
  Ref<GameObject> itemCamera;
  Ref<GameObject> skisHide, skisNow;
  Ref<GameObject> myHotAirBalloon;
  float speedFlying = 1.0f, timeFlying = 0.0f, runTimeFlying = 0.0f;
  bool isFlying = false, mesFlyBalloon = false;

  // ---- Lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;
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
  // Height of the walkable ground under the centre lane (the track generator places the runner by it).
  float GetGroundNear();
  Vec3 GetOldPoint() const { return oldPointBefore; }
  void RemoveGuide();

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
  void AddForceHero(float value);
  void RemoveForceHero(bool sleep);
  void SetRigibodyNormal();
  void RemoveSpeedSlow();
  void UpdateFarEnemy();
  void CheckCeintBlock();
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
  Rigidbody* body() const { return body_.get(); }

 private:
  bool InPlay() const;
  bool InFlight() const;  // a trampoline, jetpack or hoverbike flight
  void Lane(bool left, bool checkMoreMove);
  void GuideStep(int atStep);
  bool RayFrom(const Vec3& origin, const Vec3& direction, RaycastHit& hit);
  Vec3 RayOrigin() const;
  void SetPosition(const Vec3& p);
  void SetBodyMode(bool kinematic, bool gravity, bool interpolate);
  void PlaySound(const AudioClipRef& clip);
  void EndRunOutOfBounds();
  RunCamera* Camera();
  void LogEvent(std::string_view type, Json fields) const;

  Ref<Rigidbody> body_;
  Ref<Component> camera_;
  bool apexReached_ = false;
};

}  // namespace qm
