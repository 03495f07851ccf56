/*
 * Drives the chaser on two clocks that share pointNewEnemy and mesRunAniNow: FixedUpdate writes
 * them from the runner's delayed history, and Update reads them to move the model and choose
 * clips. While x and y come from that history, z follows distanceEnemy, either at once in
 * SetNearFarPoint or gradually through MoveNearFarFollow and RunMoveNearFarFollow. ReStart has to
 * run before following works, since it finds the runner, empties the history and measures the
 * offset. Both updates do nothing while Halted is true.
 */
#include "game/runner/EnemyController.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/core/Modules.h"
#include "game/runner/ClipPlayback.h"
#include "game/runner/HeroController.h"
#include "game/ui/PageMainGame.h"

namespace qm {
namespace {

Json VecJson(const Vec3& v) { return Json::Array{Json(v.x), Json(v.y), Json(v.z)}; }

bool PhaseBeforeRun(StatusGame phase) {
  return phase == StatusGame::menu || phase == StatusGame::start || phase == StatusGame::pause;
}

}  // namespace

// Looked up anew on each call; null when the page is no PageMainGame, names no chaser, or the
// chaser lacks this component.
EnemyController* FindChaser() {
  auto* page = dynamic_cast<PageMainGame*>(Modules::pageMainGame.get());
  GameObject* chaser = page ? page->createEnemyLeft.get() : nullptr;
  return chaser ? chaser->GetComponent<EnemyController>() : nullptr;
}

void EnemyController::Awake() {
  // Reads whichever chaser the main page names, so one section serves every chaser.
  static const DumpSection chaserDump("chaser", [] {
    EnemyController* chaser = FindChaser();
    return chaser ? chaser->DumpState() : Json();
  });
}

void EnemyController::RemapRefs(RefRemapper& remap) {
  remap(aniEnemy);
  remap(myHero);
}

// This makes idle the copied state while mesRunAniOld stays at run. Once play begins, Update sees
// the difference, finds no clip for idle and only notes it, so the delayed run state that follows
// counts as a change and starts the run clip.
void EnemyController::Start() { CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0.0f, kNoClipSpeedCap); }

// ---------------------------------------------------------------- clips

void EnemyController::CallAniNew(const Clip& aniClip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                                 float maxSpeed) {
  anim::ClipPlayer* player = aniEnemy.get();
  if (!player || !aniClip) return;
  mesRunAniNow = typeAni;
  // With numEditSpeed 0.75, speedMore 1 and speedAdd 0.3 the clip runs at 1.05, unless maxSpeed
  // caps it lower.
  PlayClip(*player, aniClip, ClipSpeed(numEditSpeed, speedMore, speedAdd, maxSpeed), loopAni, true);
}

void EnemyController::PlayOnce(const Clip& aniClip, StatusHero typeAni) {
  CallAniNew(aniClip, typeAni, false, 1.0f, 0.0f, kNoClipSpeedCap);
}

float EnemyController::CallAniMenu(const Clip& aniClip, float speedAni) {
  anim::ClipPlayer* player = aniEnemy.get();
  // A speed of 0 would stand the clip still and make its length endless.
  if (!player || !aniClip || speedAni <= 0.0f) return 0.0f;
  // Without a wrap mode of its own the menu keeps the one the clip last played with.
  const anim::ClipPlayer::State* state = player->GetState(aniClip->name);
  const bool loop = (state ? state->wrapMode : aniClip->wrapMode) == anim::WrapMode::Loop;
  PlayClip(*player, aniClip, speedAni, loop, false);
  return aniClip->length / speedAni;
}

