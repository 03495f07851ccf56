#pragma once
// What the contact callbacks and the queries report.
#include <array>

#include "engine/core/Math.h"

namespace qm {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point{0.0f};         // world space, at the centre of the touching area
  Vec3 normal{0, 1, 0};     // world space, from the other collider toward this one
  float separation = 0.0f;  // negative while overlapping
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter / OnCollisionExit of the components on one side of a touching pair;
// every field describes the other side.
struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;    // its body, or nullptr when static
  Collider* thisCollider = nullptr;  // the collider on the receiving side
  // Velocity of the receiving side relative to the other, at the moment of impact.
  Vec3 relativeVelocity{0.0f};

  // A begin reports the touching area; an end reports none.
  int contactCount() const { return count_; }
  // The i-th contact; an index outside 0..contactCount()-1 is an error (std::out_of_range).
  const ContactPoint& GetContact(int i) const;
  void AddContact(const ContactPoint& c);

 private:
  std::array<ContactPoint, kMaxContacts> contacts_{};
  int count_ = 0;
};

// The nearest hit of a ray cast.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0, 1, 0};
  float distance = 0.0f;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
};

// Whether a query reports trigger colliders.
enum class QueryTriggers { UseWorldSetting, Ignore, Collide };

}  // namespace qm
