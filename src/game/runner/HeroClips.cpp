// The runner's clip choice: which clip plays for every action in every run mode, how fast, once or
// looping, and when the body goes back to its run clip.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/ClipPlayback.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/runner/RunCamera.h"
#include "game/text/AllLanguages.h"

namespace qm {

using namespace hero;

// ---------------------------------------------------------------- playing clips

void HeroController::CallAniNew(const Clip& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                                float maxSpeed) {
  // With no player or no clip the call ends before mesAniRunNow changes, so the tests below still
  // report the previous action. Callers that depend on the new kind being recorded therefore need
  // the clip to exist.
  anim::ClipPlayer* player = aniHero.get();
  if (!player || !aniClip) return;
  // The rest of the runner asks this field which action is current and never asks the player for
  // it. It stays set after a one-shot clip has ended, so ReturnRunBasic can tell which clip has
  // just stopped.
  mesAniRunNow = typeAni;
  const float speed = ClipSpeed(numSpeedAni, speedMore, speedAdd, maxSpeed);
  PlayClip(*player, aniClip, speed, loopAni, true);
  if (EventLog::enabled() && onlyShowMenu < 1)
    EventLog::Emit("clip",
                   {{"name", aniClip->name}, {"type", TypeAniRunName(typeAni)}, {"speed", speed}, {"loop", loopAni}});
}

// Plays a clip at exactly the given speed and returns how many seconds it will last: a 3-second
// clip at speed 1.5 gives 2. Unlike CallAniNew it leaves mesAniRunNow alone. With no player or no
// clip it returns 0, so a caller timing the next step waits for nothing.
float HeroController::CallAniMenu(const Clip& aniClip, float speedAni, bool loopAni) {
  anim::ClipPlayer* player = aniHero.get();
  if (!player || !aniClip) return 0.0f;
  PlayClip(*player, aniClip, speedAni, loopAni, false);
  if (EventLog::enabled())
    EventLog::Emit("clip", {{"name", aniClip->name},
                            {"type", "menu"},
                            {"speed", speedAni},
                            {"loop", loopAni},
                            {"object", gameObject().name()}});
  // speedAni is a divisor here, so callers must pass a speed other than zero.
  return aniClip->length / speedAni;
}

// Plays an action once. Kinds backed by a list draw a clip again on each call, so two jumps in a
// row may look different. The clip is not followed by anything here; ReturnRunBasic notices that
// it has stopped.
void HeroController::PlayAction(TypeAniRun kind, float speedMore) {
  CallAniNew(ClipOf(kind), kind, false, speedMore, 0.0f, kNoSpeedCap);
}

// Restarts the loop of the run mode, typeAniRun, which may differ from the action now showing in
// mesAniRunNow. Mode changes that only write typeAniRun become visible through this call.
void HeroController::PlayRunClip() {
  if (!IsRunAni(typeAniRun)) return;
  CallAniNew(ClipOf(typeAniRun), typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// Update calls this after ReturnRunBasic, so a run clip started in this frame gets its pace
// adjusted in the same frame. The extra speed is stored in Modules because PlayRunClip and ReStart
// read it when they start a run clip.
void HeroController::KeepRunPace() {
  if (Modules::statusGame != StatusGame::play) return;
  Modules::moreSpeedAni = RunPaceAdd(numSpeedAni, Modules::speedGame * Modules::speedAddMoreUse);
  anim::ClipPlayer* player = aniHero.get();
  // Only a run clip follows the game's speed; jumps, falls and other actions keep the speed they
  // were started with. The run cases of ClipOf return a single clip, so asking every frame gives
  // the same clip back.
  if (player && CheckAniRunBasic()) KeepPace(*player, ClipOf(mesAniRunNow), numSpeedAni);
}

// Maps an action to its clip. The result may be null, when a field is unset or a list is empty,
// and CallAniNew then does nothing.
HeroController::Clip HeroController::ClipOf(TypeAniRun kind) {
  // The upper bound of Range is exclusive: a list of three clips yields index 0, 1 or 2. The empty
  // list is handled first because there would be no valid index to draw.
  auto pick = [this](const ClipList& list) -> Clip {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(engine().random().Range(0, static_cast<int>(list.size())))];
  };
  using T = TypeAniRun;
  // There is no default case, so a compiler that warns about unhandled enum values can point at a
  // newly added kind.
  switch (kind) {
    case T::none:
      return nullptr;
    case T::idleMenu:
      return aniIdleMenu;
    case T::runNormal:
      return aniRunNormal;
    case T::runMagnet:
      return aniRunMagnet;
    case T::runSkis:
      return aniRunSkis;
    case T::runSkisMagnet:
      return aniRunSkisMagnet;
    case T::runRocket:
      return aniRunRocket;
    case T::runRocketMagnet:
      return aniRunRocketMagnet;
    case T::runCable:
      return aniRunCable;
    case T::runCableMagnet:
      return aniRunCableMagnet;
    case T::runJumper:
      return aniRunJumper;
    case T::runBonus:
      return aniRunBonus;
    case T::jumpNormal:
      return pick(aniJumpNormal);
    case T::jumpPower:
      return pick(aniJumpPower);
    case T::jumpMagnet:
      return pick(aniJumpMagnet);
    case T::jumpMagnetPower:
      return pick(aniJumpMagnetPower);
    case T::jumpSkis:
      return pick(aniJumpSkis);
    case T::jumpSkisPower:
      return pick(aniJumpSkisPower);
    case T::jumpSkisMagnet:
      return pick(aniJumpSkisMagnet);
    case T::jumpSkisMagnetPower:
      return pick(aniJumpSkisMagnetPower);
    case T::fallNormal:
      return aniFallNormal;
    case T::fallMagnet:
      return aniFallMagnet;
    case T::fallSkis:
      return aniFallSkis;
    case T::fallSkisMagnet:
      return aniFallSkisMagnet;
    case T::fallRocket:
      return aniFallRocket;
    case T::fallCable:
      return aniFallCable;
    case T::fallJumper:
      return aniFallJumper;
    case T::moveNormalLeft:
      return aniLeftNormal;
    case T::moveMagnetLeft:
      return aniLeftMagnet;
    case T::moveSkisLeft:
      return aniLeftSkis;
    case T::moveSkisMagnetLeft:
      return aniLeftSkisMagnet;
    case T::moveRocketLeft:
      return aniLeftRocket;
    case T::moveRocketMagnetLeft:
      return aniLeftRocketMagnet;
    case T::moveCableLeft:
      return pick(aniLeftCable);
    case T::moveCableMagnetLeft:
      return pick(aniLeftCableMagnet);
    case T::moveNormalRight:
      return aniRightNormal;
    case T::moveMagnetRight:
      return aniRightMagnet;
    case T::moveSkisRight:
      return aniRightSkis;
    case T::moveSkisMagnetRight:
      return aniRightSkisMagnet;
    case T::moveRocketRight:
      return aniRightRocket;
    case T::moveRocketMagnetRight:
      return aniRightRocketMagnet;
    case T::moveCableRight:
      return pick(aniRightCable);
    case T::moveCableMagnetRight:
      return pick(aniRightCableMagnet);
    case T::downNormal:
      return pick(aniDownNormal);
    case T::downMagnet:
      return pick(aniDownMagnet);
    case T::downSkis:
      return pick(aniDownSkis);
    case T::downSkisMagnet:
      return pick(aniDownSkisMagnet);
    case T::callSkis:
      return aniCallSkis;
    case T::balloonUp:
      return aniMoveUp;
    case T::balloonDown:
      return aniMoveDown;
    case T::balloonDriver:
      return aniDriver;
    case T::seeSideLeft:
      return aniSideLeft;
    case T::seeSideRight:
      return aniSideRight;
    case T::wallLeftSkis:
      return aniLeftSkisWall;
    case T::wallRightSkis:
      return aniRightSkisWall;
    case T::wallLeftSkisMagnet:
      return aniLeftSkisWallMagnet;
    case T::wallRightSkisMagnet:
      return aniRightSkisWallMagnet;
    case T::dieFront:
      return aniDieFront;
    case T::dieBack:
      return aniDieBack;
    case T::dieBackScene:
      return aniDieBackScene;
    case T::dieCatch:
      return aniDieCatch;
  }
  // Reached only by a value that matches no case; it is treated like a missing clip.
  return nullptr;
}

// Gathers the clip fields, single ones and lists, by expanding the shared field list with the two
// macros below. Unset fields come through as null and one clip may appear twice; Awake, which
// registers the result with the player, skips both.
std::vector<HeroController::Clip> HeroController::AllClips() const {
  std::vector<Clip> out;
#define QM_HERO_CLIP(name) out.push_back(name);
#define QM_HERO_CLIPS(name) out.insert(out.end(), name.begin(), name.end());
#include "game/runner/HeroControllerFieldList.inc"
  return out;
}

// ---------------------------------------------------------------- clip tests

bool HeroController::CheckAniRunBasic() const { return IsRunAni(mesAniRunNow); }

// Keeps ReturnRunBasic from switching to the run clip in mid-air when a jump or fall clip ends
// before the runner lands. A landing passes autoReturn as false and so bypasses this test.
bool HeroController::CheckAniAllowReturnRun() const { return !IsJumpOrFallAni(mesAniRunNow); }

// Only a jump clip blocks a jump here; a fall clip does not, unlike in CheckAniAllowReturnRun. A
// jumper, rocket or cable in use blocks it too.
bool HeroController::CheckAniAllowJump() const {
  if (IsJumpAni(mesAniRunNow)) return false;
  return !InFlight();
}

bool HeroController::CheckAniAllowDown() const { return !InFlight(); }

// A second board is refused while one is in use.
bool HeroController::CheckAniAllowSkis() const { return !Modules::useSkis && !InFlight(); }

// ---------------------------------------------------------------- back to running

void HeroController::ReturnRunBasic() {
  // Called every frame, this moves the runner on when a one-shot clip has ended. A missing player
  // counts as stopped, so the balloon ride and the crash still advance without animation.
  const anim::ClipPlayer* player = aniHero.get();
  const bool stopped = !player || !player->IsPlaying();
  const StatusGame phase = Modules::statusGame;
  if (phase == StatusGame::flyScene && stopped) {
    if (mesAniRunNow == TypeAniRun::balloonDown) {
      SetReturnRunBasic(true);
      Modules::statusGame = StatusGame::play;  // the balloon ride is over
      return;
    }
    // The rise has ended: the driver clip loops and the flight itself begins. Once mesAniRunNow
    // holds balloonDriver this branch no longer matches, so FlyBalloon is not called again on the
    // next frame.
    if (mesAniRunNow == TypeAniRun::balloonUp) {
      CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules::maxSpeedAni);
      FlyBalloon();
      return;
    }
  }
  // In the crash table fallB belongs to backScene, so the cracked glass appears once that clip has
  // played out. This branch keeps matching on later frames, and ShowPanelCrack ignores the
  // repeats.
  if (phase == StatusGame::over && statusHero == StatusHero::fallB && stopped) {
    ShowPanelCrack();
    return;
  }
  if (phase == StatusGame::play && !CheckAniRunBasic() && stopped) SetReturnRunBasic(true);
}

// Puts the body back on its run clip. autoReturn is true when a clip simply ran out and false when
// the caller, such as a landing, knows that the runner is on the ground.
void HeroController::SetReturnRunBasic(bool autoReturn) {
  // ResetDown runs first on purpose of the order in this test: it is called even when
  // overBonusRoad is set. If it returns true, no clip or status is changed here.
  if (ResetDown(true, true) || overBonusRoad) return;
  if (autoReturn && !CheckAniAllowReturnRun()) return;  // the landing returns to running
  // The board-calling clip has ended. The mode may have changed while it played, so the run clip
  // starts only if a board mode is still set; the slowdown is lifted and the status restored in
  // either case.
  if (mesAniRunNow == TypeAniRun::callSkis) {
    if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) PlayRunClip();
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  PlayRunClip();
  // Flights and the balloon hide the board's model and keep it in skisHide. It is shown again only
  // when the runner comes back to a board mode; an empty reference means there is nothing to show.
  if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) {
    if (GameObject* board = skisHide.get()) board->SetActive(true);
  }
  statusHero = StatusHero::run;
  AutoControlLast();
}