void EnemyController::PlayAnimation(StatusHero state) {
  switch (state) {
    case StatusHero::fall:
    case StatusHero::jump:
      PlayOnce(state == StatusHero::fall ? aniFall : aniJump, state);
      break;
    case StatusHero::run:
      CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- placing

void EnemyController::ReStart(bool firstStart) {
  overGame = false;
  stepHero.clear();
  aniHero.clear();
  // Room for one entry more than the delay, so recording need not reallocate during a run.
  stepHero.reserve(static_cast<size_t>(std::max(timeDelayFollow, 0)) + 1);
  aniHero.reserve(stepHero.capacity());
  GameObject* runner = Modules::mainCharacter.get();
  myHero = runner ? runner->GetComponent<HeroController>() : nullptr;
  SetNearFarPoint(true);
  // Measured after SetNearFarPoint has placed the chaser; taken earlier, the offset would come
  // from the old place and shift the whole retraced path.
  if (runner) detalPoint = runner->transform().position() - transform().position();
  if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
  LogEvent("restart");
}

void EnemyController::SetNearFarPoint(bool newPointX) {
  const Vec3 now = transform().position();
  const GameObject* runner = Modules::mainCharacter.get();
  const bool near = Modules::distanceEnemy < 2;
  const Vec3 p{newPointX ? pointX : now.x, runner ? runner->transform().position().y : now.y,
               near ? pointZNear : pointZFar};
  transform().SetPosition(p);
  // The target moves along with the chaser, or the next Update would draw x and y back toward the
  // older one.
  pointNewEnemy = p;
  if (near)
    ShowMesh();
  else
    HideMesh();
  if (Modules::distanceEnemy == 0) LogEvent("catch");
}

void EnemyController::ShowMesh() {
  // A request made on the bonus road is dropped, not queued; CheckEffectBonusDone clears useBonus
  // and then asks again if distanceEnemy is 1 or less.
  if (Modules::useBonus) return;
  SetChildrenActive(true);
}

void EnemyController::HideMesh() { SetChildrenActive(false); }

void EnemyController::SetChildrenActive(bool active) {
  for (Transform* child : transform().children()) child->gameObject().SetActive(active);
}

bool EnemyController::visible() const {
  for (const Transform* child : transform().children())
    if (child->gameObject().activeSelf()) return true;
  return false;
}

// ---------------------------------------------------------------- following

bool EnemyController::Halted() const {
  return engine().time().timeScale == 0.0f || PhaseBeforeRun(Modules::statusGame);
}

void EnemyController::FixedUpdate() {
  if (Halted()) return;
  RecordStep();
}

void EnemyController::RecordStep() {
  const HeroController* hero = myHero.get();
  if (!hero) return;
  stepHero.push_back(hero->transform().position());
  aniHero.push_back(hero->statusHero);
  // With a delay of 10 the first target comes on the tenth step, from the entry recorded nine
  // steps before. Each later step adds one entry and removes one, so nine stay stored.
  if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
  const Vec3 p = stepHero.front() - detalPoint;
  // Once the run is over the chaser keeps to the runner's settled lane, not to a lane change
  // the crash cut short.
  const float x = Modules::statusGame == StatusGame::over ? hero->oldPointBefore.x : p.x;
  // z stays the chaser's own, because the near and far moves control it.
  pointNewEnemy = {x, p.y, transform().position().z};
  mesRunAniNow = aniHero.front();
  stepHero.erase(stepHero.begin());
  aniHero.erase(aniHero.begin());
}

void EnemyController::Update() {
  if (Halted()) return;
  const StatusGame phase = Modules::statusGame;
  const float dt = engine().time().deltaTime;
  if ((phase == StatusGame::over || phase == StatusGame::stop) && !overGame) PlayEndClip();
  // A catch (0) starts no gliding move, as SetNearFarPoint places the chaser at once.
  // oldDistanceEnemy keeps its value, so 1 to 0 and back to 1 is no change.
  if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
    oldDistanceEnemy = Modules::distanceEnemy;
    MoveNearFarFollow();
  }
  RunMoveNearFarFollow(dt);
  const Vec3 p = transform().position();
  // At 1/60 s the factor is about 0.33, closing a third of the remaining gap per frame; the cap at
  // 1 keeps frames longer than 0.05 s from overshooting.
  transform().SetPosition(glm::mix(p, Vec3(pointNewEnemy.x, pointNewEnemy.y, p.z), std::min(dt * kDrawFactor, 1.0f)));
  if (phase == StatusGame::play && mesRunAniNow != mesRunAniOld) {
    PlayAnimation(mesRunAniNow);
    mesRunAniOld = mesRunAniNow;
  }
  anim::ClipPlayer* player = aniEnemy.get();
  // The chaser's run keeps in step with the runner's (the runner sets moreSpeedAni).
  if (phase == StatusGame::play && player) KeepPace(*player, aniRun, numEditSpeed);
  // Restarts a clip that ran out while its state lasts, such as a jump played once; a fall is not
  // repeated.
  if (phase != StatusGame::over && player && !player->IsPlaying() && mesRunAniNow != StatusHero::fall)
    PlayAnimation(mesRunAniNow);
}

void EnemyController::PlayEndClip() {
  const HeroController* hero = myHero.get();
  if (!hero) return;
  switch (hero->statusHero.value()) {
    case StatusHero::fallC:
      PlayOnce(aniAttack, StatusHero::fallC);
      break;
    case StatusHero::fallA:
    case StatusHero::fallB:
      PlayOnce(aniStan, hero->statusHero);
      break;
    default:
      return;  // not (yet) in a crash state: look again next frame
  }
  // Reached only from a crash state, so the end clip starts once and not again each frame.
  overGame = true;
}

void EnemyController::MoveNearFarFollow() {
  speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
  if (oldDistanceEnemy == 2) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
    pointFinalMove = pointZFar;
    sightCheckMove = -1;
    LogEvent("far");
  } else if (oldDistanceEnemy == 1) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
    pointFinalMove = pointZNear;
    sightCheckMove = 1;
    // Shown as the approach begins, so the chaser is seen coming; the far move hides it only on
    // arrival.
    ShowMesh();
    LogEvent("near");
  }
  mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow(float dt) {
  if (!mesMoveNearFar) return;
  const Vec3 p = transform().position();
  const Vec3 next = MoveTowards(p, Vec3(p.x, p.y, pointFinalMove), speedMove * dt);
  transform().SetPosition(next);
  // Positive while the target still lies ahead: with a far target of -8 and z now at -5, (-8 + 5)
  // x -1 = 3, so the move goes on; at the target it is 0 and the move ends.
  if ((pointFinalMove - next.z) * static_cast<float>(sightCheckMove) > 0.0f) return;
  mesMoveNearFar = false;
  if (oldDistanceEnemy == 2) HideMesh();
  LogEvent(oldDistanceEnemy == 2 ? "far_arrived" : "near_arrived");
}

