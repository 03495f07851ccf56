/*
 * Ties a collider to the physics world: enabling adds it, disabling or destroying removes it, and
 * the setters bump a version number through ShapeChanged.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm {

// world_ and proxy_ are left at their defaults, so destroying the copy cannot remove the original
// from its world.
Collider::Collider(const Collider& other)
    : Component(other), kind_(other.kind_), trigger_(other.trigger_), center_(other.center_) {}

Collider::~Collider() {
  if (world_) world_->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

Bounds Collider::bounds() const {
  const geom::Aabb box = PhysicsWorld::WorldShape(*this).Bounds();
  return Bounds::FromMinMax(box.min, box.max);
}

Rigidbody* Collider::attachedRigidbody() const { return world_ ? world_->BodyOf(*this) : nullptr; }

void Collider::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  // The test is written so that NaN fails it and becomes 0 too.
  radius_ = radius > 0.0f ? radius : 0.0f;
  ShapeChanged();
}

}  // namespace qm
