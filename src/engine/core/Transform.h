#pragma once
// Position, rotation and scale of a GameObject, relative to its parent. World values are computed
// on demand and cached until this transform or one of its parents changes.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace qm {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local values.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  void SetLocalScale(const Vec3& s);

  // World values.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
  Vec3 forward() const { return TransformDirection({0, 0, 1}); }
  Vec3 up() const { return TransformDirection({0, 1, 0}); }
  Vec3 right() const { return TransformDirection({1, 0, 0}); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // Direct child by name (first match), or nullptr.
  Transform* Find(std::string_view name) const;
  // With keepWorld the object stays where it is in the world; otherwise its local values are kept.
  void SetParent(Transform* newParent, bool keepWorld = true);
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& other) const;

  // Bumped whenever the world matrix may have changed; systems compare it to skip work.
  unsigned version() const { return version_; }

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
  unsigned version_ = 0;
};

}  // namespace qm
