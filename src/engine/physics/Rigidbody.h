#pragma once
// A body moved by the physics world. Dynamic bodies take gravity, forces and velocity and are
// pushed out of solid colliders; kinematic bodies go where their transform is put and push dynamic
// bodies aside. Contacts move a body but do not turn it: rotation changes only through the angular
// velocity a script gives it (the bodies of a lane world stay upright).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

class PhysicsWorld;

enum class ForceMode {
  Force,           // mass * distance / s^2, spread over the next step
  Acceleration,    // distance / s^2, spread over the next step, mass ignored
  Impulse,         // mass * distance / s, at once
  VelocityChange,  // distance / s, at once, mass ignored
};

enum class Interpolation { None, Interpolate };

class Rigidbody final : public ComponentOf<Rigidbody> {
 public:
  Rigidbody() = default;
  // A copy has the same settings and motion and is not yet in any world.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass = 1.0f;          // values <= 0 count as a tiny positive mass
  float drag = 0.0f;          // linear damping: v *= 1 / (1 + drag * dt) per step
  float angularDrag = 0.05f;  // likewise for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;
  Interpolation interpolation = Interpolation::None;  // for the renderer; the world only records
  // A dynamic body that stays below this mass-normalised kinetic energy (0.5 * v^2) for half a
  // second falls asleep.
  float sleepThreshold = 0.005f;

  const Vec3& velocity() const { return velocity_; }
  void SetVelocity(const Vec3& v);  // wakes the body
  // Radians per second about each world axis.
  const Vec3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vec3& w);                               // wakes the body
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);  // wakes the body

  // A sleeping body stands still (no gravity, no motion) until woken: by WakeUp, a velocity or
  // force, its own transform being moved, or a collider around it moving or going away.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping_; }

  Vec3 position() const;
  // World position before the last physics step moved the body (for interpolated drawing).
  const Vec3& previousPosition() const { return previousPosition_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  Vec3 pendingAcceleration_{0.0f};  // from Force and Acceleration, used by the next step
  Vec3 previousPosition_{0.0f};
  bool sleeping_ = false;
  float stillTime_ = 0.0f;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace qm
