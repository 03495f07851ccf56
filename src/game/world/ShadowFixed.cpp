/*
 * Casts a ray down each frame and lets its result create, move or hide one shadow object, which
 * shadowShow keeps between frames.
 */
#include "game/world/ShadowFixed.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"

namespace qm {

namespace {
bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
}  // namespace

void ShadowFixed::Update() {
  if (!Shown(Modules::containMainGame) && !Shown(Modules::containHighScore)) return;
  if (Modules::statusGame == StatusGame::bonusEffect) {
    SetActiveShadow(false);
    return;
  }
  const GameObject* origin = pointRaycast.get();
  const Vec3 from = origin ? origin->transform().position() : transform().position();
  // Triggers are ignored, so the shadow does not settle on a trigger volume between the runner and
  // the ground.
  if (PhysicsWorld::Of(engine()).Raycast(from, {0.0f, -1.0f, 0.0f}, hit, kRayLength, colliderAllow,
                                         QueryTriggers::Ignore)) {
    PlaceAt(hit.point);
  } else {
    SetActiveShadow(false);
  }
}

void ShadowFixed::PlaceAt(const Vec3& point) {
  GameObject* shadow = shadowShow.get();
  if (!shadow) {
    if (fakeShadow.empty() || !engine().HasTemplate(fakeShadow)) return;
    // The high score page wins when both are shown. Update has already found one of the two shown,
    // so the parent is not null here.
    GameObject* parent =
        Shown(Modules::containHighScore) ? Modules::containHighScore.get() : Modules::containMainGame.get();
    shadow = &engine().Instantiate(fakeShadow, parent);
    shadow->transform().SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    shadowShow = shadow;
  } else if (!shadow->activeSelf()) {
    shadow->SetActive(true);
  }
  shadow->transform().SetPosition(point + Vec3(0.0f, kLift, 0.0f));
}

void ShadowFixed::SetActiveShadow(bool value) {
  if (GameObject* shadow = shadowShow.get(); shadow && shadow->activeSelf() != value) shadow->SetActive(value);
}

// Clearing the ref as well makes the next hit build a new shadow.
void ShadowFixed::RemoveShadow() {
  if (GameObject* shadow = shadowShow.get()) engine().Destroy(*shadow);
  shadowShow.reset();
}

}  // namespace qm