// Safe to call on every frame: once the panel is active the method returns, so the sound plays
// once for each time the panel is opened.
void HeroController::ShowPanelCrack() {
  GameObject* crack = Modules::panelCrackGlass.get();
  if (!crack || crack->activeSelf()) return;
  crack->SetActive(true);
  PlaySound(Modules::audioBrokenGlass);
  // Ends the near-standstill that ColliderWithBarrier gave the camera for this kind of crash.
  if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
}

// ---------------------------------------------------------------- falls and run-mode changes

void HeroController::SetAniFalling() {
  // Only the clip and the status change. typeAniRun keeps the run mode, so the landing returns to
  // the same one. Modes without a fall clip still get the fall status.
  const TypeAniRun kind = FallAniOf(typeAniRun);
  if (kind != TypeAniRun::none) PlayAction(kind, 1.0f);
  statusHero = StatusHero::fall;
}

void HeroController::SetAniRemoveJumperRocketCable() {
  using T = TypeAniRun;
  // The mode is copied and the fall clip chosen before SetAniAfterFall overwrites typeAniRun,
  // because the clip depends on the flight that is ending. If that clip is not set, the body keeps
  // its present clip and only the mode changes.
  const T mode = typeAniRun;
  if (aniFallRocket && (mode == T::runRocket || mode == T::runRocketMagnet))
    PlayAction(T::fallRocket, 1.0f);
  else if (aniFallJumper && mode == T::runJumper)
    PlayAction(T::fallJumper, 1.0f);
  else if (aniFallCable && (mode == T::runCable || mode == T::runCableMagnet))
    PlayAction(T::fallCable, 1.0f);
  SetAniAfterFall();
}

