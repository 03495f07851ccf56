// The balloon ride: the balloon lifts the runner high above the track while the fog closes in and
// the world below changes to another scene, holds it there for timeFlying seconds, then lets it
// drop back onto the new track, where the landing (HeroContacts.cpp) ends the ride.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/runner/RunCamera.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/HighItemsController.h"
#include "game/world/ItemInformation.h"
#include "game/world/TerrainController.h"

namespace qm {

using namespace hero;

namespace {
constexpr Vec3 kBalloonCameraRise{0.0f, 3.0f, 0.0f};
constexpr float kCarriedBalloonScale = 3.6f;
constexpr Vec3 kCarriedBalloonOffset{0.0f, 2.4f, 0.0f};
constexpr float kBalloonDestroyDelay = 3.0f;  // the balloon stays where it landed this long
}  // namespace

void HeroController::CarryBalloon(GameObject& pickup) {
  if (GameObject* old = myHotAirBalloon.get()) engine().Destroy(*old);
  GameObject& balloon = engine().Clone(pickup, nullptr);
  balloon.transform().SetParent(&transform(), false);
  // The pickup is a toy-sized balloon; the one that carries the runner is the same model blown up,
  // its basket at the runner's feet.
  balloon.transform().SetLocalPosition(kCarriedBalloonOffset);
  balloon.transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  balloon.transform().SetLocalScale(Vec3(kCarriedBalloonScale));
  // The copy is scenery now: nothing collects it, and it does not hide itself as a pickup would.
  for (Collider* c : balloon.GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
  if (auto* item = balloon.GetComponent<ItemInformation>()) engine().DestroyComponent(*item);
  for (Transform* child : balloon.transform().children()) child->gameObject().SetActive(true);
  myHotAirBalloon = &balloon;
}

void HeroController::TakeBalloon(float pointXItems) {
  SetLaneFollowItem(pointXItems);
  RemoveEffectItemFly();
  ResetStatus();
  Modules::distanceEnemy = 2;
  Modules::statusGame = StatusGame::flyScene;
  SetAniAddBalloon();
  if (RunCamera* cam = Camera()) cam->UpdateDeltaPoint(kBalloonCameraRise);
  if (GameObject* pool = Modules::poolOthers.get())
    if (auto* items = pool->GetComponent<HighItemsController>()) items->ResetAllItems();
  LogEvent("balloon", {{"stage", "up"}, {"y", transform().position().y}, {"height", balloonHeight}});
}

void HeroController::FlyBalloon() {
  checkFalling = false;
  if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
  speedFlying = numSpeedAct * speedBalloonFly;
  SetBodyMode(true, false, false);
  mesFlyBalloon = true;
  if (ChangeHeightFog* fog = HeightFog()) fog->SetEnabled(true);
  runTimeFlying = 0.0f;
  LogEvent("balloon", {{"stage", "liftoff"}, {"speed", speedFlying}});
}

void HeroController::RunFlyBalloon() {
  if (!mesFlyBalloon) return;
  const float dt = engine().time().deltaTime;
  const Vec3 p = transform().position();
  const Vec3 target{p.x, balloonHeight, 0.0f};
  const Vec3 next = MoveTowards(p, target, speedFlying * dt);
  SetPosition(next);
  if (target.y - next.y <= 0.0f) {
    if (!isFlying) {
      isFlying = true;
      LogEvent("balloon", {{"stage", "top"}, {"y", next.y}});
      if (TerrainController* terrain = Terrain()) terrain->SetNewScene(-1);
    }
    runTimeFlying += dt;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
    return;
  }
  if (RunCamera* cam = Camera()) cam->LowerPitch(kCameraPitchPerSecond * dt);
}

void HeroController::SetFallBalloon() {
  RemoveSpeedSlow();
  isFlying = false;
  checkFalling = true;
  mesFlyBalloon = false;
  SetRigibodyNormal();
  if (RunCamera* cam = Camera()) cam->ResetDeltaPoint();
  LogEvent("balloon", {{"stage", "drop"}, {"y", transform().position().y}, {"secondsAtTop", runTimeFlying}});
}

void HeroController::LandBalloon(GameObject& landedOn) {
  HandleOnTerrain();
  PlayAction(TypeAniRun::balloonDown, kActionClipSpeed);
  if (GameObject* balloon = myHotAirBalloon.get()) balloon->transform().SetParent(&landedOn.transform(), true);
  Invoke(kDestroyBalloon, kBalloonDestroyDelay);
  if (ChangeHeightFog* fog = HeightFog()) {
    fog->ResetValue();
    fog->SetEnabled(false);
  }
  LogEvent("balloon", {{"stage", "down"}, {"y", transform().position().y}, {"on", landedOn.name()}});
}

void HeroController::DestroyBalloon() {
  if (GameObject* balloon = myHotAirBalloon.get()) engine().Destroy(*balloon);
  myHotAirBalloon.reset();
}

ChangeHeightFog* HeroController::HeightFog() {
  Component* cam = dynamic_cast<Component*>(Camera());
  return cam ? cam->gameObject().GetComponent<ChangeHeightFog>() : nullptr;
}

TerrainController* HeroController::Terrain() {
  Component* cam = dynamic_cast<Component*>(Camera());
  if (auto* terrain = cam ? cam->gameObject().GetComponent<TerrainController>() : nullptr) return terrain;
  return engine().FindObjectOfType<TerrainController>(true);
}

}  // namespace qm
