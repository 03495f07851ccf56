/*
 * Keeps a tree of transforms in which each node stores local values and a lazily built world
 * matrix. Setters for position, rotation and scale mark the whole subtree dirty, and the next
 * matrix read rebuilds what it needs through the parents. World setters convert into the parent's
 * space and reuse the local setters. Links are held at both ends, in parent_ and the parent's
 * children_ or the engine's root list, so both must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qm {

// Recurses even when already dirty: each change must raise version_ in the whole subtree, or code
// comparing versions would miss the second of two changes.
void Transform::MarkDirty() {
  dirty_ = true;
  ++version_;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation: unrotated, with scale 2 and position
    // (5, 0, 0), local (1, 0, 0) becomes (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

// A per-axis product that ignores rotation between levels, so it is only approximate under a
// rotated, unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == name) return c;
  return nullptr;
}

void Transform::DetachFromParent() {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    auto& roots = owner_->engine().roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), owner_), roots.end());
  }
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before detaching, because these are computed through the old parent_.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(this);
  else
    owner_->engine().roots_.push_back(owner_);
  if (keepWorld) {
    if (newParent) {
      localPosition_ = Vec3(glm::inverse(newParent->localToWorldMatrix()) * Vec4(worldPos, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
      const Vec3 ps = newParent->lossyScale();
      // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis gives 0 rather
      // than a division by zero.
      localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                         ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed without keepWorld too, since unchanged local values under another parent give another
  // world matrix.
  MarkDirty();
  owner_->RefreshActiveInHierarchy();
}

size_t Transform::GetSiblingIndex() const {
  const auto& sib = parent_ ? parent_->children_ : std::vector<Transform*>{};
  if (!parent_) {
    const auto& roots = owner_->engine().roots();
    return static_cast<size_t>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
  }
  return static_cast<size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // This object is already out of the list, so with three siblings index 3 is clamped to 2, the
  // end. SetAsLastSibling relies on that.
  index = std::min(index, sib.size());
  sib.insert(sib.begin() + static_cast<long>(index), this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace qm