void HeroController::SetAniAfterFall() {
  using T = TypeAniRun;
  // Derives the ground mode from the board and magnet flags alone: both give runSkisMagnet,
  // neither gives runNormal. Flight flags are not looked at and no clip is started, so the caller
  // decides what to play.
  if (Modules::useSkis && Modules::useMagnet)
    typeAniRun = T::runSkisMagnet;
  else if (Modules::useSkis)
    typeAniRun = T::runSkis;
  else if (Modules::useMagnet)
    typeAniRun = T::runMagnet;
  else
    typeAniRun = T::runNormal;
}

// Drops the board from the mode but keeps the magnet, so runSkisMagnet becomes runMagnet. In a
// flight mode neither branch applies and the flight clip goes on.
void HeroController::SetAniRemoveSkis() {
  using T = TypeAniRun;
  if (typeAniRun == T::runSkisMagnet) {
    typeAniRun = T::runMagnet;
    PlayRunClip();
  } else if (typeAniRun == T::runSkis) {
    typeAniRun = T::runNormal;
    PlayRunClip();
  }
  ResetDown(false, false);
}

// Changes the mode only; the new clip shows when PlayRunClip next runs. Modes not listed, among
// them the jumper and those that already include the magnet, stay as they are, so a second call
// has no effect.
void HeroController::SetAniAddMagnet() {
  using T = TypeAniRun;
  switch (typeAniRun) {
    case T::runNormal:
      typeAniRun = T::runMagnet;
      break;
    case T::runSkis:
      typeAniRun = T::runSkisMagnet;
      break;
    case T::runRocket:
      typeAniRun = T::runRocketMagnet;
      break;
    case T::runCable:
      typeAniRun = T::runCableMagnet;
      break;
    default:
      break;
  }
}

