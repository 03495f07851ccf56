#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm {

bool Bounds::Contains(const Vec3& p) const {
  const Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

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
  radius_ = radius > 0.0f ? radius : 0.0f;
  ShapeChanged();
}

}  // namespace qm
