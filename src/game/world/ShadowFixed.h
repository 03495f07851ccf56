#pragma once
// The runner's blob shadow: every frame a ray goes straight down from pointRaycast, and the shadow
// (made from its template on the first hit, then only moved) lies just above what it hits. It is
// hidden over nothing, and during the covered screen of the bonus road.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/ResourceRefs.h"

namespace qm {

class ShadowFixed : public ComponentOf<ShadowFixed> {
 public:
  static constexpr float kRayLength = 50.0f;
  static constexpr float kLift = 0.1f;  // above the surface, so the ground does not hide it

  TemplateRef fakeShadow;
  Ref<GameObject> pointRaycast;
  LayerMask colliderAllow = kAllLayers;
  Ref<GameObject> shadowShow;
  RaycastHit hit;

  void Update() override;
  // The shadow lies under a page, not under its owner: it goes with the component.
  void OnDestroy() override { RemoveShadow(); }
  // Shows or hides the shadow if it exists (until the next frame whose ray hits).
  void SetActiveShadow(bool value);
  // Destroys the shadow if it exists.
  void RemoveShadow();
  void RemapRefs(RefRemapper& remap) override {
    remap(pointRaycast);
    remap(shadowShow);
  }

 private:
  void PlaceAt(const Vec3& point);
};

}  // namespace qm