// The reverse of SetAniAddMagnet, again without starting a clip. A mode that has no magnet in it
// is left untouched.
void HeroController::SetAniRemoveMagnet() {
  using T = TypeAniRun;
  switch (typeAniRun) {
    case T::runMagnet:
      typeAniRun = T::runNormal;
      break;
    case T::runSkisMagnet:
      typeAniRun = T::runSkis;
      break;
    case T::runRocketMagnet:
      typeAniRun = T::runRocket;
      break;
    case T::runCableMagnet:
      typeAniRun = T::runCable;
      break;
    default:
      break;
  }
}

// Taking a flight ends the other flights (their timers closed, their models off) and hides the
// board until the runner is back on the ground.
void HeroController::SetAniAddRocket() {
  RemoveProgress(TypeItems::hoverbike);
  // The hidden board is kept so that SetReturnRunBasic can show it again. useSkis is not cleared:
  // the board is out of sight, not lost.
  skisHide = Modules::HideModelUseItem(gameObject(), "Skis");
  if (Modules::useCable) {
    Modules::useCable = false;
    Modules::RemoveModelUseItem(gameObject(), "Cable");
  }
  Modules::useJumper = false;
  // The magnet outlasts the change of flight, so its flag selects the variant of the clip.
  typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
  PlayRunClip();
}

