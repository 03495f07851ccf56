// The runner's side of the bonus road: the entry jump behind the covering screen, the landing on
// the road, the chest at its end, and leaving it (falling through, crashing or taking the chest)
// behind the covered screen again, dropping back onto the normal track above the centre lane.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/core/Modules.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/runner/RunCamera.h"
#include "game/world/BonusCover.h"
#include "game/world/ShadowFixed.h"
#include "game/world/TerrainController.h"

namespace qm {

using namespace hero;

namespace {

constexpr Vec3 kRoadViewPoint{0.0f, 19.5f, -5.5f};  // the fixed view over the road's end
constexpr Vec3 kRoadViewAngles{25.0f, 0.0f, 0.0f};
constexpr float kRoadViewFollow = 1.0f;
constexpr float kPollSeconds = 0.1f;
constexpr float kDropKick = 7.0f;

// The chest's reward kind (1 keys, 2 boards, 3 head starts, 4 score boosters) and its amount.
constexpr int kChestAmounts[] = {15, 15, 10, 7};

anim::Animator* PanelAnimator() {
  GameObject* panel = Modules::panelBGEffectBonus.get();
  return panel ? panel->GetComponent<anim::Animator>() : nullptr;
}

void CoverScreen() {
  if (GameObject* panel = Modules::panelBGEffectBonus.get()) {
    panel->SetActive(true);
    if (auto* animator = panel->GetComponent<anim::Animator>()) animator->SetTrigger("TriOpen");
  }
}

bool ScreenCovered() {
  const anim::Animator* animator = PanelAnimator();
  return animator && animator->IsInState(kStateCovered);
}

void UncoverScreen() {
  if (anim::Animator* animator = PanelAnimator()) animator->SetTrigger("TriClose");
}

// The run's music plays where the main page started it, so the road's music replaces it there.
GameObject* MusicObject(RunCamera* cam) {
  if (Component* page = Modules::pageMainGame.get()) return &page->gameObject();
  auto* component = dynamic_cast<Component*>(cam);
  return component ? &component->gameObject() : nullptr;
}

}  // namespace

void HeroController::TakeBonusRoad(float pointXItems) {
  SetLaneFollowItem(pointXItems);
  Modules::distanceEnemy = 2;
  Modules::useBonus = true;
  Modules::SetAllowHoverbike(false);
  Modules::statusGame = StatusGame::bonusEffect;
  Modules::runAffterDownBonus = false;
  SetAniAddBonus();
  LogEvent("bonus_road", {{"stage", "pickup"}, {"x", transform().position().x}});
  JumpHero();
}

void HeroController::CoverBonusEntry() { CoverScreen(); }

void HeroController::WaitAtBonusEntry() {
  if (!hideMeshBonus && ScreenCovered()) {
    hideMeshBonus = true;
    SetShadowShown(false);
    for (Transform* child : transform().children()) child->gameObject().SetActive(false);
    numberLaneOld = numberLaneNew = 0;
    SetPosition({0.0f, transform().position().y, 0.0f});
    oldPointBefore = transform().position();
    if (EnemyController* chaser = FindChaser()) chaser->HideMesh();
    if (TerrainController* terrain = Terrain()) terrain->SetBonusScene();
    RunCamera* cam = Camera();
    if (cam) cam->SetPointAngle(kRoadViewPoint, kRoadViewAngles, Modules::timeShowChest, kRoadViewFollow);
    Modules::PlayAudioClipLoop(Modules::audioRoadBonus, MusicObject(cam));
    UncoverScreen();
  }
  SetPosition({transform().position().x, jumpBonusHeight, 0.0f});
}

void HeroController::LandOnBonusRoad() {
  Modules::statusGame = StatusGame::play;
  Modules::startBonusRoad = false;
  doneMoveLeftRight = true;
  mesStartMove = false;
  mesStartBack = false;
  doneBackHero = true;
  hideMeshBonus = false;
  SetShadowShown(true);
  for (Transform* child : transform().children()) child->gameObject().SetActive(true);
  SetAniFalling();
  if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  LogEvent("bonus_road", {{"stage", "run"}});
}

void HeroController::SetDownBonusRoad(int typeAni) {
  if (Modules::statusGame == StatusGame::bonusEffect) return;
  overBonusRoad = true;
  Modules::statusGame = StatusGame::bonusEffect;
  static constexpr const char* kCauses[] = {"fell", "crashed", "chest"};
  if (typeAni == 0) {
    SetAniFalling();
  } else if (typeAni == 1) {
    PlayAction(TypeAniRun::dieBack, kActionClipSpeed);
  } else {
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f);
  }
  CoverScreen();
  Invoke(kCheckEffectBonusDone, kPollSeconds);
  LogEvent("bonus_road", {{"stage", "end"}, {"cause", kCauses[typeAni >= 0 && typeAni <= 2 ? typeAni : 2]}});
}

void HeroController::TakeBonusChest() {
  PlaySound(Modules::audioEatBonusBox);
  const int kind = engine().random().Range(1, 5);
  const int amount = kChestAmounts[kind - 1];
  Modules::BonusMissionsChallenge(kind, "", amount, Vec3(0.0f));
  LogEvent("bonus_chest", {{"kind", kind}, {"amount", amount}});
  SetDownBonusRoad(2);
}

void HeroController::CheckEffectBonusDone() {
  if (!ScreenCovered()) {
    // Until the panel covers the screen the runner stays where it is; without a panel that can,
    // that is for good, as the scene data promises one.
    Invoke(kCheckEffectBonusDone, kPollSeconds);
    return;
  }
  RemoveSpeedSlow();
  Modules::useBonus = false;
  Modules::SetAllowHoverbike(true);
  numberLaneOld = numberLaneNew = 0;
  SetPosition({0.0f, jumpCableHeight, 0.0f});
  oldPointBefore = transform().position();
  ResetStatus();
  doneJumpHero = false;
  checkFalling = true;
  SetAniFalling();
  SetRigibodyNormal();
  AddForceHero(kDropKick);
  if (Modules::distanceEnemy <= 1) {
    if (EnemyController* chaser = FindChaser()) chaser->ShowMesh();
    Invoke(kUpdateFarEnemy, static_cast<float>(Modules::timeFarEnemy));
  }
  RunCamera* cam = Camera();
  if (cam) cam->ResetTimeFollow();
  if (TerrainController* terrain = Terrain()) terrain->SetNewScene(-1);
  Modules::runAffterDownBonus = true;
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, MusicObject(cam));
  UncoverScreen();
  Modules::statusGame = StatusGame::play;
  overBonusRoad = false;
  LogEvent("bonus_road", {{"stage", "back"}, {"y", transform().position().y}});
}

void HeroController::SetShadowShown(bool shown) {
  if (auto* shadow = gameObject().GetComponent<ShadowFixed>()) shadow->SetActiveShadow(shown);
}

}  // namespace qm