// ---------------------------------------------------------------- log and dump

void EnemyController::LogEvent(std::string_view state) const {
  if (!EventLog::enabled()) return;
  const Vec3 p = transform().position();
  EventLog::Emit("chaser", {{"state", std::string(state)},
                            {"distanceEnemy", Modules::distanceEnemy},
                            {"x", p.x},
                            {"z", p.z},
                            {"visible", visible()}});
}

Json EnemyController::DumpState() const {
  Json::Object o;
  o.emplace_back("position", VecJson(transform().position()));
  o.emplace_back("target", VecJson(pointNewEnemy));
  o.emplace_back("visible", visible());
  o.emplace_back("copying", std::string(StatusHeroName(mesRunAniNow)));
  o.emplace_back("oldDistanceEnemy", oldDistanceEnemy);
  o.emplace_back("moving", mesMoveNearFar);
  o.emplace_back("pointFinalMove", pointFinalMove);
  o.emplace_back("overGame", overGame);
  // Fewer than timeDelayFollow - 1 entries means no delayed target has been taken since ReStart.
  o.emplace_back("history", static_cast<int>(stepHero.size()));
  const anim::ClipPlayer* player = aniEnemy.get();
  o.emplace_back("clip", player ? player->playingClip() : std::string());
  return Json(std::move(o));
}

}  // namespace qm
