/*
 * Keeps a body's motion between physics steps and ties the body to the engine's world. Setters and
 * AddForce change the stored motion and wake the body, while Sleep clears it. Enabling registers
 * the body, and disabling or destroying it removes it again if it still has a world.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm {

namespace {
float SafeMass(float m) { return m > 1e-6f ? m : 1e-6f; }
}  // namespace

// Pending acceleration, still time, world and slot keep their defaults, so destroying the copy
// cannot unregister the original.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      interpolation(other.interpolation),
      sleepThreshold(other.sleepThreshold),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_),
      sleeping_(other.sleeping_) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  WakeUp();
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  WakeUp();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      // A force waits in pendingAcceleration_ because its effect depends on the step's length,
      // whereas an impulse changes velocity_ now: 6 on mass 2 adds 3.
      pendingAcceleration_ += force / SafeMass(mass);
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocity_ += force / SafeMass(mass);
      break;
    case ForceMode::VelocityChange:
      velocity_ += force;
      break;
  }
  WakeUp();
}

void Rigidbody::Sleep() {
  sleeping_ = true;
  // Written directly, since SetVelocity would wake the body again.
  velocity_ = Vec3(0.0f);
  angularVelocity_ = Vec3(0.0f);
  pendingAcceleration_ = Vec3(0.0f);
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  stillTime_ = 0.0f;
}

Vec3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

}  // namespace qm
