#pragma once
// What the runner asks of the camera that follows it: how quickly the camera catches up with a
// jump, the downward tilt while a flight climbs, and a shake when it crashes. The run camera implements it; the runner
// finds it on the main camera object and does without when there is none.

#include "engine/core/Math.h"

namespace qm {

class GameObject;

class RunCamera {
 public:
  virtual ~RunCamera() = default;
  // Back to the camera's own follow speed.
  virtual void ResetTimeFollow() = 0;
  virtual float timeFollow() const = 0;
  virtual void SetTimeFollow(float value) = 0;
  // What the camera follows (the runner, or a gate that holds it for a moment).
  virtual void SetObjectFollow(GameObject* newObject) = 0;
  // Lowers the camera's pitch (Euler x) by up to `degrees`, never below 0, keeping its other angles.
  virtual void LowerPitch(float degrees) = 0;
  // Raises the offset from the target by addMore (the balloon), and back to the normal offset.
  virtual void UpdateDeltaPoint(const Vec3& addMore) = 0;
  virtual void ResetDeltaPoint() = 0;
  // Holds a fixed view for timeStay seconds, then follows again with the new smoothing time.
  virtual void SetPointAngle(const Vec3& newPoint, const Vec3& newAngle, float timeStay, float newTimeFollow) = 0;
  // Shakes the view by up to `metres` for `seconds`, dying away (a crash). A new shake replaces
  // a weaker one that is still going.
  virtual void Shake(float metres, float seconds) = 0;
};

}  // namespace qm
