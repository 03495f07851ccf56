/*
 * Flies one coin to its target and then gives it back to its segment. Start detaches the coin,
 * FixedUpdate moves it a step at a time, and Caught counts it through
 * HeroController::RunFunctionItem. Both an arrival and a broken-off flight finish in DestroyMe,
 * which restores the coin hidden and ready for reuse.
 */
#include "game/runner/MoveToMagnet.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/MagnetController.h"
#include "game/world/HighItemsController.h"
#include "game/world/ItemInformation.h"

namespace qm {

namespace {

void SetColliderOn(GameObject& coin, bool on) {
  if (auto* collider = coin.GetComponent<Collider>()) collider->SetEnabled(on);
}

}  // namespace

void MoveToMagnet::RemapRefs(RefRemapper& remap) {
  remap(myMagnet);
  remap(oldParent);
  remap(from);
}

// The coin leaves its segment (it no longer comes toward the runner with the track) and can no
// longer be touched.
void MoveToMagnet::Start() {
  // A coin without a parent leaves oldParent empty, and DestroyMe then does not reattach it.
  if (Transform* parent = transform().parent()) oldParent = &parent->gameObject();
  transform().SetParent(nullptr, true);
  SetColliderOn(gameObject(), false);
}

void MoveToMagnet::FixedUpdate() {
  if (done_) return;
  GameObject* target = myMagnet.get();
  // If the target is gone or the game is over, the coin goes back without being counted.
  if (!target || Modules::statusGame == StatusGame::over) {
    DestroyMe();
    return;
  }
  const Vec3 p = transform().position();
  const Vec3 goal = target->transform().position();
  // With a step of 0.1, a radius of 0.1 and a still target 0.55 away, five steps leave 0.05 and
  // the sixth call catches the coin.
  if (glm::distance(p, goal) > radiusEnd) {
    // Never past the target: a step longer than the catch radius would otherwise swing around it.
    transform().SetPosition(MoveTowards(p, goal, speedMove));
    return;
  }
  Caught();
}

void MoveToMagnet::Caught() {
  const Vec3 p = transform().position();
  if (GameObject* pool = Modules::poolOthers.get())
    if (auto* effects = pool->GetComponent<HighItemsController>()) effects->PlayEffectEatCoins(p);
  if (GameObject* runner = Modules::mainCharacter.get())
    if (auto* hero = runner->GetComponent<HeroController>()) hero->RunFunctionItem(TypeItems::coin, p.x, false);
  // The magnet may have been removed during the flight; the coin still counts for the player, just
  // not in the magnet's log.
  if (MagnetController* magnet = from.get()) magnet->CountCaught();
  DestroyMe();
}

void MoveToMagnet::DestroyMe() {
  // Together with the test in FixedUpdate, done_ ensures the coin is returned and counted no more
  // than once.
  if (done_) return;
  done_ = true;
  // The coin is fetched before this component is destroyed, and the steps after that use only the
  // coin.
  GameObject& coin = gameObject();
  if (GameObject* parent = oldParent.get()) coin.transform().SetParent(&parent->transform(), true);
  engine().DestroyComponent(*this);
  coin.SetActive(false);
  SetColliderOn(coin, true);
  if (auto* item = coin.GetComponent<ItemInformation>()) item->ResetItem();
}

}  // namespace qm