// Mirrors SetAniAddRocket with the roles swapped: here the jetpack panel is closed and the
// rocket's flag and model are removed.
void HeroController::SetAniAddCable() {
  RemoveProgress(TypeItems::jetpack);
  skisHide = Modules::HideModelUseItem(gameObject(), "Skis");
  if (Modules::useRocket) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(gameObject(), "Rocket");
  }
  Modules::useJumper = false;
  typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
  PlayRunClip();
}

void HeroController::SetAniAddJumper() {
  RemoveProgress(TypeItems::jetpack);
  RemoveProgress(TypeItems::hoverbike);
  skisHide = Modules::HideModelUseItem(gameObject(), "Skis");
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  // Set after both removals, so the jumper mode stands whatever they leave in typeAniRun. It has
  // no magnet variant, and its clip plays once instead of looping like the rocket and cable clips.
  typeAniRun = TypeAniRun::runJumper;
  PlayAction(TypeAniRun::runJumper, 1.0f);
  ResetDown(false, false);
}

void HeroController::SetAniAddBonus() {
  // The panels close without ending their power-ups; each is ended below without its clip.
  for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                         TypeItems::jetpack, TypeItems::hoverbike})
    RemoveProgress(kind, false);
  if (Modules::useSkis) RemoveSkisItem(false);
  if (Modules::usePower) RemovePowerItem();
  if (Modules::useMagnet) RemoveMagnetItem(false);
  if (Modules::useXPoint) RemoveXPointItem();
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  // With the power-ups ended the mode is plain running, although the bonus clip is what plays now.
  // The next PlayRunClip therefore shows the normal run.
  typeAniRun = TypeAniRun::runNormal;
  PlayAction(TypeAniRun::runBonus, 1.0f);
}

void HeroController::SetAniAddBalloon() {
  RemoveProgress(TypeItems::jetpack, false);
  RemoveProgress(TypeItems::hoverbike, false);
  skisHide = Modules::HideModelUseItem(gameObject(), "Skis");
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
  if (Modules::useJumper) RemoveJumperItem(false);
  // The balloon ends flights but leaves board and magnet in use, so the mode for after the ride is
  // worked out from those two flags. The balloonUp clip then leads into the flight through
  // ReturnRunBasic.
  SetAniAfterFall();
  PlayAction(TypeAniRun::balloonUp, 1.0f);
}

void HeroController::SetAniCallSkis() {
  using T = TypeAniRun;
  // Without a calling clip there is no end of clip to wait for, so the slowdown is lifted and the
  // board's run clip started at once. Otherwise SetReturnRunBasic does both when the calling clip
  // is over.
  if (!aniCallSkis) {
    RemoveSpeedSlow();
    if (typeAniRun == T::runMagnet) {
      typeAniRun = T::runSkisMagnet;
      CallAniNew(aniRunSkisMagnet, T::runSkisMagnet, false, 1.0f, 0.0f, kNoSpeedCap);
    } else if (typeAniRun == T::runNormal) {
      typeAniRun = T::runSkis;
      CallAniNew(aniRunSkis, T::runSkis, false, 1.0f, 0.0f, kNoSpeedCap);
    }
    return;
  }
  // The mode changes before the clip plays, because SetReturnRunBasic starts the board's run clip
  // only if it finds a board mode when this clip ends.
  if (typeAniRun == T::runMagnet)
    typeAniRun = T::runSkisMagnet;
  else if (typeAniRun == T::runNormal)
    typeAniRun = T::runSkis;
  PlayAction(T::callSkis, 1.0f);
}

}  // namespace qm
