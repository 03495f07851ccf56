#pragma once
// Colliders: a box (centre and size in the object's space, so it takes the object's rotation and
// scale) or a sphere. A collider takes part in the physics world while it is enabled and its
// object is active; it follows its transform (and every parent's) on each physics step. A trigger
// reports enter and exit instead of pushing bodies out.
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  enum class Kind { Box, Sphere };
  ~Collider() override;

  Kind kind() const { return kind_; }
  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);

  // The world-space box around the collider as its transform stands now.
  Bounds bounds() const;
  // The body this collider moves with: the nearest Rigidbody on its object or a parent, while
  // both take part in the world; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(Kind kind) : kind_(kind) {}
  // A copy has the same settings and is not yet in any world.
  Collider(const Collider& other);
  void ShapeChanged() { ++shapeVersion_; }

 private:
  friend class PhysicsWorld;
  Kind kind_;
  bool trigger_ = false;
  Vec3 center_{0.0f};
  unsigned shapeVersion_ = 1;
  PhysicsWorld* world_ = nullptr;
  int proxy_ = -1;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}
  explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f)) : Collider(Kind::Box) {
    SetSize(size);
    SetCenter(center);
  }
  const Vec3& size() const { return size_; }
  // Negative sizes count as their magnitude.
  void SetSize(const Vec3& size);
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<BoxCollider>(*this); }

 private:
  Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f)) : Collider(Kind::Sphere) {
    SetRadius(radius);
    SetCenter(center);
  }
  float radius() const { return radius_; }
  // The world radius is this times the largest scale of the object; negative counts as 0.
  void SetRadius(float radius);
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<SphereCollider>(*this); }

 private:
  float radius_ = 0.5f;
};

}  // namespace qm
